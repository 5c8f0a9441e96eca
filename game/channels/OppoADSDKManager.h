#pragma once
// OppoADSDKManager: the OPPO channel's advert bridge over the HeyTap advertising SDK. The SDK
// starts after consent; the adverts are made only once it reports success, each loading 1 s
// (real time) after it is made. A rewarded video reports one outcome, when its player closes.
#include <string>

#include "engine/android/AndroidJavaObject.h"
#include "game/channels/ChannelBridge.h"

namespace Crashline {

class OppoADSDKManager : public ChannelBridge {
  public:
    static OppoADSDKManager* Instance();
    std::string AppID, SplashID, SplashLandID, BannerID, InterstitialVideoID, InterstitialID, RewardVideoID;

    bool initialised = false;
    bool interstitialVideoReady = false, interstitialReady = false, rewardReady = false, bannerReady = false;
    /// The video played far enough for its reward ("onReward").
    bool rewardMark = false;
    /// Which kind ShowInterstitialADOneByOne shows next (image first).
    bool nextIsVideo = false;
    bool bannerVisible = false;

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowInterstitialVideo();
    void ShowInterstitialADOneByOne();
    void ShowReward();
    void ShowSplash();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Init();
    void CreateAds();
    void Load(engine::AndroidJavaObject& ad);
    engine::AndroidJavaObject interstitialVideoAd_, interstitialAd_, rewardAd_, bannerAd_;
    bool showInterstitialWhenReady_ = false, showInterstitialVideoWhenReady_ = false;
};

}  // namespace Crashline
