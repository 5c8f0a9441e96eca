/*
 * Stores the GDT ids and turns show requests into log lines, while the loaded answer comes from
 * the connection state alone.
 */
#include "game/ads/AdGDTImplemention.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Crashline {

void AdGDTImplemention::Init(const std::string& key, const std::string& banner,
                             const std::string& interstitial) {
    appKey = key;
    bannerID = banner;
    interstitialID = interstitial;
    RequestBanner();
    // Init requests a banner up front, but the flag stays off until SetShowBanner(true).
    _showBanner = false;
}

void AdGDTImplemention::RequestBanner() {
    engine::Log::Info("ads", "RequestGDTBanner");
}

void AdGDTImplemention::SetShowBanner(bool value) {
    _showBanner = value;
    // Hiding changes just the flag; a true write also requests again.
    if (value) RequestBanner();
}

void AdGDTImplemention::SetShowInterstitial(bool value) {
    _showInterstitial = value;
    if (value) engine::Log::Info("ads", "_showInterstitial");
}

bool AdGDTImplemention::isInterstitialLoaded() {
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace Crashline
