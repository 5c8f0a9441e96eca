#pragma once
// The ByteDance full-screen video adapter: any write to showInterstitial shows the held full-screen video
// (through ADBUManagerPavo; nothing without a bridge).
#include <string>

#include "game/ads/AdInterface.h"

namespace Crashline {

class AdBUVideoImplemention : public AdInterface {
  public:
    /// Gives the bridge the record's id, then the identifier setting PangleIntersititialID (which wins).
    void Init(const std::string& fullscreenVideoID);
    void SetShowBanner(bool) override {}
    void SetShowInterstitial(bool value) override;
    bool isInterstitialLoaded() override;
    const char* Name() const override { return "AdBUVideoImplemention"; }
    const std::string& PlacementId() const { return id_; }

  private:
    std::string id_;
};

}  // namespace Crashline
