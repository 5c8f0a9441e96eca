/*
 * Three full-screen adverts, plain, button and splash, are restocked by the same cycle: Init
 * requests one of each, and each dismissal relayed by TamselAdsManager requests the next. A show
 * presents an advert that is ready; otherwise it only requests one, so the caller has to ask again
 * later. Init must run first, since it stores the ids the requests use and subscribes to the
 * dismissals.
 */
#include "game/ads/AdTamselImplemention.h"

#include "engine/core/Log.h"
#include "game/ads/TamselAdsManager.h"
#include "game/ads/TamselAdsPavo.h"

namespace Crashline {

AdTamselImplemention::~AdTamselImplemention() {
    // The handlers capture a raw this and sit in static events that can outlive the adapter, so
    // they are removed by the owner key that Init gave to Add.
    TamselAdsManager::interstitialButtonDidDismissScreen.RemoveOwner(this);
    TamselAdsManager::interstitialSplashDidDismissScreen.RemoveOwner(this);
    TamselAdsManager::interstitialDidDismissScreen.RemoveOwner(this);
}

void AdTamselImplemention::Init(const std::string& bannerID, const std::string& interstitial,
                                const std::string& fixedPopID) {
    initerialID = interstitial;
    ctrl_fixed_pop_id = fixedPopID;
    TamselAdsPavo::initBanner(bannerID, TMADAdSize::TMADAdSizeSmartBannerPortrait);
    engine::Log::Info("ads", "AdPavoImplemention init:\nappID = {}", bannerID);
    TamselAdsManager::interstitialButtonDidDismissScreen.Add([this] { requestBtn(); }, this);
    TamselAdsManager::interstitialSplashDidDismissScreen.Add([this] { requestSplash(); }, this);
    // Only this dismissal raises onInterstitialClosed; the button and splash ones just reload. The
    // next advert is requested before the subscribers hear of the close.
    TamselAdsManager::interstitialDidDismissScreen.Add(
        [this] {
            requestIn();
            onInterstitialClosed.Invoke();
        },
        this);
    // The banner is created above and then hidden, so it waits for SetShowBanner(true).
    _showBanner = false;
    TamselAdsPavo::setBannerHidden(true);
    requestIn();
    requestBtn();
    requestSplash();
}

void AdTamselImplemention::SetShowBanner(bool value) {
    _showBanner = value;
    TamselAdsPavo::setBannerHidden(!value);
}

void AdTamselImplemention::SetShowInterstitial(bool value) {
    _showInterstitial = value;
    if (!value) return;
    engine::Log::Info("ads", "_showInterstitial");
    if (TamselAdsPavo::isInterstitialReady())
        TamselAdsPavo::presentInterstitial();
    else
        requestIn();
}

bool AdTamselImplemention::isInterstitialLoaded() {
    return TamselAdsPavo::isInterstitialReady();
}
bool AdTamselImplemention::isInterstitialSplashLoaded() {
    return TamselAdsPavo::isInterstitialSplashReady();
}

void AdTamselImplemention::SetShowInterstitialSplash(bool value) {
    if (!value) return;
    if (TamselAdsPavo::isInterstitialSplashReady())
        TamselAdsPavo::presentInterstitialSplash();
    else
        requestSplash();
}

bool AdTamselImplemention::isInterstitialButtonLoaded() {
    return TamselAdsPavo::isInterstitialButtonReady();
}

void AdTamselImplemention::ShowInterstitialButton(const std::string& positionTag) {
    if (TamselAdsPavo::isInterstitialButtonReady())
        TamselAdsPavo::presentInterstitialButton(positionTag);
    else
        requestBtn();
}

void AdTamselImplemention::requestIn() {
    TamselAdsPavo::initInterstitial(initerialID);
}
// Button and splash requests share ctrl_fixed_pop_id; the plain interstitial has initerialID to
// itself.
void AdTamselImplemention::requestBtn() {
    TamselAdsPavo::initInterstitialButton(ctrl_fixed_pop_id);
}
void AdTamselImplemention::requestSplash() {
    TamselAdsPavo::initInterstitialSplash(ctrl_fixed_pop_id);
}

}  // namespace Crashline
