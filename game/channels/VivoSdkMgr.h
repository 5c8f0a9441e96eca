#pragma once
// VivoSdkMgr: the vivo channel's bridge: the activity's union SDK (start, advert start,
// account login, real-name form, forum, exit) and the four glue advert classes. Keeps itself
// across scene loads under the name "VivoSdkMgr". The interstitials and the reward load at
// start (after consent) and once more 30 s later.
#include <memory>
#include <string>

#include "engine/android/AndroidJavaProxy.h"
#include "game/channels/ChannelBridge.h"

namespace Crashline {

class VivoSdkMgr : public ChannelBridge {
  public:
    static VivoSdkMgr* Instance();
    static bool isRewardReady;
    static bool isRewardComp;
    static constexpr float kSecondLoadSeconds = 30;
    std::string AppID, SplashID, BannerID, InterVideoID, InterImageID, RewardID;

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowInterstitialPic();
    void ShowReward();
    void ShowSplash();
    void LoadReward();
    void LoadInterstitial();
    void LoadInterstitialPic();
    void Login();
    void FillRealName();
    void JumpLunTan();
    void ExitGame();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<engine::AndroidJavaProxy> InterListener(bool pic);
};

}  // namespace Crashline
