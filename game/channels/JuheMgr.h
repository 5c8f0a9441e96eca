#pragma once
// JuheMgr: the aggregator channel. The aggregator shows its adverts on its own; the bridge
// only reads the ids, every show does nothing and the reward always counts as ready.
#include <string>

#include "game/channels/ChannelBridge.h"

namespace Crashline {

class JuheMgr : public ChannelBridge {
  public:
    static JuheMgr* Instance();
    std::string RewardPosId, Inter_VideoPosId, BannerPosId, SplashPosId;
    static bool IsRewardReady() { return true; }
    void ShowReward() {}
    void ShowInterstitial() {}
    void ShowBanner() {}
    void HideBanner() {}
    void ShowSplash() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Crashline
