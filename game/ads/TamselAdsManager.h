#pragma once
// TamselAdsManager: the relay for the native promotion service's notifications. Each
// handler raises the class-wide event of the same name (nothing in the game calls them;
// they are the service's entry points).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Crashline {

class TamselAdsManager : public engine::Behaviour {
  public:
    static engine::Event<> adViewDidReceiveAd, adViewDidFailToReceiveAd, adViewWillLeaveApplication,
        interstitialDidReceiveAd, interstitialDidFailToReceiveAd, interstitialWillPresentScreen,
        interstitialWillDismissScreen, interstitialDidDismissScreen, interstitialWillLeaveApplication,
        interstitialSplashDidDismissScreen, interstitialButtonDidDismissScreen;

    void AdViewDidReceiveAd() { adViewDidReceiveAd.Invoke(); }
    void AdViewDidFailToReceiveAd() { adViewDidFailToReceiveAd.Invoke(); }
    void AdViewWillLeaveApplication() { adViewWillLeaveApplication.Invoke(); }
    void InterstitialDidReceiveAd() { interstitialDidReceiveAd.Invoke(); }
    void InterstitialDidFailToReceiveAd() { interstitialDidFailToReceiveAd.Invoke(); }
    void InterstitialWillPresentScreen() { interstitialWillPresentScreen.Invoke(); }
    void InterstitialWillDismissScreen() { interstitialWillDismissScreen.Invoke(); }
    void InterstitialDidDismissScreen() { interstitialDidDismissScreen.Invoke(); }
    void InterstitialWillLeaveApplication() { interstitialWillLeaveApplication.Invoke(); }
    void InterstitialSplashDidDismissScreen() { interstitialSplashDidDismissScreen.Invoke(); }
    void InterstitialButtonDidDismissScreen() { interstitialButtonDidDismissScreen.Invoke(); }
};

}  // namespace Crashline
