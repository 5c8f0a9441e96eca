/*
 * Drives the channel's interstitials, rewarded video, banner and splash through Java objects and
 * listener proxies. Awake reads the ids and takes the front door, consent leads to Init, and a
 * successful init creates the adverts and schedules their first loads. From then on listener
 * callbacks set the ready flags, and the show methods read them to choose between showing and
 * loading. Callbacks reach the bridge through its global handle, so one that arrives after the
 * bridge is destroyed changes nothing in it. Rewards are settled when the video closes, not when
 * the SDK grants them.
 */
#include "game/channels/OppoADSDKManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/sdk/ChannelSimulation.h"
#include "engine/serial/Reflect.h"
#include "game/ads/ChannelAds.h"
#include "game/ads/TMADManager.h"
#include "game/channels/ChannelText.h"
#include "game/services/AndroidADTool.h"
#include "game/services/SdkPosConfig.h"
#include "game/services/TMUtils.h"

namespace Crashline {
namespace {

constexpr const char* kApi = "com.heytap.msp.mobad.api.";
engine::Ref<OppoADSDKManager> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });

void Say(const std::string& line) {
    engine::Log::Info("channel", "oppo_{}", line);
}
std::string Api(const char* n) {
    return std::string(kApi) + n;
}

// Runs f on the living bridge and does nothing when there is none. Listeners use it because the
// Java side can outlast the component.
template <class F>
void WithMgr(F&& f) {
    if (OppoADSDKManager* m = OppoADSDKManager::Instance()) f(*m);
}

}  // namespace

ENGINE_COMPONENT(OppoADSDKManager) {
    t.Field("AppID", &OppoADSDKManager::AppID).Field("RewardVideoID", &OppoADSDKManager::RewardVideoID);
}

OppoADSDKManager* OppoADSDKManager::Instance() {
    return g_instance.Get();
}

void OppoADSDKManager::Awake() {
    g_instance = this;
    engine::ChannelSimulation::Serve("Oppo");
    AppID = TMIDConfig::GetData("AppID");
    SplashID = TMIDConfig::GetData("SplashID");
    SplashLandID = TMIDConfig::GetData("SplashLandID");
    BannerID = TMIDConfig::GetData("BannerID");
    InterstitialVideoID = TMIDConfig::GetData("InterstitialVideoID");
    InterstitialID = TMIDConfig::GetData("InterstitialID");
    RewardVideoID = TMIDConfig::GetData("RewardVideoID");
    TakeFrontDoor([this] { return rewardReady; }, [this] { ShowReward(); }, [this] { ShowInterstitial(); },
                  [this] { ShowInterstitialVideo(); }, [this] { ShowBanner(); }, [this] { HideBanner(); },
                  [this] { ShowSplash(); });
    // Comes last because the callback may run at once when consent is already known, and Init and
    // CreateAds need the ids read above.
    WhenConsented([this] { Init(); });
}

void OppoADSDKManager::OnDestroy() {
    ChannelBridge::OnDestroy();
    // Cleared only while it still points here, so a bridge that has since taken over keeps its
    // handle.
    if (g_instance.Get() == this) g_instance = nullptr;
}

void OppoADSDKManager::Init() {
    engine::AndroidJavaObject builder(Api("InitParams$Builder"));
    engine::AndroidJavaObject params =
        builder.Call<engine::AndroidJavaObject>("setDebug", false).Call<engine::AndroidJavaObject>("build");
    auto listener = std::make_shared<engine::AndroidJavaProxy>(Api("listener.IInitListener"));
    listener->On("onSuccess", [](const engine::JavaArgs&) {
        engine::Log::Info("channel", "#############InitSuccess");
        // The adverts are made only after the SDK reports success. Until then their handles are
        // null and the show methods return early, and ShowSplash is held back by initialised.
        WithMgr([](OppoADSDKManager& m) {
            m.initialised = true;
            m.CreateAds();
        });
    });
    listener->On("onFailed", [](const engine::JavaArgs& a) { Say("init_onFailed " + ArgText(a, 0)); });
    engine::AndroidJavaClass(Api("MobAdManager"))
        .CallStatic<engine::AndroidJavaObject>("getInstance")
        .Call("init", TMUtils::GetActivity(), AppID, params, listener);
}

// Schedules the first load one second ahead on real time, so a paused game clock does not hold it
// up. The delay has the kind Other, so cancelling a banner or reward delay leaves it alone.
void OppoADSDKManager::Load(engine::AndroidJavaObject& ad) {
    engine::AndroidJavaObject copy = ad;
    DelayDoRealtime(1, [copy] { copy.Call("loadAd"); });
}

void OppoADSDKManager::CreateAds() {
    // Each advert holds its listener, so a listener reaches its advert through the bridge's
    // handle, never by holding it: the two holding each other would never be freed.
    using Ad = engine::AndroidJavaObject OppoADSDKManager::*;
    auto reload = [](Ad ad) { WithMgr([ad](OppoADSDKManager& m) { (m.*ad).Call("loadAd"); }); };
    // Waits kRetrySeconds (5) of real time before loading again. The kind is passed on so that
    // CancelDelay can drop this advert's retry and no other kind's.
    auto retry = [](Ad ad, Delay kind) {
        WithMgr([ad, kind](OppoADSDKManager& m) {
            engine::AndroidJavaObject copy = m.*ad;  // the delay belongs to the bridge, not the advert
            m.DelayDoRealtime(
                kRetrySeconds, [copy] { copy.Call("loadAd"); }, kind);
        });
    };
    engine::AndroidJavaObject activity = TMUtils::GetActivity();

    // Video interstitial.
    auto iv = std::make_shared<engine::AndroidJavaProxy>(Api("listener.IInterstitialVideoAdListener"));
    // The listener goes in before its handlers are set. That works because loading is requested
    // only by the Load call at the end of the block, and each advert below keeps this order.
    interstitialVideoAd_ =
        engine::AndroidJavaObject(Api("ad.InterstitialVideoAd"), activity, InterstitialVideoID, iv);
    iv->On("onAdReady", [](const engine::JavaArgs&) {
        Say("interstitialVideoAD_onAdReady");
        WithMgr([](OppoADSDKManager& m) {
            m.interstitialVideoReady = true;
            // exchange reads the wish and clears it in one step, so an early request shows one
            // advert. For example, a request while not ready sets the wish and loads; this
            // callback then sets ready, clears the wish and shows, and the next onAdReady only
            // sets ready.
            if (std::exchange(m.showInterstitialVideoWhenReady_, false)) m.ShowInterstitialVideo();
        });
    });
    iv->On("onAdFailed", [retry](const engine::JavaArgs& a) {
        Say("interstitialVideoAD_onAdFailed " + ArgText(a, 0) + " " + ArgText(a, 1));
        retry(&OppoADSDKManager::interstitialVideoAd_, Delay::Interstitial);
    });
    iv->On("onAdClose", [reload](const engine::JavaArgs&) {
        Say("interstitialVideoAD_onAdClose");
        // Closing one advert loads the next, which keeps one in stock for the following request.
        reload(&OppoADSDKManager::interstitialVideoAd_);
    });
    for (const char* m : {"onAdShow", "onAdClick", "onVideoPlayComplete"})
        iv->On(m, [](const engine::JavaArgs&) {});
    Load(interstitialVideoAd_);

    // Image interstitial.
    auto ii = std::make_shared<engine::AndroidJavaProxy>(Api("listener.IInterstitialAdListener"));
    interstitialAd_ = engine::AndroidJavaObject(Api("ad.InterstitialAd"), activity, InterstitialID);
    // This advert type takes its listener through a setter, not through the constructor as the
    // video types do.
    interstitialAd_.Call("setAdListener", ii);
    ii->On("onAdReady", [](const engine::JavaArgs&) {
        Say("interstitialAD_onAdReady");
        WithMgr([](OppoADSDKManager& m) {
            m.interstitialReady = true;
            if (std::exchange(m.showInterstitialWhenReady_, false)) m.ShowInterstitial();
        });
    });
    ii->On("onAdFailed", [retry](const engine::JavaArgs& a) {
        Say("interstitialAD_onAdFailed " + ArgText(a, 0) + " " + ArgText(a, 1));
        // A kind of its own, so the image retry and the video retry can be cancelled separately.
        retry(&OppoADSDKManager::interstitialAd_, Delay::InterstitialPic);
    });
    ii->On("onAdClose", [reload](const engine::JavaArgs&) {
        Say("interstitialAD_onAdClose");
        reload(&OppoADSDKManager::interstitialAd_);
    });
    for (const char* m : {"onAdShow", "onAdClick"}) ii->On(m, [](const engine::JavaArgs&) {});
    Load(interstitialAd_);

    // Rewarded video.
    auto rv = std::make_shared<engine::AndroidJavaProxy>(Api("listener.IRewardVideoAdListener"));
    rewardAd_ = engine::AndroidJavaObject(Api("ad.RewardVideoAd"), activity, RewardVideoID, rv);
    rv->On("onAdSuccess", [](const engine::JavaArgs&) {
        Say("rewardAD_onAdSuccess");
        WithMgr([](OppoADSDKManager& m) { m.rewardReady = true; });
    });
    rv->On("onAdFail", [retry](const engine::JavaArgs& a) {
        Say("rewardAD_onAdFail " + ArgText(a, 0) + " " + ArgText(a, 1));
        retry(&OppoADSDKManager::rewardAd_, Delay::Reward);
    });
    rv->On("onReward", [](const engine::JavaArgs&) {
        Say("rewardAD_onReward");
        // Only notes that the reward was earned. The report waits for onVideoPlayClose, so the
        // game is told once the video has closed.
        WithMgr([](OppoADSDKManager& m) { m.rewardMark = true; });
    });
    rv->On("onVideoPlayClose", [reload](const engine::JavaArgs& a) {
        Say("rewardAD_onVideoPlayClose currentPosition:" + ArgText(a, 0));
        // One outcome per video, and the mark goes with it so the next early close pays nothing.
        bool complete = false;
        // The mark is taken and both flags are cleared before the report. With onReward and then a
        // close, complete is true; a following video closed early finds the mark false and reports
        // false. As rewardReady is already false, a new request made during the report loads a
        // video instead of showing the used one.
        WithMgr([&complete](OppoADSDKManager& m) {
            complete = m.rewardMark;
            m.rewardMark = false;
            m.rewardReady = false;
        });
        reload(&OppoADSDKManager::rewardAd_);
        ChannelAds::ReportReward(complete);
    });
    rv->On("onLandingPageClose",
           [](const engine::JavaArgs&) { WithMgr([](OppoADSDKManager& m) { m.rewardMark = false; }); });
    for (const char* m :
         {"onAdClick", "onVideoPlayStart", "onVideoPlayComplete", "onVideoPlayError", "onLandingPageOpen"})
        rv->On(m, [](const engine::JavaArgs&) {});
    Load(rewardAd_);

    // Banner: its view waits, hidden, in the publisher's banner container.
    auto bl = std::make_shared<engine::AndroidJavaProxy>(Api("listener.IBannerAdListener"));
    bannerAd_ = engine::AndroidJavaObject(Api("ad.BannerAd"), activity, BannerID);
    bannerAd_.Call("setAdListener", bl);
    bl->On("onAdReady", [](const engine::JavaArgs&) {
        Say("bannerAD_onAdReady");
        WithMgr([](OppoADSDKManager& m) {
            // The SDK may report ready again after a refresh or reload; the view must be added to
            // the container only once.
            if (m.bannerReady) return;
            m.bannerReady = true;
            AndroidADTool::AddBannerView(m.bannerAd_.Call<engine::AndroidJavaObject>("getAdView"));
            // Applies the latest wish: ShowBanner and HideBanner may both have been called before
            // the view existed, and bannerVisible holds the last of them.
            m.bannerVisible ? AndroidADTool::ShowBanner() : AndroidADTool::HideBanner();
        });
    });
    bl->On("onAdFailed", [](const engine::JavaArgs& a) {
        Say("bannerAD_onAdFailed " + ArgText(a, 0) + " " + ArgText(a, 1));
    });
    bl->On("onAdClose", [](const engine::JavaArgs&) { TMADManager::BannerClose(); });
    for (const char* m : {"onAdShow", "onAdClick"}) bl->On(m, [](const engine::JavaArgs&) {});
    Load(bannerAd_);
}

void OppoADSDKManager::ShowInterstitialVideo() {
    // Null until CreateAds has run, so a request before the SDK is up is dropped and not
    // remembered.
    if (interstitialVideoAd_.IsNull()) return;
    if (!interstitialVideoReady) {
        // Remembered for onAdReady, which shows the advert as soon as this load succeeds.
        showInterstitialVideoWhenReady_ = true;
        interstitialVideoAd_.Call("loadAd");
        return;
    }
    // One load serves one show. Ready goes false here and returns with the next onAdReady,
    // normally after the reload on close.
    interstitialVideoReady = false;
    interstitialVideoAd_.Call("showAd");
}

void OppoADSDKManager::ShowInterstitial() {
    if (interstitialAd_.IsNull()) return;
    if (!interstitialReady) {
        // Same scheme as the video, with a wish flag of its own, so a waiting image request is not
        // met by a video.
        showInterstitialWhenReady_ = true;
        interstitialAd_.Call("loadAd");
        return;
    }
    interstitialReady = false;
    interstitialAd_.Call("showAd");
}

// Alternates the two kinds: starting with nextIsVideo true, three calls ask for video, image,
// video. The turn passes even when the advert was not ready and the show was put off.
void OppoADSDKManager::ShowInterstitialADOneByOne() {
    nextIsVideo ? ShowInterstitialVideo() : ShowInterstitial();
    nextIsVideo = !nextIsVideo;
}

void OppoADSDKManager::ShowReward() {
    if (rewardAd_.IsNull()) return;
    // Unlike the interstitials, an early request only starts a load and leaves no wish behind, so
    // the video does not open by itself later; the player has to ask again.
    if (!rewardReady) {
        rewardAd_.Call("loadAd");
        return;
    }
    // rewardReady stays true while the video plays and is cleared in onVideoPlayClose.
    rewardAd_.Call("showAd");
}

void OppoADSDKManager::ShowBanner() {
    // Recorded even when no view exists yet, because onAdReady reads it to decide whether the new
    // view is shown.
    bannerVisible = true;
    if (bannerReady) AndroidADTool::ShowBanner();
}

void OppoADSDKManager::HideBanner() {
    // Cleared first, so a banner that becomes ready after this call stays hidden.
    bannerVisible = false;
    AndroidADTool::HideBanner();
}

void OppoADSDKManager::ShowSplash() {
    if (!initialised) return;
    auto l = std::make_shared<engine::AndroidJavaProxy>(Api("listener.ISplashAdListener"));
    for (const char* m : {"onAdShow", "onAdClick", "onAdDismissed", "onAdFailed"})
        l->On(m, [](const engine::JavaArgs&) {});
    // The orientation picks the class and the id together; a landscape id belongs with the
    // landscape class.
    bool land = TMUtils::IsLandScreen();
    // Constructing the object is the whole request: no load or show call follows, and the handle
    // is not kept.
    engine::AndroidJavaObject splash(Api(land ? "ad.LandSplashAd" : "ad.SplashAd"), TMUtils::GetActivity(),
                                     land ? SplashLandID : SplashID, l);
    (void)splash;
}

}  // namespace Crashline
