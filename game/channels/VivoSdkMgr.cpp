/*
 * Drives vivo adverts, account calls and the exit through static methods of Java glue classes and
 * methods of the Android activity, with proxy listeners carrying the results back. Awake reads the
 * ids and registers the show operations; Start waits for consent, then initialises, logs in and
 * loads. Interstitials and rewarded videos are loaded ahead of being shown and loaded again on
 * close, and a failed load is retried after kRetrySeconds. The advert listeners hold no pointer to
 * the component but look up Instance() when they are called. Reward readiness and completion are
 * static flags shared between the listeners and the front door.
 */
#include "game/channels/VivoSdkMgr.h"

#include "engine/android/AndroidJavaObject.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/sdk/ChannelSimulation.h"
#include "engine/serial/Reflect.h"
#include "game/ads/ChannelAds.h"
#include "game/ads/TMADManager.h"
#include "game/channels/ChannelDialogs.h"
#include "game/channels/ChannelText.h"
#include "game/services/AndroidADTool.h"
#include "game/services/SdkPosConfig.h"
#include "game/services/TMChannelManager.h"
#include "game/services/TMUtils.h"

namespace Crashline {
namespace {

constexpr const char* kPkg = "com.unity3d.player.";
engine::Ref<VivoSdkMgr> g_instance;
// The instance and both reward flags are statics that outlive the component, so the hook puts them
// back together; a leftover isRewardReady would offer an advert that was never loaded.
engine::ProcessStateHook g_reset([] {
    g_instance = nullptr;
    VivoSdkMgr::isRewardReady = false;
    VivoSdkMgr::isRewardComp = false;
});

std::string Cls(const char* n) {
    return std::string(kPkg) + n;
}
void Say(const std::string& line) {
    engine::Log::Info("channel", "{}", line);
}
std::shared_ptr<engine::AndroidJavaProxy> Proxy(const char* iface) {
    return std::make_shared<engine::AndroidJavaProxy>(iface);
}
constexpr const char* kMedia = "com.vivo.mobilead.unified.base.callback.MediaListener";

std::shared_ptr<engine::AndroidJavaProxy> MediaListener() {
    auto l = Proxy(kMedia);
    l->On("onVideoCompletion", [](const engine::JavaArgs&) { VivoSdkMgr::isRewardComp = true; });
    for (const char* m : {"onVideoStart", "onVideoPause", "onVideoPlay", "onVideoError", "onVideoCached"})
        l->On(m, [](const engine::JavaArgs&) {});
    return l;
}

}  // namespace

bool VivoSdkMgr::isRewardReady = false;
bool VivoSdkMgr::isRewardComp = false;

ENGINE_COMPONENT(VivoSdkMgr) {
    t.Field("AppID", &VivoSdkMgr::AppID)
        .Field("RewardID", &VivoSdkMgr::RewardID)
        .Method("Login", &VivoSdkMgr::Login)
        .Method("FillRealName", &VivoSdkMgr::FillRealName)
        .Method("JumpLunTan", &VivoSdkMgr::JumpLunTan)
        .Method("ExitGame", &VivoSdkMgr::ExitGame);
}

VivoSdkMgr* VivoSdkMgr::Instance() {
    return g_instance.Get();
}

void VivoSdkMgr::Awake() {
    UseInGameChannelDialogs();
    // The exit hook is a static that can outlive this object, so it captures a Ref and does
    // nothing once the component is gone.
    engine::Ref<VivoSdkMgr> self = this;
    // The back key reaches the channel's own exit.
    TMChannelManager::channelExit = [self] {
        if (VivoSdkMgr* m = self.Get()) m->ExitGame();
    };
    g_instance = this;
    GetGameObject()->SetName("VivoSdkMgr");
    engine::ChannelSimulation::Serve("Vivo");
    // The ids are read before anything can load, because the load methods pass these fields
    // straight to Java.
    AppID = TMIDConfig::GetData("AppID");
    SplashID = TMIDConfig::GetData("Splash");
    BannerID = TMIDConfig::GetData("Banner");
    InterVideoID = TMIDConfig::GetData("Interstitial_Video");
    InterImageID = TMIDConfig::GetData("Interstitial_Image");
    RewardID = TMIDConfig::GetData("Reward");
    // The picture interstitial comes before the video one in this argument list. Both callbacks
    // take no arguments, so swapping them would still compile and show the wrong kind.
    TakeFrontDoor([] { return isRewardReady; }, [this] { ShowReward(); }, [this] { ShowInterstitialPic(); },
                  [this] { ShowInterstitial(); }, [this] { ShowBanner(); }, [this] { HideBanner(); },
                  [this] { ShowSplash(); });
}

void VivoSdkMgr::Start() {
    // Nothing touches the vivo SDK before consent. The activity's Init comes first, then InitAD
    // with the app id, and only then the login and the advert loads that depend on them.
    WhenConsented([this] {
        engine::AndroidJavaObject activity = TMUtils::GetActivity();
        activity.Call("Init");
        activity.Call("InitAD", AppID);
        Login();
        LoadInterstitial();
        LoadInterstitialPic();
        LoadReward();
        // The second round runs whether or not the first loads succeeded. A retry already waiting
        // after a failed load is separate from it.
        DelayDo(kSecondLoadSeconds, [this] {
            Say("*************LoadADSecend");
            LoadInterstitial();
            LoadInterstitialPic();
            LoadReward();
        });
    });
}

void VivoSdkMgr::OnDestroy() {
    ChannelBridge::OnDestroy();
    // The pointer is cleared only if it still names this object; a newer component whose Awake
    // already took over stays registered.
    if (g_instance.Get() == this) g_instance = nullptr;
}

// --- rewarded video -------------------------------------------------------------------------

void VivoSdkMgr::LoadReward() {
    auto l = Proxy("com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener");
    // The counter belongs to this one listener and is shared through the closure, so each
    // LoadReward begins again at 1. The first close moves it to 2, and a repeated close finds 2
    // and returns without loading or reporting.
    auto closes = std::make_shared<int>(1);
    l->On("onAdReady", [](const engine::JavaArgs&) { isRewardReady = true; });
    l->On("onAdFailed", [](const engine::JavaArgs& a) {
        Say("vivo reward failed " + ArgText(a, 0) + " " + ArgText(a, 1));
        // The instance is looked up twice, once on failure and once when the delay ends, because
        // the component may be destroyed during the wait.
        if (VivoSdkMgr* m = Instance())
            m->DelayDo(
                kRetrySeconds,
                [] {
                    if (VivoSdkMgr* m = Instance()) m->LoadReward();
                },
                Delay::Reward);
    });
    l->On("onAdClose", [closes](const engine::JavaArgs&) {
        // The library may close twice; this listener acts on the first.
        Say("计数控制进入次数" + std::to_string(*closes));
        if (*closes != 1) return;
        *closes = 2;
        // Readiness drops before the new load is requested. In the other order, a load that became
        // ready at once would have its flag wiped and the advert would look unavailable.
        isRewardReady = false;
        if (VivoSdkMgr* m = Instance()) m->LoadReward();
        // The result is copied and the flag cleared before the report, so whatever the report sets
        // off starts with a clean flag and one completed video cannot count for the next.
        bool complete = isRewardComp;
        isRewardComp = false;
        ChannelAds::ReportReward(complete);
    });
    for (const char* m : {"onAdShow", "onAdClick", "onRewardVerify"})
        l->On(m, [](const engine::JavaArgs&) {});
    engine::AndroidJavaClass(Cls("RewardVideoClass"))
        .CallStatic("LoadRewardVideo", TMUtils::GetActivity(), RewardID, l, MediaListener());
}

void VivoSdkMgr::ShowReward() {
    engine::AndroidJavaClass(Cls("RewardVideoClass")).CallStatic("ShowRewardVideo", TMUtils::GetActivity());
}

// --- interstitials ------------------------------------------------------------------------

std::shared_ptr<engine::AndroidJavaProxy> VivoSdkMgr::InterListener(bool pic) {
    // One listener serves both interstitial kinds, and `pic` is fixed when it is built. A failure
    // or close therefore reloads the kind it belongs to, and each kind has its own delay slot, so
    // the two retries stay apart.
    auto l = Proxy("com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener");
    l->On("onAdFailed", [pic](const engine::JavaArgs& a) {
        Say("vivo interstitial failed " + ArgText(a, 0) + " " + ArgText(a, 1));
        if (VivoSdkMgr* m = Instance())
            m->DelayDo(
                kRetrySeconds,
                [pic] {
                    if (VivoSdkMgr* m = Instance()) pic ? m->LoadInterstitialPic() : m->LoadInterstitial();
                },
                pic ? Delay::InterstitialPic : Delay::Interstitial);
    });
    // A closed interstitial is followed by the next one of its own kind.
    l->On("onAdClose", [pic](const engine::JavaArgs&) {
        if (VivoSdkMgr* m = Instance()) pic ? m->LoadInterstitialPic() : m->LoadInterstitial();
    });
    for (const char* m : {"onAdReady", "onAdShow", "onAdClick"}) l->On(m, [](const engine::JavaArgs&) {});
    return l;
}

void VivoSdkMgr::LoadInterstitial() {
    engine::AndroidJavaClass(Cls("InterstitialVideoClass"))
        .CallStatic("LoadVideoAd", TMUtils::GetActivity(), InterVideoID, InterListener(false),
                    MediaListener());
}
void VivoSdkMgr::LoadInterstitialPic() {
    // The picture load takes no media listener, unlike the video load, since it has no playback to
    // follow.
    engine::AndroidJavaClass(Cls("InterstitialVideoClass"))
        .CallStatic("LoadImageAd", TMUtils::GetActivity(), InterImageID, InterListener(true));
}
void VivoSdkMgr::ShowInterstitial() {
    engine::AndroidJavaClass(Cls("InterstitialVideoClass")).CallStatic("ShowVideoAd", TMUtils::GetActivity());
}
void VivoSdkMgr::ShowInterstitialPic() {
    engine::AndroidJavaClass(Cls("InterstitialVideoClass")).CallStatic("ShowImageAd", TMUtils::GetActivity());
}

// --- banner and splash ----------------------------------------------------------------------

void VivoSdkMgr::ShowBanner() {
    // Showing a banner means loading a new one, and onAdReady puts it on screen. A retry still
    // waiting from an earlier failure is cancelled first, otherwise it would load another banner
    // later on.
    CancelDelay(Delay::Banner);
    auto l = Proxy("com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener");
    l->On("onAdReady", [](const engine::JavaArgs& a) {
        // The banner view arrives as the first argument. An empty list leaves nothing to add, and
        // the view must be added before ShowBanner can display it.
        if (a.empty()) return;
        AndroidADTool::AddBannerView(engine::AndroidJavaObject(a[0].AsObject()));
        AndroidADTool::ShowBanner();
    });
    l->On("onAdFailed", [](const engine::JavaArgs& a) {
        Say("vivo banner failed " + ArgText(a, 0) + " " + ArgText(a, 1));
        if (VivoSdkMgr* m = Instance())
            m->DelayDo(
                kRetrySeconds,
                [] {
                    // The retry goes through ShowBanner itself, so a further failure schedules the
                    // next attempt in the same slot.
                    if (VivoSdkMgr* m = Instance()) m->ShowBanner();
                },
                Delay::Banner);
    });
    l->On("onAdClose", [](const engine::JavaArgs&) { TMADManager::BannerClose(); });
    for (const char* m : {"onAdShow", "onAdClick"}) l->On(m, [](const engine::JavaArgs&) {});
    engine::AndroidJavaClass(Cls("BannerClass"))
        .CallStatic("LoadBannerAd", TMUtils::GetActivity(), BannerID, l);
}

void VivoSdkMgr::HideBanner() {
    // Without this, a retry waiting after a failed load would bring the banner back after the game
    // had hidden it.
    CancelDelay(Delay::Banner);
    AndroidADTool::HideBanner();
}

void VivoSdkMgr::ShowSplash() {
    auto l = Proxy("com.vivo.ad.splash.SplashAdListener");
    for (const char* m : {"onADPresent", "onADClicked", "onADDismissed", "onNoAD"})
        l->On(m, [](const engine::JavaArgs&) {});
    // Landscape and portrait have separate glue classes with the same ShowSplash call, so only the
    // class name depends on the orientation.
    const char* cls = TMUtils::IsLandScreen() ? "LandSplashActivity" : "SplashActivity";
    engine::AndroidJavaClass(Cls(cls)).CallStatic("ShowSplash", TMUtils::GetActivity(), SplashID, l);
}

// --- account and exit ---------------------------------------------------------------------

void VivoSdkMgr::Login() {
    // No callback is passed, so the outcome of the login does not come back to this class, and
    // Start goes on to the advert loads without waiting for it.
    TMUtils::GetActivity().Call("loginVivoAccount");
}
void VivoSdkMgr::FillRealName() {
    TMUtils::GetActivity().Call("fillRealName");
}
void VivoSdkMgr::JumpLunTan() {
    TMUtils::GetActivity().Call("jumpLunTan");
}

void VivoSdkMgr::ExitGame() {
    auto cb = Proxy("com.vivo.unionsdk.open.VivoExitCallback");
    // The game quits only when the exit dialog reports a confirmation; a cancel returns to the
    // game with nothing changed.
    cb->On("onExitConfirm", [](const engine::JavaArgs&) { engine::Application::Quit(); });
    cb->On("onExitCancel", [](const engine::JavaArgs&) {});
    TMUtils::GetActivity().Call("ExitGame", cb);
}

}  // namespace Crashline
