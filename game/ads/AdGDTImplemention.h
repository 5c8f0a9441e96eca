#pragma once
// The Tencent GDT banner and interstitial adapter: it keeps its ids and answers loaded when
// the device has a connection, but reaches no network (the GDT rewarded video is a bridge
// of its own that the facade asks directly).
#include <string>

#include "game/ads/AdInterface.h"

namespace Crashline {

class AdGDTImplemention : public AdInterface {
  public:
    void Init(const std::string& appKey, const std::string& bannerID, const std::string& interstitialID);
    void SetShowBanner(bool value) override;
    void SetShowInterstitial(bool value) override;
    bool isInterstitialLoaded() override;
    const char* Name() const override { return "AdGDTImplemention"; }
    /// Its close handler (nothing calls it in this build).
    void HandleClosed() { onInterstitialClosed.Invoke(); }

    std::string appKey, bannerID, interstitialID;

  private:
    void RequestBanner();
};

}  // namespace Crashline
