#pragma once
// The adapter for the engine's built-in video-advert service. A show raises
// onInterstitialClosed when the service reports the video finished, else
// onInterstitialNotFinishClosed; one result per show, and none once the adapter is gone.
#include <memory>
#include <string>

#include "game/ads/AdInterface.h"

namespace Crashline {

class AdPavoImplemention : public AdInterface {
  public:
    void Init(const std::string& appID);
    void SetShowInterstitial(bool value) override;
    bool isInterstitialLoaded() override;
    const char* Name() const override { return "AdPavoImplemention"; }
    const std::string& AppID() const { return appID_; }

  private:
    std::string appID_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Crashline
