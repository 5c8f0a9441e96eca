#include "game/ads/TMADBannerShow.h"

#include <algorithm>
#include <optional>

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/serial/Reflect.h"
#include "game/ads/TMADManager.h"

namespace Crashline {

ENGINE_COMPONENT(TMADBannerShow) {}

std::vector<engine::Ref<TMADBannerShow>> TMADBannerShow::showList;

namespace {
// There is one time per check for all markers, so a later enable pushes the show check back. If A
// is disabled at 10.00 s and B enabled at 10.05, the hide check at 10.10 finds B listed and leaves
// the banner up.
std::optional<double> g_showAt, g_hideAt;  // unscaled times of the pending checks
engine::ProcessStateHook g_reset([] {
    TMADBannerShow::showList.clear();
    g_showAt.reset();
    g_hideAt.reset();
});

void DropGone() {
    std::erase_if(TMADBannerShow::showList, [](const engine::Ref<TMADBannerShow>& r) { return !r; });
}
}  // namespace

void TMADBannerShow::OnEnable() {
    DropGone();
    if (std::find(showList.begin(), showList.end(), engine::Ref<TMADBannerShow>(this)) == showList.end())
        showList.emplace_back(this);
    g_showAt = engine::Time::UnscaledNow() + kCheckDelay;
}

void TMADBannerShow::OnDisable() {
    RemoveSelf();
    g_hideAt = engine::Time::UnscaledNow() + kCheckDelay;
}

void TMADBannerShow::OnDestroy() {
    RemoveSelf();
    // Scene loads destroy the old screen's marker just before the next screen's marker comes
    // up: the same short wait as a disable keeps the banner up across the change.
    g_hideAt = engine::Time::UnscaledNow() + kCheckDelay;
}

void TMADBannerShow::RemoveSelf() {
    std::erase_if(showList, [this](const engine::Ref<TMADBannerShow>& r) { return !r || r.Get() == this; });
}

void TMADBannerShow::CheckShowBanner() {
    DropGone();
    if (!showList.empty()) TMADManager::ShowBanner();
}

void TMADBannerShow::CheckHideBanner() {
    DropGone();
    if (showList.empty()) TMADManager::HideBanner();
}

void TMADBannerShow::RunPendingChecks() {
    double now = engine::Time::UnscaledNow();
    if (g_showAt && now >= *g_showAt) {
        // Cleared before the check, so each due time runs it once.
        g_showAt.reset();
        CheckShowBanner();
    }
    if (g_hideAt && now >= *g_hideAt) {
        g_hideAt.reset();
        CheckHideBanner();
    }
}

}  // namespace Crashline
