/*
 * Passes two moments of the network's full-screen advert to the facade: opening zeroes its
 * admob_time, closing raises onInterstitialClosed.
 */
#include "game/ads/AdMobImplemention.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"

namespace Crashline {

void AdMobImplemention::HandleAdOpened() {
    if (AdManager* m = AdManager::Instance()) m->admob_time = 0;
}

void AdMobImplemention::HandleAdClosed() {
    engine::Log::Info("ads", "admob AdClosed");
    onInterstitialClosed.Invoke();
}

}  // namespace Crashline
