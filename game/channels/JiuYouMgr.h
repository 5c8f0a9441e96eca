#pragma once
// JiuYouMgr: the 9Game channel's advert bridge over the glue classes Banner, Insert, Reward
// and Splash and the NGA listener interfaces. The reward shows through the controller object
// the SDK hands over when the video is ready. Survives scene loads with the service layer.
#include <string>

#include "engine/android/AndroidJavaObject.h"
#include "game/channels/ChannelBridge.h"

namespace Crashline {

class JiuYouMgr : public ChannelBridge {
  public:
    static JiuYouMgr* Instance();
    static bool isRewardComp;
    std::string AppId, BannerPosId, RewardPosId, Inter_VideoPosId, SplashPosId;
    /// The ready video's controller (null while none is ready).
    engine::AndroidJavaObject rewardController;

    void LoadReward();
    void ShowReward();
    void ShowBanner();
    void HideBanner();
    /// Loads a video interstitial and shows it as soon as it is ready.
    void ShowInterstitial();
    void ShowSplash();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Crashline
