#pragma once
// The own cross-promotion adapter: drives the publisher's native promotion service through
// TamselAdsPavo and hears its dismissals through the relay TamselAdsManager. Its relay
// subscriptions go with the adapter. On Android the service is absent, so it never shows.
#include <string>

#include "game/ads/AdInterface.h"

namespace Crashline {

class AdTamselImplemention : public AdInterface {
  public:
    ~AdTamselImplemention() override;
    void Init(const std::string& bannerID, const std::string& initerialID, const std::string& fixedPopID);
    void SetShowBanner(bool value) override;
    void SetShowInterstitial(bool value) override;
    bool isInterstitialLoaded() override;
    bool isInterstitialSplashLoaded();
    void SetShowInterstitialSplash(bool value);
    bool isInterstitialButtonLoaded();
    void ShowInterstitialButton(const std::string& positionTag);
    void requestIn();
    void requestBtn();
    void requestSplash();
    const char* Name() const override { return "AdTamselImplemention"; }

    std::string initerialID;
    std::string ctrl_fixed_pop_id;
};

}  // namespace Crashline
