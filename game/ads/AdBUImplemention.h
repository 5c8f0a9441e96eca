#pragma once
// The ByteDance banner and express-interstitial adapter (through ADBUManagerPavo). Its Init
// starts the ByteDance package; without a bridge every operation does nothing.
#include <string>

#include "game/ads/AdInterface.h"

namespace Crashline {

class AdBUImplemention : public AdInterface {
  public:
    static AdBUImplemention* Instance();
    ~AdBUImplemention() override;
    /// Gives the bridge the record's ids, then the identifier settings (which win), and
    /// initialises the package. A missing application id stops the start-up (logged).
    void Init(const std::string& appID, const std::string& bannerID, const std::string& initerialID);
    void SetShowBanner(bool value) override;
    void SetShowInterstitial(bool value) override;
    bool isInterstitialLoaded() override { return true; }
    const char* Name() const override { return "AdBUImplemention"; }
};

}  // namespace Crashline
