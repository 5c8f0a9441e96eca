/*
 * Runs the channel's adverts by handing listener proxies to the Java glue classes and acting on
 * their callbacks. Awake reads the ids and then routes the game's advert requests here; Start
 * holds the first load back until consent. A rewarded video goes round a loop: LoadReward, a
 * controller from onReadyAd, ShowReward, then onCloseAd, which asks for the next video and reports
 * the outcome. isRewardComp carries the completion mark from one callback to the other.
 */
#include "game/channels/JiuYouMgr.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"
#include "game/ads/ChannelAds.h"
#include "game/ads/TMADManager.h"
#include "game/channels/ChannelText.h"
#include "game/services/SdkPosConfig.h"

namespace Crashline {
namespace {

constexpr const char* kPkg = "com.unity3d.player.";
constexpr const char* kNga = "cn.sirius.nga.properties.";
engine::Ref<JiuYouMgr> g_instance;
// isRewardComp is static and outlives the component, so it is reset together with the instance.
engine::ProcessStateHook g_reset([] {
    g_instance = nullptr;
    JiuYouMgr::isRewardComp = false;
});

std::string Cls(const char* n) {
    return std::string(kPkg) + n;
}
void Say(const std::string& line) {
    engine::Log::Info("channel", "jiuyou {}", line);
}

}  // namespace

bool JiuYouMgr::isRewardComp = false;

ENGINE_COMPONENT(JiuYouMgr) {
    t.Field("AppId", &JiuYouMgr::AppId)
        .Field("BannerPosId", &JiuYouMgr::BannerPosId)
        .Field("RewardPosId", &JiuYouMgr::RewardPosId)
        .Field("Inter_VideoPosId", &JiuYouMgr::Inter_VideoPosId)
        .Field("SplashPosId", &JiuYouMgr::SplashPosId);
}

JiuYouMgr* JiuYouMgr::Instance() {
    return g_instance.Get();
}

void JiuYouMgr::Awake() {
    g_instance = this;
    AppId = TMIDConfig::GetData("AppId");
    BannerPosId = TMIDConfig::GetData("BannerPosId");
    RewardPosId = TMIDConfig::GetData("RewardPosId");
    Inter_VideoPosId = TMIDConfig::GetData("Inter_VideoPosId");
    SplashPosId = TMIDConfig::GetData("SplashPosId");
    // Both interstitial slots lead to the same video interstitial. A reward is ready while a
    // controller is held, the same test ShowReward makes for itself.
    TakeFrontDoor([this] { return !rewardController.IsNull(); }, [this] { ShowReward(); },
                  [this] { ShowInterstitial(); }, [this] { ShowInterstitial(); }, [this] { ShowBanner(); },
                  [this] { HideBanner(); }, [this] { ShowSplash(); });
}

void JiuYouMgr::Start() {
    WhenConsented([this] {
        // The hide follows the banner load, so the last banner command after consent is to hide. A
        // later ShowBanner starts a fresh load.
        LoadReward();
        ShowBanner();
        HideBanner();
    });
}

void JiuYouMgr::OnDestroy() {
    ChannelBridge::OnDestroy();
    // A newer instance may have registered itself in its own Awake; the check keeps this one from
    // clearing that entry.
    if (g_instance.Get() == this) g_instance = nullptr;
}

void JiuYouMgr::LoadReward() {
    auto l = std::make_shared<engine::AndroidJavaProxy>(std::string(kNga) + "NGAVideoListener");
    engine::Ref<JiuYouMgr> self = this;
    // An onReadyAd with no arguments, or whose first one is not an object, leaves the controller
    // as it was.
    l->On("onReadyAd", [self](const engine::JavaArgs& a) {
        if (JiuYouMgr* m = self.Get())
            if (auto o = a.empty() ? nullptr : a[0].AsObject())
                m->rewardController = engine::AndroidJavaObject(o);
    });
    l->On("onCompletedAd", [](const engine::JavaArgs&) { isRewardComp = true; });
    l->On("onCloseAd", [self](const engine::JavaArgs&) {
        // The mark is read and cleared before anything else, so it counts for one video. Watched
        // to the end: onCompletedAd sets true, this reports true and leaves false. If the next
        // video is closed early, it reports false.
        bool complete = isRewardComp;
        isRewardComp = false;
        if (JiuYouMgr* m = self.Get()) {
            // The spent controller is dropped before the reload, so the reward reads as not ready
            // until the next onReadyAd.
            m->rewardController = {};
            m->LoadReward();
        }
        ChannelAds::ReportReward(complete);
    });
    l->On("onErrorAd", [self](const engine::JavaArgs& a) {
        Say("reward failed " + ArgText(a, 0) + " " + ArgText(a, 1));
        if (JiuYouMgr* m = self.Get())
            m->DelayDo(
                kRetrySeconds,
                [self] {
                    // The manager is looked up again because it may have gone during the wait.
                    if (JiuYouMgr* m = self.Get()) m->LoadReward();
                },
                Delay::Reward);
    });
    for (const char* m : {"onRequestAd", "onShowAd", "onClickAd"}) l->On(m, [](const engine::JavaArgs&) {});
    engine::AndroidJavaClass(Cls("Reward")).CallStatic("LoadAd", AppId, RewardPosId, l);
}

void JiuYouMgr::ShowReward() {
    if (rewardController.IsNull()) {
        Say("广告未加载");
        return;
    }
    engine::AndroidJavaClass(Cls("Reward")).CallStatic("ShowAd", rewardController);
}

void JiuYouMgr::ShowBanner() {
    auto l = std::make_shared<engine::AndroidJavaProxy>(std::string(kNga) + "NGABannerListener");
    l->On("onCloseAd", [](const engine::JavaArgs&) { TMADManager::BannerClose(); });
    l->On("onErrorAd",
          [](const engine::JavaArgs& a) { Say("banner failed " + ArgText(a, 0) + " " + ArgText(a, 1)); });
    for (const char* m : {"onRequestAd", "onReadyAd", "onShowAd", "onClickAd"})
        l->On(m, [](const engine::JavaArgs&) {});
    engine::AndroidJavaClass(Cls("Banner")).CallStatic("LoadBanner", AppId, BannerPosId, l);
}

void JiuYouMgr::HideBanner() {
    engine::AndroidJavaClass(Cls("Banner")).CallStatic("HideBanner");
}

void JiuYouMgr::ShowInterstitial() {
    auto l = std::make_shared<engine::AndroidJavaProxy>(std::string(kNga) + "NGAInsertListener");
    // The controller goes straight from the callback to ShowVideo and is not kept, so each show
    // needs its own load.
    l->On("onReadyAd", [](const engine::JavaArgs& a) {
        if (!a.empty()) engine::AndroidJavaClass(Cls("Insert")).CallStatic("ShowVideo", a[0]);
    });
    l->On("onErrorAd", [](const engine::JavaArgs& a) { Say("interstitial failed " + ArgText(a, 1)); });
    for (const char* m : {"onRequestAd", "onShowAd", "onClickAd", "onCloseAd", "onCompletedAd"})
        l->On(m, [](const engine::JavaArgs&) {});
    engine::AndroidJavaClass(Cls("Insert")).CallStatic("LoadVideo", AppId, Inter_VideoPosId, l);
}

void JiuYouMgr::ShowSplash() {
    engine::AndroidJavaClass(Cls("Splash")).CallStatic("Show", AppId, SplashPosId);
}

}  // namespace Crashline
