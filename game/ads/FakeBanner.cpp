/*
 * Shows a rotating picture by means of a timer that re-arms itself: Start sets the image's
 * visibility once and calls Step, which picks the next sprite and schedules itself again.
 */
#include "game/ads/FakeBanner.h"

#include "engine/serial/Reflect.h"
#include "game/common/BuildSettings.h"
#include "game/common/GameTool.h"
#include "game/services/InterfaceManager.h"

namespace Crashline {

ENGINE_COMPONENT(FakeBanner) {
    t.Field("spriteList", &FakeBanner::spriteList)
        .Field("image", &FakeBanner::image)
        .Field("spriteID", &FakeBanner::spriteID)
        .Method("TouchBanner", &FakeBanner::TouchBanner);
}

void FakeBanner::Start() {
    if (engine::ui::Image* img = image.Get()) img->SetEnabled(InterfaceManager::IsFakeGame());
    Step();
}

void FakeBanner::Step() {
    if (!spriteList.empty()) {
        const int n = static_cast<int>(spriteList.size());
        // The second modulo keeps a negative stored index in range: with 3 sprites, -5 gives (-1 +
        // 3) % 3 = 2.
        spriteID = ((spriteID + 1) % n + n) % n;
        if (engine::ui::Image* img = image.Get()) img->sprite = spriteList[static_cast<size_t>(spriteID)];
    }
    Invoke("Step", kStepSeconds, [this] { Step(); });
}

void FakeBanner::TouchBanner() {
    GameTool::OpenLink(BuildSettings::Get("FakeBannerURL"));
}

}  // namespace Crashline
