#pragma once
// MomoyuPavoManager: the Momoyu channel's bridge over the channel's game SDK. Rewarded videos
// are style 0, both interstitial kinds style 4; a rewarded success is reported once.
#include "game/channels/ChannelBridge.h"

namespace Crashline {

class MomoyuPavoManager : public ChannelBridge {
  public:
    static MomoyuPavoManager* Instance();
    static constexpr int kRewardStyle = 0, kInterstitialStyle = 4;
    void ShowReward();
    void ShowInterstitial();
    void ShowAd(int style);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static void InitSdk();
    bool rewardShowing_ = false;
};

}  // namespace Crashline
