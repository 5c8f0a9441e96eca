#pragma once
// HuaweiSdkMgr: the Huawei channel's advert bridge over the app's glue classes BannerClass,
// InterstitialClass and RewardClass (the Huawei build's own, with their listener interfaces).
// Exit shows the game's quit panel.
#include <memory>
#include <string>

#include "engine/android/AndroidJavaProxy.h"
#include "game/channels/ChannelBridge.h"

namespace Crashline {

/// The glue classes' listener proxies, under the names the Android side knows them by.
struct Xiaomi_Banner_Proxy {
    static std::shared_ptr<engine::AndroidJavaProxy> Make();
};
struct Xiaomi_Inter_Pic_Proxy {
    static std::shared_ptr<engine::AndroidJavaProxy> Make();
};
struct Xiaomi_Inter_Video_Proxy {
    static std::shared_ptr<engine::AndroidJavaProxy> Make();
};
struct Xiaomi_RewardLoad_Proxy {
    static std::shared_ptr<engine::AndroidJavaProxy> Make();
};
struct Xiaomi_RewardShow_Proxy {
    static std::shared_ptr<engine::AndroidJavaProxy> Make();
};

class HuaweiSdkMgr : public ChannelBridge {
  public:
    static HuaweiSdkMgr* Instance();
    static bool isRewardReady;
    static bool isRewardComp;
    std::string bannerId, rewardId, interPicId, interVideoId;

    void ShowBanner();
    void HideBanner();
    void ShowInterstitialPic();
    void ShowInterstitialVideo();
    void ShowReward();
    void LoadReward();
    void LoadInterPic();
    void LoadInterVideo();
    void Login();
    void ExitGame();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Start() override;
};

}  // namespace Crashline
