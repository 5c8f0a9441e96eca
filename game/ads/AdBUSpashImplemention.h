#pragma once
// The ByteDance splash adapter: any write to showInterstitial loads an express splash, which shows itself
// when loaded (through ADBUManagerPavo; nothing without a bridge).
#include <string>

#include "game/ads/AdInterface.h"

namespace Crashline {

class AdBUSpashImplemention : public AdInterface {
  public:
    /// Gives the bridge the record's id, then the identifier setting PangleSpashID (which wins).
    void Init(const std::string& splashID);
    void SetShowBanner(bool) override {}
    void SetShowInterstitial(bool value) override;
    bool isInterstitialLoaded() override;
    const char* Name() const override { return "AdBUSpashImplemention"; }
    const std::string& PlacementId() const { return id_; }

  private:
    std::string id_;
};

}  // namespace Crashline
