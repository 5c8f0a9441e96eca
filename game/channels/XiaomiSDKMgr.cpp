/*
 * Runs Xiaomi's adverts, consent call and exit through Java glue classes and the Android activity.
 * Awake reads the placement ids, registers the show operations and queues AgreeWithPri for
 * consent, which makes the first loads. Interstitials and rewarded videos are reloaded when closed
 * and retried after a failed load, while a banner is requested anew for each show. The two
 * interstitial kinds share one static cool-down that starts at a close and runs down in Update.
 * Xiaomi_Reward's static flags carry readiness and completion from the listeners to the front door
 * and the reward report.
 */
#include "game/channels/XiaomiSDKMgr.h"

#include "engine/android/AndroidJavaObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/sdk/ChannelSimulation.h"
#include "engine/serial/Reflect.h"
#include "game/ads/ChannelAds.h"
#include "game/ads/TMADManager.h"
#include "game/channels/ChannelDialogs.h"
#include "game/channels/ChannelText.h"
#include "game/services/SdkPosConfig.h"
#include "game/services/TMChannelManager.h"
#include "game/services/TMUtils.h"

namespace Crashline {
namespace {

constexpr const char* kBanner = "com.unity3d.player.BannerClass";
constexpr const char* kInterstitial = "com.unity3d.player.InterstitialClass";
constexpr const char* kReward = "com.unity3d.player.RewardClass";
constexpr const char* kMimo = "com.miui.zeus.mimo.sdk.";

engine::Ref<XiaomiSDKMgr> g_ins;
// The cool-down and the reward flags are statics that outlive the component, so they are reset
// with the instance; otherwise a new start could inherit a running cool-down or an advert that is
// not loaded.
engine::ProcessStateHook g_reset([] {
    g_ins = nullptr;
    XiaomiSDKMgr::interstitialCD = 0;
    Xiaomi_Reward::isRewardReady = false;
    Xiaomi_Reward::isRewardComp = false;
});

void Say(const std::string& line) {
    engine::Log::Info("channel", "{}", line);
}

// The interface names are given relative to the SDK package. A `$` in them separates a nested Java
// interface from its outer class, as in the binary names Java uses.
std::shared_ptr<engine::AndroidJavaProxy> Proxy(const char* iface) {
    return std::make_shared<engine::AndroidJavaProxy>(std::string(kMimo) + iface);
}

}  // namespace

bool Xiaomi_Reward::isRewardReady = false;
bool Xiaomi_Reward::isRewardComp = false;
float XiaomiSDKMgr::interstitialCD = 0;

ENGINE_COMPONENT(XiaomiSDKMgr) {
    t.Field("interstitialPosId", &XiaomiSDKMgr::interstitialPosId)
        .Field("interstitialPicPosId", &XiaomiSDKMgr::interstitialPicPosId)
        .Field("rewardPosId", &XiaomiSDKMgr::rewardPosId)
        .Field("bannerPosId", &XiaomiSDKMgr::bannerPosId)
        .Method("ShowBanner", &XiaomiSDKMgr::ShowBanner)
        .Method("HideBanner", &XiaomiSDKMgr::HideBanner)
        .Method("ShowInterstitial", &XiaomiSDKMgr::ShowInterstitial)
        .Method("ShowInterstitialPic", &XiaomiSDKMgr::ShowInterstitialPic)
        .Method("ShowReward", &XiaomiSDKMgr::ShowReward)
        .Method("AgreeWithPri", &XiaomiSDKMgr::AgreeWithPri)
        .Method("ExitGame", &XiaomiSDKMgr::ExitGame);
}

XiaomiSDKMgr* XiaomiSDKMgr::ins() {
    return g_ins.Get();
}

void XiaomiSDKMgr::Awake() {
    UseInGameChannelDialogs();
    // The static exit hook may outlive this object, so it holds a Ref instead of `this`.
    engine::Ref<XiaomiSDKMgr> self = this;
    // The back key reaches the channel's own exit.
    TMChannelManager::channelExit = [self] {
        if (XiaomiSDKMgr* m = self.Get()) m->ExitGame();
    };
    g_ins = this;
    engine::ChannelSimulation::Serve("Xiaomi");
    // These ids must be in place before consent starts the loads, because each load passes its id
    // directly to Java.
    interstitialPosId = TMIDConfig::GetData("Interstitial_Video");
    interstitialPicPosId = TMIDConfig::GetData("Interstitial_Image");
    rewardPosId = TMIDConfig::GetData("Reward");
    bannerPosId = TMIDConfig::GetData("Banner");
    // The last slot is the splash; this class has no splash advert of its own, so the picture
    // interstitial fills it and obeys the same cool-down.
    TakeFrontDoor([] { return Xiaomi_Reward::isRewardReady; }, [this] { ShowReward(); },
                  [this] { ShowInterstitialPic(); }, [this] { ShowInterstitial(); }, [this] { ShowBanner(); },
                  [this] { HideBanner(); }, [this] { ShowInterstitialPic(); });
    WhenConsented([this] { AgreeWithPri(); });
}

void XiaomiSDKMgr::OnDestroy() {
    ChannelBridge::OnDestroy();
    // A newer component may already have replaced this one in its Awake, and its registration must
    // survive this destruction.
    if (g_ins.Get() == this) g_ins = nullptr;
}

void XiaomiSDKMgr::Update() {
    // This override replaces the base update, so the base has to be called explicitly for its own
    // per-frame work to go on.
    ChannelBridge::Update();
    // The value keeps falling below zero, which is harmless because the only test is whether it is
    // above zero. It counts down only while a bridge component is being updated.
    interstitialCD -= engine::Time::DeltaTime();
}

void XiaomiSDKMgr::AgreeWithPri() {
    // Both the consent callback and the test panel's button lead here. The flag lets only the
    // first call through, so the activity is told once and the first loads are not doubled.
    if (agreed_) return;
    agreed_ = true;
    // The activity hears of the consent before any advert is requested.
    TMUtils::GetActivity().Call("Agree");
    LoadInterstitial();
    LoadReward();
    LoadInterstitialPic();
}

void XiaomiSDKMgr::ExitGame() {
    TMUtils::GetActivity().Call("ExitGame");
}

// --- interstitials ------------------------------------------------------------------------

std::shared_ptr<engine::AndroidJavaProxy> XiaomiSDKMgr::InterstitialLoadListener(bool pic) {
    // The listener keeps a Ref and the kind it was built for. A failure waits kRetrySeconds in
    // that kind's own delay slot, and the Ref is checked again when the wait ends.
    auto l = Proxy("InterstitialAd$InterstitialAdLoadListener");
    engine::Ref<XiaomiSDKMgr> self = this;
    l->On("onAdRequestSuccess", [](const engine::JavaArgs&) {});
    l->On("onAdLoadSuccess", [](const engine::JavaArgs&) { Say("插屏加载成功"); });
    l->On("onAdLoadFailed", [self, pic](const engine::JavaArgs& a) {
        Say("插屏加载失败  " + ArgText(a, 0) + "   " + ArgText(a, 1));
        // Each kind retries its own load.
        if (XiaomiSDKMgr* m = self.Get())
            m->DelayDo(
                kRetrySeconds,
                [self, pic] {
                    if (XiaomiSDKMgr* m = self.Get()) pic ? m->LoadInterstitialPic() : m->LoadInterstitial();
                },
                pic ? Delay::InterstitialPic : Delay::Interstitial);
    });
    return l;
}

std::shared_ptr<engine::AndroidJavaProxy> XiaomiSDKMgr::InterstitialInteractionListener(bool pic) {
    auto l = Proxy("InterstitialAd$InterstitialAdInteractionListener");
    engine::Ref<XiaomiSDKMgr> self = this;
    l->On("onAdClosed", [self, pic](const engine::JavaArgs&) {
        Say("插屏被关闭");
        // The next advert is requested at once, since the cool-down limits showing and not
        // loading; by the time it runs out, the load has had time to finish.
        if (XiaomiSDKMgr* m = self.Get()) pic ? m->LoadInterstitialPic() : m->LoadInterstitial();
        // The cool-down starts at the close and not at the show, so time spent watching does not
        // count. It holds back both kinds, whichever one was closed.
        interstitialCD = kInterstitialCoolDown;
    });
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // bare braces after it convert to that type. These callbacks only write their line to the log.
    for (auto [method, line] : {std::pair{"onAdShow", "插屏被展示"},
                                {"onAdClick", "插屏被点击"},
                                {"onRenderFail", "插屏渲染失败"},
                                {"onVideoStart", "插屏视频开始播放"},
                                {"onVideoPause", "插屏视频暂停"},
                                {"onVideoResume", "插屏视频继续播放"},
                                {"onVideoEnd", "插屏视频播放结束"}})
        l->On(method, [line = std::string(line)](const engine::JavaArgs&) { Say(line); });
    return l;
}

void XiaomiSDKMgr::LoadInterstitial() {
    engine::AndroidJavaClass(kInterstitial)
        .CallStatic("LoadAd", interstitialPosId, InterstitialLoadListener(false));
}

void XiaomiSDKMgr::LoadInterstitialPic() {
    engine::AndroidJavaClass(kInterstitial)
        .CallStatic("LoadPicAd", interstitialPicPosId, InterstitialLoadListener(true));
}

void XiaomiSDKMgr::ShowInterstitialOf(const char* method) {
    // A refused show is dropped, not postponed. With 0.5 s left the call only logs, and the caller
    // has to try again later.
    if (interstitialCD > 0) {
        Say("------------小米插屏CD中.....");
        return;
    }
    // The kind is derived from the Java method's name: "ShowPicAd" gives true and "ShowAd" gives
    // false. It decides which advert is reloaded on close, so renaming the Java method means
    // changing this text as well.
    bool pic = std::string_view(method) == "ShowPicAd";
    auto listener = InterstitialInteractionListener(pic);
    // The closure owns a copy of the name and a share of the listener, so it needs neither the
    // caller's pointer nor this object when it runs.
    std::string m = method;
    TMUtils::ActionRunRannable([m, listener] {
        engine::AndroidJavaClass(kInterstitial).CallStatic(m, TMUtils::GetActivity(), listener);
    });
}

void XiaomiSDKMgr::ShowInterstitial() {
    ShowInterstitialOf("ShowAd");
}
void XiaomiSDKMgr::ShowInterstitialPic() {
    ShowInterstitialOf("ShowPicAd");
}

// --- rewarded video -------------------------------------------------------------------------

std::shared_ptr<engine::AndroidJavaProxy> Xiaomi_Reward::LoadListener() {
    // The reward listeners are static functions without a component of their own, so they reach
    // the bridge through ins() and skip the reload or retry when there is none.
    auto l = Proxy("RewardVideoAd$RewardVideoLoadListener");
    l->On("onAdRequestSuccess", [](const engine::JavaArgs&) { Say("激励视频请求成功"); });
    l->On("onAdLoadSuccess", [](const engine::JavaArgs&) {
        Say("激励视频加载成功");
        // The front door reads this flag to tell whether a rewarded video can be offered; it stays
        // true until the advert is dismissed.
        isRewardReady = true;
    });
    l->On("onAdLoadFailed", [](const engine::JavaArgs& a) {
        Say("激励视频加载失败  " + ArgText(a, 0) + "   " + ArgText(a, 1));
        if (XiaomiSDKMgr* m = XiaomiSDKMgr::ins())
            m->DelayDo(
                ChannelBridge::kRetrySeconds,
                [] {
                    if (XiaomiSDKMgr* m = XiaomiSDKMgr::ins()) m->LoadReward();
                },
                ChannelBridge::Delay::Reward);
    });
    return l;
}

std::shared_ptr<engine::AndroidJavaProxy> Xiaomi_Reward::InteractionListener() {
    auto l = Proxy("RewardVideoAd$RewardVideoInteractionListener");
    l->On("onVideoComplete", [](const engine::JavaArgs&) {
        Say("激励视频播放完成");
        // Completion is only remembered here. The outcome is reported at dismissal, so a video
        // closed early is reported as not complete.
        isRewardComp = true;
    });
    l->On("onAdDismissed", [](const engine::JavaArgs&) {
        Say("激励视频消失");
        // Readiness is cleared before the reload, since a load that succeeded immediately would
        // otherwise have its true overwritten with false.
        isRewardReady = false;
        if (XiaomiSDKMgr* m = XiaomiSDKMgr::ins()) m->LoadReward();
        // The flag is copied and cleared before the report, so a video started in response begins
        // uncompleted and cannot inherit this result.
        bool complete = isRewardComp;
        isRewardComp = false;
        ChannelAds::ReportReward(complete);
    });
    for (auto [method, line] : {std::pair{"onAdPresent", "激励视频被曝光"},
                                {"onAdClick", "激励视频被点击"},
                                {"onAdFailed", "激励视频渲染失败"},
                                {"onVideoStart", "激励视频开始播放"},
                                {"onVideoPause", "激励视频暂停"},
                                {"onPicAdEnd", "激励视频图片类型广告播放完成"},
                                {"onReward", "激励视频奖励回调"}})
        l->On(method, [line = std::string(line)](const engine::JavaArgs&) { Say(line); });
    return l;
}

void XiaomiSDKMgr::LoadReward() {
    engine::AndroidJavaClass(kReward).CallStatic("LoadReward", rewardPosId, Xiaomi_Reward::LoadListener());
}

void XiaomiSDKMgr::ShowReward() {
    // A new interaction listener is made for each show, but it keeps no state: completion lives in
    // the static flag, which the dismissal resets.
    engine::AndroidJavaClass(kReward).CallStatic("ShowReward", TMUtils::GetActivity(),
                                                 Xiaomi_Reward::InteractionListener());
}

// --- banner -----------------------------------------------------------------------------------

void XiaomiSDKMgr::ShowBanner() {
    // A retry left over from an earlier failure is dropped, so it cannot request a second banner
    // after this one.
    CancelDelay(Delay::Banner);
    engine::Ref<XiaomiSDKMgr> self = this;
    // Load and render failures share this retry. It starts again from ShowBanner, because a banner
    // that failed to render needs a new request too.
    auto retry = [self] {
        if (XiaomiSDKMgr* m = self.Get())
            m->DelayDo(
                kRetrySeconds,
                [self] {
                    if (XiaomiSDKMgr* m = self.Get()) m->ShowBanner();
                },
                Delay::Banner);
    };
    // The interaction listener is built first because the load listener captures it and hands it
    // over once the banner has loaded.
    auto interaction = Proxy("BannerAd$BannerInteractionListener");
    interaction->On("onRenderFail", [retry](const engine::JavaArgs& a) {
        Say("Banner视频渲染失败  " + ArgText(a, 0) + "   " + ArgText(a, 1));
        retry();
    });
    interaction->On("onAdDismiss", [](const engine::JavaArgs&) {
        Say("Banner视频消失");
        TMADManager::BannerClose();
    });
    interaction->On("onAdShow", [](const engine::JavaArgs&) {});
    interaction->On("onAdClick", [](const engine::JavaArgs&) {});
    auto load = Proxy("BannerAd$BannerLoadListener");
    // A banner takes two steps: ReqAd requests it by placement id, and only after this success
    // does LoadAd put it into the activity with the interaction listener.
    load->On("onBannerAdLoadSuccess", [interaction](const engine::JavaArgs&) {
        Say("Banner视频加载成功");
        engine::AndroidJavaClass(kBanner).CallStatic("LoadAd", TMUtils::GetActivity(), interaction);
    });
    load->On("onAdLoadFailed", [retry](const engine::JavaArgs& a) {
        Say("Banner视频加载失败  " + ArgText(a, 0) + "   " + ArgText(a, 1));
        retry();
    });
    // The id is copied so that the closure does not depend on this component being alive when it
    // runs.
    std::string pos = bannerPosId;
    TMUtils::ActionRunRannable(
        [pos, load] { engine::AndroidJavaClass(kBanner).CallStatic("ReqAd", pos, load); });
}

void XiaomiSDKMgr::HideBanner() {
    // The waiting retry is cancelled before the view is hidden; otherwise it would call ShowBanner
    // later and bring the banner back.
    CancelDelay(Delay::Banner);
    TMUtils::ActionRunRannable([] { engine::AndroidJavaClass(kBanner).CallStatic("HideBannerView"); });
}

}  // namespace Crashline
