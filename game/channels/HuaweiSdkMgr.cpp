/*
 * Connects the game's advert front door to the Java banner, interstitial and reward classes of the
 * Huawei channel. Awake reads the advert ids and installs the operations; Start waits for consent,
 * then logs in and loads the reward and both interstitials. Java answers through proxy objects
 * whose handlers set the two reward flags, show a loaded banner or schedule another load. Handlers
 * reach the manager through the current instance, so a late callback finds either a live manager
 * or nothing to do.
 */
#include "game/channels/HuaweiSdkMgr.h"

#include "engine/android/AndroidJavaObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/sdk/ChannelSimulation.h"
#include "engine/serial/Reflect.h"
#include "game/ads/ChannelAds.h"
#include "game/ads/TMADManager.h"
#include "game/channels/ChannelDialogs.h"
#include "game/channels/ChannelText.h"
#include "game/services/SdkPosConfig.h"
#include "game/services/TMChannelManager.h"
#include "game/services/TMUtils.h"
#include "game/ui/HuaWeiExitPanel.h"

namespace Crashline {
namespace {

constexpr const char* kBanner = "com.unity3d.player.BannerClass";
constexpr const char* kInter = "com.unity3d.player.InterstitialClass";
constexpr const char* kReward = "com.unity3d.player.RewardClass";

engine::Ref<HuaweiSdkMgr> g_instance;
engine::ProcessStateHook g_reset([] {
    g_instance = nullptr;
    // The flags are static and outlive the component, so they are cleared here along with the
    // instance.
    HuaweiSdkMgr::isRewardReady = false;
    HuaweiSdkMgr::isRewardComp = false;
});

void Say(const std::string& line) {
    engine::Log::Info("channel", "huawei {}", line);
}

template <class F>
void WithMgr(F&& f) {
    // The manager is looked up at the moment of the call rather than captured, so callbacks
    // arriving after its destruction are dropped.
    if (HuaweiSdkMgr* m = HuaweiSdkMgr::Instance()) f(*m);
}

// One proxy serves both interstitial types, with `pic` choosing which loader and which delay kind
// to use. The handlers keep `name` as a bare pointer, so it must outlive the proxy; the callers
// pass string literals.
std::shared_ptr<engine::AndroidJavaProxy> InterProxy(const char* name, bool pic) {
    auto l = std::make_shared<engine::AndroidJavaProxy>(std::string(kInter) + "$I_Interstitial");
    l->On("onAdLoaded", [name](const engine::JavaArgs&) { Say(std::string(name) + " loaded"); });
    // Runs after a failure and after a close alike, 5 seconds later in game time. The manager is
    // looked up again when the delay ends. Separate kinds keep the image and video reloads from
    // being cancelled together.
    auto reload = [pic] {
        WithMgr([pic](HuaweiSdkMgr& m) {
            m.DelayDo(
                ChannelBridge::kRetrySeconds,
                [pic] { WithMgr([pic](HuaweiSdkMgr& m) { pic ? m.LoadInterPic() : m.LoadInterVideo(); }); },
                pic ? ChannelBridge::Delay::InterstitialPic : ChannelBridge::Delay::Interstitial);
        });
    };
    l->On("onAdFailed", [name, reload](const engine::JavaArgs& a) {
        Say(std::string(name) + " failed " + ArgText(a, 0) + " " + ArgText(a, 1));
        reload();
    });
    l->On("onAdClosed", [reload](const engine::JavaArgs&) { reload(); });
    l->On("onAdOpened", [](const engine::JavaArgs&) {});
    l->On("onAdClicked", [](const engine::JavaArgs&) {});
    return l;
}

}  // namespace

bool HuaweiSdkMgr::isRewardReady = false;
bool HuaweiSdkMgr::isRewardComp = false;

std::shared_ptr<engine::AndroidJavaProxy> Xiaomi_Banner_Proxy::Make() {
    auto l = std::make_shared<engine::AndroidJavaProxy>(std::string(kBanner) + "$IBannerListener");
    l->On("onAdLoaded", [](const engine::JavaArgs&) {
        Say("banner loaded");
        // Loading and showing are two steps in Java: ShowBanner on the manager only requests the
        // load, and the banner appears from here once it has arrived.
        engine::AndroidJavaClass(kBanner).CallStatic("ShowBanner", TMUtils::GetActivity());
    });
    l->On("onAdFailed", [](const engine::JavaArgs& a) {
        Say("banner failed " + ArgText(a, 0) + " " + ArgText(a, 1));
        WithMgr([](HuaweiSdkMgr& m) {
            m.DelayDo(
                ChannelBridge::kRetrySeconds, [] { WithMgr([](HuaweiSdkMgr& m) { m.ShowBanner(); }); },
                ChannelBridge::Delay::Banner);
        });
    });
    l->On("onAdClosed", [](const engine::JavaArgs&) { TMADManager::BannerClose(); });
    l->On("onAdClicked", [](const engine::JavaArgs&) {});
    return l;
}
std::shared_ptr<engine::AndroidJavaProxy> Xiaomi_Inter_Pic_Proxy::Make() {
    return InterProxy("image interstitial", true);
}
std::shared_ptr<engine::AndroidJavaProxy> Xiaomi_Inter_Video_Proxy::Make() {
    return InterProxy("video interstitial", false);
}
std::shared_ptr<engine::AndroidJavaProxy> Xiaomi_RewardLoad_Proxy::Make() {
    auto l = std::make_shared<engine::AndroidJavaProxy>(std::string(kReward) + "$IRewardLoad");
    // This flag is what the front door's reward check returns; it stays true until the advert is
    // closed.
    l->On("onRewardedLoaded", [](const engine::JavaArgs&) { HuaweiSdkMgr::isRewardReady = true; });
    l->On("onRewardAdFailedToLoad", [](const engine::JavaArgs& a) {
        Say("reward failed " + ArgText(a, 0) + " " + ArgText(a, 1));
        WithMgr([](HuaweiSdkMgr& m) {
            // Only a failed load is retried after the delay; a closed advert loads its successor
            // at once.
            m.DelayDo(
                ChannelBridge::kRetrySeconds, [] { WithMgr([](HuaweiSdkMgr& m) { m.LoadReward(); }); },
                ChannelBridge::Delay::Reward);
        });
    });
    return l;
}
std::shared_ptr<engine::AndroidJavaProxy> Xiaomi_RewardShow_Proxy::Make() {
    auto l = std::make_shared<engine::AndroidJavaProxy>(std::string(kReward) + "$IRewardShow");
    // Earning the reward is only noted here; the game is told when the advert closes, so a player
    // who leaves early is reported as not complete.
    l->On("onRewarded", [](const engine::JavaArgs&) { HuaweiSdkMgr::isRewardComp = true; });
    l->On("onRewardAdClosed", [](const engine::JavaArgs&) {
        HuaweiSdkMgr::isRewardReady = false;
        // The result is copied before the flag is cleared, so one completed view cannot count for
        // the next advert.
        bool complete = HuaweiSdkMgr::isRewardComp;
        HuaweiSdkMgr::isRewardComp = false;
        // Both flags are cleared before this call; clearing isRewardReady afterwards could wipe
        // out the mark of a load that finishes quickly.
        WithMgr([](HuaweiSdkMgr& m) { m.LoadReward(); });
        ChannelAds::ReportReward(complete);
    });
    l->On("onRewardAdOpened", [](const engine::JavaArgs&) {});
    l->On("onRewardAdFailedToShow",
          [](const engine::JavaArgs& a) { Say("reward show failed " + ArgText(a, 1)); });
    return l;
}

ENGINE_COMPONENT(HuaweiSdkMgr) {
    t.Field("bannerId", &HuaweiSdkMgr::bannerId)
        .Field("rewardId", &HuaweiSdkMgr::rewardId)
        .Field("interPicId", &HuaweiSdkMgr::interPicId)
        .Field("interVideoId", &HuaweiSdkMgr::interVideoId)
        .Method("ExitGame", &HuaweiSdkMgr::ExitGame);
}

HuaweiSdkMgr* HuaweiSdkMgr::Instance() {
    return g_instance.Get();
}

void HuaweiSdkMgr::Awake() {
    UseInGameChannelDialogs();
    // The exit hook outlives this object, so it holds a Ref and checks it instead of keeping a
    // bare `this`.
    engine::Ref<HuaweiSdkMgr> self = this;
    // The back key reaches the channel's own exit.
    TMChannelManager::channelExit = [self] {
        if (HuaweiSdkMgr* m = self.Get()) m->ExitGame();
    };
    g_instance = this;
    engine::ChannelSimulation::Serve("Huawei");
    // Whatever the component's id fields held before is overwritten here, ahead of the first load.
    bannerId = TMIDConfig::GetData("Banner");
    rewardId = TMIDConfig::GetData("Reward");
    interPicId = TMIDConfig::GetData("Inter_pic");
    interVideoId = TMIDConfig::GetData("Inter_video");
    // The order follows TakeFrontDoor's parameters: reward check, reward, image, video, banner,
    // hide, splash. The splash slot reuses the image interstitial. The lambdas hold a bare `this`,
    // which is why the front door has to be released in OnDestroy.
    TakeFrontDoor([] { return isRewardReady; }, [this] { ShowReward(); }, [this] { ShowInterstitialPic(); },
                  [this] { ShowInterstitialVideo(); }, [this] { ShowBanner(); }, [this] { HideBanner(); },
                  [this] { ShowInterstitialPic(); });
}

void HuaweiSdkMgr::Start() {
    // With consent already stored this runs at once; otherwise the base class's Update runs it
    // later. The banner is not loaded here but on each ShowBanner.
    WhenConsented([this] {
        Login();
        LoadReward();
        LoadInterPic();
        LoadInterVideo();
    });
}

void HuaweiSdkMgr::OnDestroy() {
    // The override hides the base version, so it is called explicitly to release the front door.
    ChannelBridge::OnDestroy();
    // Cleared only while it still points here, so a newer manager that has already registered
    // itself is kept.
    if (g_instance.Get() == this) g_instance = nullptr;
}

void HuaweiSdkMgr::Login() {
    TMUtils::GetActivity().Call("Login");
}

void HuaweiSdkMgr::LoadReward() {
    engine::AndroidJavaClass(kReward).CallStatic("LoadReward", TMUtils::GetActivity(), rewardId,
                                                 Xiaomi_RewardLoad_Proxy::Make());
}
void HuaweiSdkMgr::LoadInterPic() {
    engine::AndroidJavaClass(kInter).CallStatic("LoadInter_pic", TMUtils::GetActivity(), interPicId,
                                                Xiaomi_Inter_Pic_Proxy::Make());
}
void HuaweiSdkMgr::LoadInterVideo() {
    engine::AndroidJavaClass(kInter).CallStatic("LoadInter_video", TMUtils::GetActivity(), interVideoId,
                                                Xiaomi_Inter_Video_Proxy::Make());
}

void HuaweiSdkMgr::ShowInterstitialPic() {
    engine::AndroidJavaClass(kInter).CallStatic("ShowInter_pic", TMUtils::GetActivity());
}
void HuaweiSdkMgr::ShowInterstitialVideo() {
    engine::AndroidJavaClass(kInter).CallStatic("ShowInter_video", TMUtils::GetActivity());
}
// The listener for showing is separate from the one for loading: this one reports completion and
// closing, the other only the load result.
void HuaweiSdkMgr::ShowReward() {
    engine::AndroidJavaClass(kReward).CallStatic("ShowReward", TMUtils::GetActivity(),
                                                 Xiaomi_RewardShow_Proxy::Make());
}

void HuaweiSdkMgr::ShowBanner() {
    // A pending retry would load the banner a second time, so this request replaces it.
    CancelDelay(Delay::Banner);
    // The id is copied so that the queued action does not depend on the manager still being alive.
    std::string id = bannerId;
    TMUtils::ActionRunRannable([id] {
        engine::AndroidJavaClass(kBanner).CallStatic("LoadBanner", TMUtils::GetActivity(), id,
                                                     Xiaomi_Banner_Proxy::Make());
    });
}

void HuaweiSdkMgr::HideBanner() {
    // Without this, a retry left from a failed load would bring the banner back up to 5 seconds
    // after it was hidden.
    CancelDelay(Delay::Banner);
    TMUtils::ActionRunRannable([] { engine::AndroidJavaClass(kBanner).CallStatic("HideBanner"); });
}

void HuaweiSdkMgr::ExitGame() {
    ExitAppPanel::Create();
}

}  // namespace Crashline
