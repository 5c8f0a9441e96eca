#pragma once
// The Facebook adapter (overseas builds only): present for the facade's choices, shows nothing.
#include <string>

#include "game/ads/AdInterface.h"

namespace Crashline {

class FaceBookImplemention : public AdInterface {
  public:
    void Init(const std::string&, const std::string&) {}
    void SetShowBanner(bool) override {}
    void SetShowInterstitial(bool) override {}
    bool isInterstitialLoaded() override { return isLoaded; }
    const char* Name() const override { return "FaceBookImplemention"; }
    bool isLoaded = false;
};

}  // namespace Crashline
