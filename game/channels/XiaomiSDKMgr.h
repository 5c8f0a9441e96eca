#pragma once
// XiaomiSDKMgr: the Xiaomi channel's advert bridge. Placement ids come from the channel
// configuration ("Interstitial_Video", "Interstitial_Image", "Reward", "Banner"); nothing loads
// before consent (AgreeWithPri). Adverts go through the app's glue classes BannerClass,
// InterstitialClass and RewardClass and the Mimo SDK's listener interfaces. An interstitial
// closed less than 30 s ago (game time) does not show again.
#include <memory>
#include <string>

#include "engine/android/AndroidJavaProxy.h"
#include "game/channels/ChannelBridge.h"

namespace Crashline {

class Xiaomi_Reward {
  public:
    static bool isRewardReady;
    static bool isRewardComp;
    /// "com.miui.zeus.mimo.sdk.RewardVideoAd$RewardVideoLoadListener"
    static std::shared_ptr<engine::AndroidJavaProxy> LoadListener();
    /// "com.miui.zeus.mimo.sdk.RewardVideoAd$RewardVideoInteractionListener"
    static std::shared_ptr<engine::AndroidJavaProxy> InteractionListener();
};

class XiaomiSDKMgr : public ChannelBridge {
  public:
    static constexpr float kInterstitialCoolDown = 30;
    static XiaomiSDKMgr* ins();
    static float interstitialCD;

    std::string interstitialPosId, interstitialPicPosId, rewardPosId, bannerPosId;

    void ShowBanner();
    void HideBanner();
    /// The video interstitial.
    void ShowInterstitial();
    /// The image interstitial.
    void ShowInterstitialPic();
    void ShowReward();
    /// Consent given: tells the activity, then loads the video interstitial, the reward and
    /// the image interstitial.
    void AgreeWithPri();
    void ExitGame();

    void LoadInterstitial();
    void LoadInterstitialPic();
    void LoadReward();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowInterstitialOf(const char* method);
    std::shared_ptr<engine::AndroidJavaProxy> InterstitialLoadListener(bool pic);
    std::shared_ptr<engine::AndroidJavaProxy> InterstitialInteractionListener(bool pic);
    bool agreed_ = false;
};

}  // namespace Crashline
