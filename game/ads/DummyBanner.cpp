/*
 * Rotates an image through a list of sprites, one step per elapsed interval, and opens a page on
 * the configured host when clicked.
 */
#include "game/ads/DummyBanner.h"

#include "engine/core/Time.h"
#include "engine/serial/Reflect.h"
#include "game/common/BuildSettings.h"
#include "game/common/GameTool.h"

namespace Crashline {

ENGINE_COMPONENT(DummyBanner) {
    t.Field("sprites", &DummyBanner::sprites)
        .Field("interval", &DummyBanner::interval)
        .Field("idx", &DummyBanner::idx)
        .Field("image", &DummyBanner::image)
        .Method("OnClick", &DummyBanner::OnClick);
}

void DummyBanner::Start() {
    ShowCurrent();
}

void DummyBanner::Update() {
    timer += engine::Time::DeltaTime();
    // The empty check also keeps the modulo below from dividing by zero.
    if (timer <= interval || sprites.empty()) return;
    idx = (idx + 1) % static_cast<int>(sprites.size());
    timer = 0;
    ShowCurrent();
}

void DummyBanner::ShowCurrent() {
    if (sprites.empty() || !image) return;
    // The idx field is set from outside through reflection, so Start may find it out of range: 5
    // with three sprites restarts at 0.
    if (idx < 0 || idx >= static_cast<int>(sprites.size())) idx = 0;
    image->sprite = sprites[static_cast<size_t>(idx)];
}

void DummyBanner::OnClick() {
    GameTool::OpenLink(BuildSettings::Get("InterfaceHost") + "/q3/index.html");
}

}  // namespace Crashline
