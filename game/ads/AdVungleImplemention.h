#pragma once
// The Vungle adapter: keeps its application id; loads and shows nothing in this build.
#include <string>

#include "game/ads/AdInterface.h"

namespace Crashline {

class AdVungleImplemention : public AdInterface {
  public:
    void Init(const std::string& appID);
    void SetShowInterstitial(bool value) override;
    bool isInterstitialLoaded() override { return false; }
    const char* Name() const override { return "AdVungleImplemention"; }
    std::string appID;
};

}  // namespace Crashline
