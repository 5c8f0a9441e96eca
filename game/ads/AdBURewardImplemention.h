#pragma once
// The ByteDance rewarded video adapter: any write to showInterstitial shows the held rewarded video (through
// ADBUManagerPavo; nothing without a bridge).
#include <string>

#include "game/ads/AdInterface.h"

namespace Crashline {

class AdBURewardImplemention : public AdInterface {
  public:
    /// Gives the bridge the record's id, then the identifier setting PangleRewardID (which wins).
    void Init(const std::string& rewardedVideoID);
    void SetShowBanner(bool) override {}
    void SetShowInterstitial(bool value) override;
    bool isInterstitialLoaded() override;
    const char* Name() const override { return "AdBURewardImplemention"; }
    const std::string& PlacementId() const { return id_; }

  private:
    std::string id_;
};

}  // namespace Crashline
