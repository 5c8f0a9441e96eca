/*
 * Puts one advert show on screen, counts it down and reports how it finished. Open builds the
 * object from a template, fills in the view and wires the buttons to Close and Click. From then on
 * Update runs the countdown each frame and applies the ending policy. Buttons and timing both
 * finish through End, which destroys the object and hands the show id, the watched flag and the
 * tap flag to the AdSimulation.
 */
#include "engine/sdk/AdOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(AdOverlayView) {}

namespace {

// The name is also the path prefix for the lookups in Open and Refresh, so it must match a child
// of the template.
const char* PaneName(AdFormat format) {
    switch (format) {
        case AdFormat::Reward:
        case AdFormat::FullScreenVideo:
            return "Video";
        case AdFormat::Splash:
            return "Splash";
        case AdFormat::Banner:
            return "Strip";
        default:
            return "Interstitial";
    }
}

// Null when the path or the component is missing, so callers simply skip labels a template lacks.
ui::Text* TextAt(GameObject* root, const std::string& path) {
    Transform* t = root->GetTransform()->Find(path);
    return t ? t->GetGameObject()->GetComponent<ui::Text>() : nullptr;
}

ui::Button* ButtonAt(GameObject* root, const std::string& path) {
    Transform* t = root->GetTransform()->Find(path);
    return t ? t->GetGameObject()->GetComponent<ui::Button>() : nullptr;
}

}  // namespace

GameObject* AdOverlayView::Open(uint64_t showId, const std::string& network, AdFormat format, float seconds,
                                Ending ending) {
    const char* path = format == AdFormat::Banner ? "Protos/SDK/AdBanner" : "Protos/SDK/AdOverlay";
    GameObject* go = Instantiate(std::string(path));
    if (!go) {
        Log::Warning("ads", "no advert overlay template \"{}\"; the advert ends unseen", path);
        go = GameObject::Create("AdOverlay");
    }
    GameObject::DontDestroyOnLoad(go);
    auto* view = go->GetComponent<AdOverlayView>();
    if (!view) view = go->AddComponent<AdOverlayView>();
    view->showId = showId;
    view->format = format;
    view->network = network;
    view->remaining = seconds;
    view->ending = ending;
    std::string pane = PaneName(format);
    // A banner's pane, "Strip", matches none of these names, so any of the three that exists is
    // switched off for it.
    for (const char* name : {"Video", "Interstitial", "Splash"})
        if (Transform* t = go->GetTransform()->Find(name)) t->GetGameObject()->SetActive(pane == name);
    if (ui::Text* t = TextAt(go, pane + "/Network")) t->text = network;
    // The handlers test this Ref before calling, so a press that arrives after the view is gone
    // does nothing.
    Ref<AdOverlayView> self = view;
    if (ui::Button* b = ButtonAt(go, pane + "/Close"))
        b->onClick.Add([self] {
            if (self) self->Close();
        });
    if (ui::Button* b = ButtonAt(go, pane + "/Skip"))
        b->onClick.Add([self] {
            if (self) self->Close();
        });
    for (const char* tap : {"/Picture", "/Download"})
        if (ui::Button* b = ButtonAt(go, pane + tap))
            b->onClick.Add([self] {
                if (self) self->Click();
            });
    // The overlay is first drawn at the end of this frame: a press already under way, or one that
    // lands in this frame before the player could see it, is not a tap on the advert.
    for (ui::Button* b : go->GetComponentsInChildren<ui::Button>(true))
        b->acceptPressesFromFrame = Time::FrameCount() + 1;
    // Fills in the countdown now, so the template's own text does not show before the first
    // Update.
    view->Refresh();
    return go;
}

void AdOverlayView::Update() {
    if (ended_) return;
    open_ += Time::UnscaledDeltaTime();
    remaining = std::max(0.0f, remaining - Time::UnscaledDeltaTime());
    Refresh();
    // A splash ends by itself when its time is over, whoever is watching.
    if (format == AdFormat::Splash && remaining <= 0 && ending != Ending::Now) {
        End(true);
        return;
    }
    switch (ending) {
        // A scripted show counts as watched even with time left on the countdown.
        case Ending::Now:
            End(true);
            break;
        case Ending::WatchToEnd:
            if (remaining <= 0 && format != AdFormat::Banner) End(true);
            break;
        // Timed by open_, not by the countdown: a 5 second advert ends here with about 4 left, so
        // unwatched, while one shorter than a second has run out and counts as watched.
        case Ending::CloseEarly:
            if (open_ >= 1.0f && format != AdFormat::Banner) End(remaining <= 0);
            break;
        case Ending::Manual:
            break;
    }
}

void AdOverlayView::Refresh() {
    GameObject* go = GetGameObject();
    // Rounds up, so 4.2 shows 5 and 0.1 still shows 1; zero, and with it the tick, appears only
    // once time has run out.
    int secs = static_cast<int>(std::ceil(remaining));
    std::string pane = PaneName(format);
    if (ui::Text* t = TextAt(go, pane + "/Countdown")) t->text = secs > 0 ? std::to_string(secs) : "✓";
    if (ui::Text* t = TextAt(go, "Splash/Skip/Label"))
        t->text = Localization::Get("跳过") + " " + std::to_string(secs);
}

void AdOverlayView::Close() {
    End(remaining <= 0);
}

void AdOverlayView::Click() {
    // Kept until End, so a video tapped midway still reports the tap when it closes later.
    clicked_ = true;
    // A tap on an interstitial or splash opens the advertiser's page and ends the advert;
    // a video keeps playing.
    if (format != AdFormat::Reward && format != AdFormat::FullScreenVideo && format != AdFormat::Banner)
        End(true);
}

void AdOverlayView::End(bool watched) {
    // A button and Update can both get here for the same show; only the first call reports.
    if (ended_) return;
    ended_ = true;
    Object::Destroy(GetGameObject());
    if (App* app = App::TryCurrent())
        if (auto* sim = app->Find<AdSimulation>()) sim->OverlayEnded(showId, watched, clicked_);
}

}  // namespace engine
