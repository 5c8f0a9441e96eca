/*
 * Holds the storage for the class-wide events that the relay's handlers raise, and ties their
 * lifetime to the process state. Because the events are static, subscribers belong to the class
 * and not to one component, so they stay until they are removed or the reset hook clears them.
 */
#include "game/ads/TamselAdsManager.h"

#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

engine::Event<> TamselAdsManager::adViewDidReceiveAd, TamselAdsManager::adViewDidFailToReceiveAd,
    TamselAdsManager::adViewWillLeaveApplication, TamselAdsManager::interstitialDidReceiveAd,
    TamselAdsManager::interstitialDidFailToReceiveAd, TamselAdsManager::interstitialWillPresentScreen,
    TamselAdsManager::interstitialWillDismissScreen, TamselAdsManager::interstitialDidDismissScreen,
    TamselAdsManager::interstitialWillLeaveApplication, TamselAdsManager::interstitialSplashDidDismissScreen,
    TamselAdsManager::interstitialButtonDidDismissScreen;

// The list must name every event defined above; one left out would keep its subscribers across a
// reset. It holds pointers so that the loop clears the events themselves and not copies.
static engine::ProcessStateHook g_reset([] {
    for (auto* e :
         {&TamselAdsManager::adViewDidReceiveAd, &TamselAdsManager::adViewDidFailToReceiveAd,
          &TamselAdsManager::adViewWillLeaveApplication, &TamselAdsManager::interstitialDidReceiveAd,
          &TamselAdsManager::interstitialDidFailToReceiveAd, &TamselAdsManager::interstitialWillPresentScreen,
          &TamselAdsManager::interstitialWillDismissScreen, &TamselAdsManager::interstitialDidDismissScreen,
          &TamselAdsManager::interstitialWillLeaveApplication,
          &TamselAdsManager::interstitialSplashDidDismissScreen,
          &TamselAdsManager::interstitialButtonDidDismissScreen})
        e->Clear();
});

ENGINE_COMPONENT(TamselAdsManager) {
    t.Method("InterstitialDidDismissScreen", &TamselAdsManager::InterstitialDidDismissScreen)
        .Method("InterstitialSplashDidDismissScreen", &TamselAdsManager::InterstitialSplashDidDismissScreen)
        .Method("InterstitialButtonDidDismissScreen", &TamselAdsManager::InterstitialButtonDidDismissScreen);
}

}  // namespace Crashline
