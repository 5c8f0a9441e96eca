/*
 * Connects one component to a Java advert SDK through listener proxies. Start reads the position
 * ids and waits for consent; InitSdk then starts the SDK, and its success callback makes the first
 * three loads. From there the callbacks drive the cycle: failures go through Failed and closes
 * lead to a new load, each with a new listener. The show methods drop the kind's queued actions,
 * then hand their work to TMUtils::ActionRunRannable. Callbacks and queued work can outlive the
 * component, so they hold an engine::Ref and look it up again before use.
 */
#include "game/ads/SDK_4399_Mgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"
#include "game/ads/TMADManager.h"
#include "game/services/AndroidADTool.h"
#include "game/services/ConsentGate.h"
#include "game/services/SdkPosConfig.h"
#include "game/services/TMUtils.h"

namespace Crashline {

ENGINE_COMPONENT(SDK_4399_Mgr) {}

SDK_4399_Mgr* SDK_4399_Mgr::ins = nullptr;
bool SDK_4399_Mgr::isComp = false;

namespace {
constexpr const char* kTag = "4399";
constexpr const char* kListeners = "com.mob4399.adunion.listener.";
engine::ProcessStateHook g_reset([] {
    SDK_4399_Mgr::ins = nullptr;
    SDK_4399_Mgr::isComp = false;
});

std::shared_ptr<engine::AndroidJavaProxy> Listener(const char* name) {
    return std::make_shared<engine::AndroidJavaProxy>(std::string(kListeners) + name);
}
// Gives an empty string when the callback has no arguments or the first is not a string, so
// failure handlers can log without checking.
std::string Message(const engine::JavaArgs& a) {
    return a.empty() ? std::string() : a[0].AsString().value_or("");
}
// Finds the activity's content view, the container to which the splash layout is added and from
// which closed banners are removed.
engine::AndroidJavaObject RootLayout() {
    return TMUtils::GetActivity().Call<engine::AndroidJavaObject>(
        "findViewById", engine::AndroidJavaClass("android.R$id").GetStatic<int>("content"));
}
}  // namespace

void SDK_4399_Mgr::Start() {
    // The ids are read before the consent callback is registered, because InitSdk and the loads it
    // leads to use them.
    appId = TMIDConfig::GetData("AppId");
    bannerId = TMIDConfig::GetData("Banner");
    splash = TMIDConfig::GetData("Splash");
    inter_pic = TMIDConfig::GetData("Inter_pic");
    inter_video = TMIDConfig::GetData("Inter_video");
    reward = TMIDConfig::GetData("Reward");
    ins = this;
    // The advert union starts only once consent is known, whatever the start.
    Crashline::ConsentGate::WhenOpen(this, [this] { InitSdk(); });
}

void SDK_4399_Mgr::InitSdk() {
    engine::Ref<SDK_4399_Mgr> self(this);
    initListener_ = Listener("OnAuInitListener");
    // Loading waits for this callback; the init call below only starts the process.
    initListener_->On("onSucceed", [self](const engine::JavaArgs&) {
        engine::Log::Info(kTag, "AdUnionSDK init succeed");
        if (SDK_4399_Mgr* m = self.Get()) {
            m->LoadInterstitial();
            m->LoadRewardVideo();
            m->LoadFullScreenVideo();
        }
    });
    initListener_->On("onFailed", [](const engine::JavaArgs& a) {
        engine::Log::Warning(kTag, "AdUnionSDK init failed: {}", Message(a));
    });
    engine::AndroidJavaClass("com.mob4399.adunion.AdUnionSDK")
        .CallStatic("init", TMUtils::GetActivity(), appId, false, initListener_);
}

void SDK_4399_Mgr::OnDestroy() {
    // A newer component may already have taken over ins, in which case it is left alone.
    if (ins == this) ins = nullptr;
}

// --- delayed actions -----------------------------------------------------------------------

void SDK_4399_Mgr::DelayDo(Kind kind, float seconds, std::function<void()> action) {
    // The routine's id is known only once StartCoroutine returns, too late to pass it to the
    // routine. The token, chosen beforehand, lets the routine find its own entry in pending_.
    uint64_t token = nextToken_++;
    engine::RoutineId id = StartCoroutine(Delay(this, kind, token, seconds, std::move(action)));
    pending_[kind].emplace_back(token, id);
}

engine::Routine SDK_4399_Mgr::Delay(engine::Ref<SDK_4399_Mgr> self, Kind kind, uint64_t token, float seconds,
                                    std::function<void()> action) {
    co_await engine::WaitForSeconds{seconds};
    SDK_4399_Mgr* m = self.Get();
    if (!m) co_return;
    // The entry goes before the action runs, because the action may cancel its own kind: a banner
    // retry calls ShowBanner, whose CancelPending would otherwise stop the very routine that is
    // running it.
    std::erase_if(m->pending_[kind], [token](const auto& p) { return p.first == token; });
    action();
}

int SDK_4399_Mgr::Pending(Kind kind) const {
    // Uses find because operator[] would insert and is not available in a const method; a kind
    // that was never queued counts as 0.
    auto it = pending_.find(kind);
    return it == pending_.end() ? 0 : static_cast<int>(it->second.size());
}

float SDK_4399_Mgr::Backoff(Kind kind) const {
    auto it = backoff_.find(kind);
    return it == backoff_.end() ? 0 : it->second;
}

void SDK_4399_Mgr::CancelPending(Kind kind) {
    for (const auto& [token, id] : pending_[kind]) StopCoroutine(id);
    pending_[kind].clear();
}

// Zero means no failure since the last success. Failures in a row wait 5, 10, 20, 40, 80 and then
// 120 seconds, since 160 is capped; Succeeded puts the value back to zero, so the next failure
// waits 5 again.
void SDK_4399_Mgr::Failed(Kind kind, std::function<void()> retry) {
    float& b = backoff_[kind];
    b = b == 0 ? kRetrySeconds : std::min(kMaxBackoff, b * 2);
    DelayDo(kind, b, std::move(retry));
}

// --- interstitial, rewarded video, full-screen video -------------------------------------

void SDK_4399_Mgr::LoadInterstitial() {
    // Each load builds a new listener and a new Java object and replaces the previous pair.
    // Creating the object is the whole request here; unlike the banner, no separate load call
    // follows.
    engine::Ref<SDK_4399_Mgr> self(this);
    interListener_ = Listener("OnAuInterstitialAdListener");
    interListener_->On("onInterstitialLoaded", [self](const engine::JavaArgs&) {
        if (SDK_4399_Mgr* m = self.Get()) m->Succeeded(Kind::Interstitial);
    });
    interListener_->On("onInterstitialLoadFailed", [self](const engine::JavaArgs& a) {
        engine::Log::Warning(kTag, "onInterstitialLoadFailed: {}", Message(a));
        // The retry can hold a bare pointer because Delay checks its own reference to the same
        // component immediately before running the action.
        if (SDK_4399_Mgr* m = self.Get()) m->Failed(Kind::Interstitial, [m] { m->LoadInterstitial(); });
    });
    interListener_->On("onInterstitialShow", [](const engine::JavaArgs&) {});
    interListener_->On("onInterstitialClicked", [](const engine::JavaArgs&) {});
    // A close is not a failure, so it waits the fixed delay and leaves the back-off value
    // untouched.
    interListener_->On("onInterstitialClosed", [self](const engine::JavaArgs&) {
        if (SDK_4399_Mgr* m = self.Get())
            m->DelayDo(Kind::Interstitial, kRetrySeconds, [m] { m->LoadInterstitial(); });
    });
    interstitial = engine::AndroidJavaObject("com.mob4399.adunion.AdUnionInterstitial",
                                             TMUtils::GetActivity(), inter_pic, interListener_);
}

void SDK_4399_Mgr::LoadRewardVideo() {
    engine::Ref<SDK_4399_Mgr> self(this);
    rewardListener_ = Listener("OnAuRewardVideoAdListener");
    rewardListener_->On("onVideoAdLoaded", [self](const engine::JavaArgs&) {
        if (SDK_4399_Mgr* m = self.Get()) m->Succeeded(Kind::RewardVideo);
    });
    rewardListener_->On("onVideoAdFailed", [self](const engine::JavaArgs& a) {
        engine::Log::Warning(kTag, "-onVideoAdFailed-：{}", Message(a));
        if (SDK_4399_Mgr* m = self.Get()) m->Failed(Kind::RewardVideo, [m] { m->LoadRewardVideo(); });
    });
    rewardListener_->On("onVideoAdShow", [](const engine::JavaArgs&) {});
    rewardListener_->On("onVideoAdClicked", [](const engine::JavaArgs&) {});
    // Completion and close arrive as separate callbacks, so the result is kept in isComp until the
    // close reports it.
    rewardListener_->On("onVideoAdComplete", [](const engine::JavaArgs&) { isComp = true; });
    rewardListener_->On("onVideoAdClosed", [self](const engine::JavaArgs&) {
        engine::Log::Info(kTag, "-onVideoAdClosed-");
        // The next video is requested at once, without the delay that the interstitial and
        // full-screen kinds use after a close.
        if (SDK_4399_Mgr* m = self.Get()) m->LoadRewardVideo();
        // A close with no completion before it counts as unfinished. The flag is cleared after the
        // report; left set, it would make the next video count as watched even if it was closed
        // early.
        if (isComp)
            TMADManager::RewardComplete();
        else
            TMADManager::RewardUnFinishClose();
        isComp = false;
    });
    rewardVideo = engine::AndroidJavaObject("com.mob4399.adunion.AdUnionRewardVideo", TMUtils::GetActivity(),
                                            reward, rewardListener_);
}

void SDK_4399_Mgr::LoadFullScreenVideo() {
    engine::Ref<SDK_4399_Mgr> self(this);
    fullListener_ = Listener("OnAuFullScreenVideoAdListener");
    fullListener_->On("onVideoAdLoaded", [self](const engine::JavaArgs&) {
        if (SDK_4399_Mgr* m = self.Get()) m->Succeeded(Kind::FullScreenVideo);
    });
    fullListener_->On("onVideoAdFailed", [self](const engine::JavaArgs& a) {
        engine::Log::Warning(kTag, "full-screen video failed: {}", Message(a));
        if (SDK_4399_Mgr* m = self.Get()) m->Failed(Kind::FullScreenVideo, [m] { m->LoadFullScreenVideo(); });
    });
    // These events need no action, but each still gets an empty handler.
    for (const char* quiet : {"onVideoAdShow", "onVideoAdClicked", "onVideoAdComplete", "onVideoAdSkipped"})
        fullListener_->On(quiet, [](const engine::JavaArgs&) {});
    fullListener_->On("onVideoAdClosed", [self](const engine::JavaArgs&) {
        if (SDK_4399_Mgr* m = self.Get())
            m->DelayDo(Kind::FullScreenVideo, kRetrySeconds, [m] { m->LoadFullScreenVideo(); });
    });
    fullScreenVideo =
        engine::AndroidJavaObject("com.mob4399.adunion.AdUnionFullScreenVideo", TMUtils::GetActivity(),
                                  inter_video, kHorizontal, fullListener_);
}

void SDK_4399_Mgr::ShowInterstitial() {
    // A queued reload would replace the interstitial object that is about to be shown, so it is
    // cancelled first.
    CancelPending(Kind::Interstitial);
    engine::Ref<SDK_4399_Mgr> self(this);
    TMUtils::ActionRunRannable([self] {
        // The object is null until the first load has created it, for example when a show comes
        // before the SDK has finished starting.
        if (SDK_4399_Mgr* m = self.Get(); m && !m->interstitial.IsNull()) m->interstitial.Call("show");
    });
}

void SDK_4399_Mgr::ShowFullScreenVideo() {
    CancelPending(Kind::FullScreenVideo);
    engine::Ref<SDK_4399_Mgr> self(this);
    TMUtils::ActionRunRannable([self] {
        SDK_4399_Mgr* m = self.Get();
        // An object exists from the moment a load begins, so a non-null check alone does not mean
        // there is a video to play; isReady is asked as well.
        if (m && !m->fullScreenVideo.IsNull() && m->fullScreenVideo.Call<bool>("isReady"))
            m->fullScreenVideo.Call("show");
    });
}

void SDK_4399_Mgr::ShowRewardVideo() {
    // Cancels a queued retry only. A load already under way continues, and if its video is not
    // ready the request below does nothing.
    CancelPending(Kind::RewardVideo);
    engine::Ref<SDK_4399_Mgr> self(this);
    TMUtils::ActionRunRannable([self] {
        SDK_4399_Mgr* m = self.Get();
        if (m && !m->rewardVideo.IsNull() && m->rewardVideo.Call<bool>("isReady"))
            m->rewardVideo.Call("show");
    });
}

// --- banner and splash -----------------------------------------------------------------------

void SDK_4399_Mgr::ShowBanner() {
    // A direct call replaces a waiting retry, so one failure does not lead to two banner requests.
    CancelPending(Kind::Banner);
    engine::Ref<SDK_4399_Mgr> self(this);
    TMUtils::ActionRunRannable([self] {
        SDK_4399_Mgr* m = self.Get();
        if (!m) return;
        m->root_ = RootLayout();
        auto l = Listener("OnAuBannerAdListener");
        engine::AndroidJavaObject root = m->root_;
        // Shared by the loaded and closed handlers: the first fills it in, the second removes that
        // view. It stays null if no banner loaded, and the close then skips the removal.
        auto view = std::make_shared<engine::AndroidJavaObject>();
        l->On("onBannerLoaded", [self, view](const engine::JavaArgs& a) {
            engine::Log::Info(kTag, "Banner loaded");
            *view = engine::AndroidJavaObject(a.empty() ? nullptr : a[0].AsObject());
            if (SDK_4399_Mgr* mm = self.Get()) mm->Succeeded(Kind::Banner);
            AndroidADTool::AddBannerView(*view);
            AndroidADTool::ShowBanner();
        });
        l->On("onBannerFailed", [self](const engine::JavaArgs& a) {
            engine::Log::Warning(kTag, "Banner onBannerLoadFailed:{}", Message(a));
            // The retry repeats the whole show, with a new listener and a new banner object.
            if (SDK_4399_Mgr* mm = self.Get()) mm->Failed(Kind::Banner, [mm] { mm->ShowBanner(); });
        });
        l->On("onBannerClicked", [](const engine::JavaArgs&) {});
        l->On("onBannerClosed", [root, view](const engine::JavaArgs&) {
            if (!root.IsNull() && !view->IsNull()) root.Call("removeView", *view);
            AndroidADTool::HideBanner();
            engine::Log::Info(kTag, "close Banner");
            // Counts the close and starts the cool-down that TMADManager::ShowBanner checks.
            TMADManager::BannerClose();
        });
        m->bannerListener_ = l;
        m->banner = engine::AndroidJavaObject("com.mob4399.adunion.AdUnionBanner", TMUtils::GetActivity(),
                                              m->bannerId, l);
        if (!m->banner.IsNull()) m->banner.Call("loadAd");
    });
}

void SDK_4399_Mgr::HideBanner() {
    // Without this, a retry left over from a failed load would bring the banner back after it was
    // hidden.
    CancelPending(Kind::Banner);
    AndroidADTool::HideBanner();
}

void SDK_4399_Mgr::ShowSplash() {
    CancelPending(Kind::Splash);
    engine::Ref<SDK_4399_Mgr> self(this);
    TMUtils::ActionRunRannable([self] {
        SDK_4399_Mgr* m = self.Get();
        if (!m) return;
        engine::AndroidJavaObject activity = TMUtils::GetActivity();
        m->root_ = RootLayout();
        m->splashLayout_ = engine::AndroidJavaObject("android.widget.FrameLayout", activity);
        // The empty layout is attached before the load because the SDK call below receives it as
        // the splash's container.
        if (!m->root_.IsNull()) m->root_.Call("addView", m->splashLayout_);
        auto l = Listener("OnAuSplashAdListener");
        engine::AndroidJavaObject root = m->root_, layout = m->splashLayout_;
        // Shared by failure and dismissal, so the layout is taken down in both cases. It captures
        // this show's root and layout by value, so a later splash that overwrites the members does
        // not change which layout is removed.
        auto done = [root, layout](const engine::JavaArgs&) {
            if (!root.IsNull()) root.Call("removeView", layout);
        };
        l->On("onSplashLoadFailed", [done](const engine::JavaArgs& a) {
            engine::Log::Warning(kTag, "splash failed: {}", Message(a));
            done(a);
        });
        l->On("onSplashDismissed", done);
        l->On("onSplashExposure", [](const engine::JavaArgs&) {});
        l->On("onSplashClicked", [](const engine::JavaArgs&) {});
        m->splashListener_ = l;
        engine::AndroidJavaObject("com.mob4399.adunion.AdUnionSplash")
            .Call("loadSplashAd", activity, m->splashLayout_, m->splash, l);
        engine::Log::Info(kTag, "splash load posId = {}", m->splash);
    });
}

}  // namespace Crashline
