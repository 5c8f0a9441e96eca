#include "game/ui/FPSShow.h"

#include <fmt/format.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Crashline {

ENGINE_COMPONENT(FPSShow) {
    t.Field("m_UpdateShowDeltaTime", &FPSShow::m_UpdateShowDeltaTime);
}

namespace {
// Unset until the first readout of the process decides it from the launch options.
int g_shown = -1;
// Back to -1, so the next call to Shown reads the launch option again.
engine::ProcessStateHook g_reset([] { g_shown = -1; });
}  // namespace

bool FPSShow::Shown() {
    if (g_shown < 0) g_shown = engine::App::Current().Options().showFps ? 1 : 0;
    return g_shown == 1;
}

void FPSShow::SetShown(bool shown) {
    g_shown = shown ? 1 : 0;
}

std::string FPSShow::Label() const {
    if (fps_ <= 0) return "FPS: -";
    return fmt::format("FPS: {:.1f}  {:.1f} ms", fps_, 1000.0f / fps_);
}

void FPSShow::Awake() {
    // Its own canvas at one pixel per unit, drawn over every other one: the label is 200 x 26
    // screen pixels whatever the window's size, in the bottom-left corner under the steering
    // buttons, which no screen uses (the top has the bars, the timer and the video button).
    engine::GameObject* canvas = engine::GameObject::Create("FPSCanvas");
    canvas->GetTransform()->SetParent(GetTransform(), false);
    auto* c = canvas->AddComponent<engine::ui::Canvas>();
    c->sortingOrder = 32000;
    engine::GameObject* label = engine::GameObject::Create("FPSLabel");
    label->GetTransform()->SetParent(canvas->GetTransform(), false);
    auto* rt = label->AddComponent<engine::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    rt->pivot = {0.0f, 0.0f};
    rt->anchoredPosition = {6, 4};
    rt->sizeDelta = {200, 26};
    auto* text = label->AddComponent<engine::ui::Text>();
    text->fontSize = 18;
    text->color = engine::Color::White();
    text->raycastTarget = false;
    text->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    label->AddComponent<engine::ui::Outline>()->effectColor = {0, 0, 0, 0.8f};
    canvas_ = canvas;
    text_ = text;
    lastReading_ = engine::Time::RealtimeSinceStartup();
    canvas->SetActive(Shown());
}

void FPSShow::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F3)) SetShown(!Shown());
    ++frames_;
    double now = engine::Time::RealtimeSinceStartup();
    double passed = now - lastReading_;
    // The second test matters when the interval is set to 0, where no time passed would mean
    // dividing by zero. As an example, 3 frames in 0.05 s read as 60.
    if (passed >= m_UpdateShowDeltaTime && passed > 0) {
        fps_ = static_cast<float>(frames_ / passed);
        frames_ = 0;
        lastReading_ = now;
    }
    // Compares first, so SetActive is called just on a change, including one made through SetShown
    // elsewhere.
    if (canvas_ && canvas_->ActiveSelf() != Shown()) canvas_->SetActive(Shown());
    if (text_ && Shown()) text_->text = Label();
}

}  // namespace Crashline
