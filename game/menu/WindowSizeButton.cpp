/*
 * Steps the window through the display's sizes on each press and shows the current one. NextSize
 * and Update both ask the engine's window size setting afresh, so the component keeps no index of
 * its own and the label follows the setting from frame to frame.
 */
#include "game/menu/WindowSizeButton.h"

#include <algorithm>
#include <string>

#include "engine/core/App.h"
#include "engine/render/RenderService.h"
#include "engine/render/WindowMemory.h"
#include "engine/serial/Reflect.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_COMPONENT(WindowSizeButton) {
    t.Field("valueText", &WindowSizeButton::valueText).Method("NextSize", &WindowSizeButton::NextSize);
}

void WindowSizeButton::NextSize() {
    auto& renderer = engine::App::Current().Get<engine::RenderService>();
    std::vector<engine::WindowSize> sizes = renderer.DisplaySizes();
    SoundManager::ButtonSound();
    if (sizes.empty()) return;
    engine::WindowSize now = engine::WindowSizeSetting(renderer);
    // The next smaller size than the one now (a size between two offered ones steps down too).
    auto next = std::find_if(sizes.begin(), sizes.end(), [&](const engine::WindowSize& s) {
        // Areas are compared strictly, so the current size cannot pick itself: with 1920×1080,
        // 1600×900 and 1280×720 offered, 1600×900 (1,440,000) goes to 1280×720 (921,600). From
        // there nothing is smaller and the first entry is taken.
        return s.width * s.height < now.width * now.height;
    });
    const engine::WindowSize& chosen = next == sizes.end() ? sizes.front() : *next;
    engine::SetWindowSizeSetting(renderer, chosen.width, chosen.height);
}

void WindowSizeButton::Update() {
    engine::ui::Text* text = valueText.Get();
    if (!text) return;
    engine::WindowSize now = engine::WindowSizeSetting(engine::App::Current().Get<engine::RenderService>());
    text->text = now.width > 0 ? std::to_string(now.width) + " × " + std::to_string(now.height) : "—";
}

}  // namespace Crashline
