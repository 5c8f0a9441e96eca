#pragma once
// TamselAdsPavo: the bridge to the publisher's native promotion service. On Android that
// service does not exist: every operation does nothing and every readiness query is false.
#include <string>

namespace Crashline {

enum class TMADAdSize {
    TMADAdSizeBanner = 0,
    TMADAdSizeLeaderboard = 1,
    TMADAdSizeSmartBannerPortrait = 2,
    kTMADAdSizeSmartBannerLandscape = 3
};

struct TamselAdsPavo {
    static void initBanner(const std::string&, TMADAdSize) {}
    static void initInterstitial(const std::string&) {}
    static void initInterstitialSplash(const std::string&) {}
    static void initInterstitialButton(const std::string&) {}
    static void setBannerHidden(bool) {}
    static bool isInterstitialReady() { return false; }
    static bool isInterstitialSplashReady() { return false; }
    static bool isInterstitialButtonReady() { return false; }
    static void presentInterstitial() {}
    static void presentInterstitialSplash() {}
    static void presentInterstitialButton(const std::string&) {}
};

}  // namespace Crashline
