#pragma once
// The AdMob adapter: present for the facade's choices, loads and shows nothing in this build.
#include <string>

#include "game/ads/AdInterface.h"

namespace Crashline {

class AdMobImplemention : public AdInterface {
  public:
    void Init(const std::string&, const std::string&) {}
    void SetShowBanner(bool) override {}
    void SetShowInterstitial(bool) override {}
    bool isInterstitialLoaded() override { return false; }
    const char* Name() const override { return "AdMobImplemention"; }
    /// The network's open and close handlers (nothing attaches them in this build).
    void HandleAdOpened();
    void HandleAdClosed();
};

}  // namespace Crashline
