/*
 * Maps the advert package's calls onto the App's AdSimulation. A load goes through LoadThen, which
 * reports an error or wraps the returned advert id in an object for the game; showing that object
 * copies its listener's callbacks into an AdShowListener and passes it on with the same id.
 * Splashes take one more step, because the Java side starts their show through a linked Java
 * object. Initialisation state and the express manager live in one per-App service, and loads do
 * not check that Init has succeeded.
 */
#include "engine/sdk/PangleSdk.h"

#include "engine/android/AndroidSimulation.h"
#include "engine/core/Log.h"

namespace engine::pangle {
namespace {

// The package's per-App state.
struct PangleState : Service {
    explicit PangleState(App&) {}
    bool initialised = false;
    // The scripted failure for the next Init; empty means that Init succeeds.
    std::string initFailure;
    ExpressAdManager expressManager;
};

PangleState& State() {
    return App::Current().Get<PangleState>();
}
AdSimulation& Net() {
    return AdSimulation::Current();
}

// The splash's Java side: SplashAdManager.showSplashAd calls "show" on it.
struct SplashNative {
    std::weak_ptr<SplashAd> ad;
};

SimulatedClassRegistration splashClass(kSplashAdClass, [](SimulatedClass& c) {
    c.Method("show", [](JavaCall& call) {
        auto native = std::static_pointer_cast<SplashNative>(call.self->native);
        if (auto ad = native ? native->ad.lock() : nullptr) ad->ShowIn();
        return JavaValue{};
    });
});

}  // namespace

// The flag is set before the network is told, so repeated calls do nothing and the show methods
// refuse the advert from then on.
void LoadedAd::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // At the App's end the network may already be gone: nothing left to dispose then.
    App* app = App::TryCurrent();
    if (AdSimulation* sim = app ? app->Find<AdSimulation>() : nullptr) sim->Dispose(kNetwork, format_, id_);
}

void RewardVideoAd::ShowRewardVideoAd() {
    if (disposed_) {
        Log::Warning("ads", "Pangle: show of a disposed rewarded video");
        return;
    }
    // Callbacks are copied at the moment of the show, so a listener set afterwards does not affect
    // a show already started.
    const RewardInteractionListener& l = listener_;
    AdShowListener s;
    s.onShow = l.onAdShow;
    s.onClick = l.onAdVideoBarClick;
    s.onVideoComplete = l.onVideoComplete;
    s.onSkip = l.onSkippedVideo;
    s.onClose = l.onAdClose;
    // The network reports just a yes or no, so the amount and name are filled in here: true
    // becomes (true, 1, "coins") and false becomes (false, 0, "coins"). The wrapper is made only
    // for a set callback, since calling an empty std::function throws.
    if (l.onRewardVerify) s.onRewardVerify = [fn = l.onRewardVerify](bool v) { fn(v, v ? 1 : 0, "coins"); };
    // The listener's error callback takes no arguments, so the network's message is dropped.
    if (l.onVideoError) s.onShowFailed = [fn = l.onVideoError](const std::string&) { fn(); };
    Net().Show(kNetwork, AdFormat::Reward, placement_, id_, std::move(s));
}

void FullScreenVideoAd::ShowFullScreenVideoAd() {
    if (disposed_) return;
    const FullScreenInteractionListener& l = listener_;
    AdShowListener s;
    s.onShow = l.onAdShow;
    s.onClick = l.onAdVideoBarClick;
    s.onVideoComplete = l.onVideoComplete;
    s.onSkip = l.onSkippedVideo;
    s.onClose = l.onAdClose;
    if (l.onVideoError) s.onShowFailed = [fn = l.onVideoError](const std::string&) { fn(); };
    Net().Show(kNetwork, AdFormat::FullScreenVideo, placement_, id_, std::move(s));
}

SplashAd::SplashAd(AdFormat format, uint64_t id, std::string placement)
    : LoadedAd(format, id, std::move(placement)) {
    // Only the Java object is made here. Its link back needs a shared pointer to this advert,
    // which does not exist during construction, so LoadSplashAd adds it.
    java_ = AndroidSimulation::Current().MakeObject(kSplashAdClass);
}

void SplashAd::ShowIn() {
    if (disposed_) return;
    const SplashInteractionListener& l = listener_;
    AdShowListener s;
    int type = GetInteractionType();
    // The splash callbacks expect the interaction type, which the network does not supply, so it
    // is read once and bound in; at present it is 3.
    if (l.onAdShow) s.onShow = [fn = l.onAdShow, type] { fn(type); };
    if (l.onAdClicked) s.onClick = [fn = l.onAdClicked, type] { fn(type); };
    s.onSkip = l.onAdSkip;
    s.onVideoComplete = l.onAdTimeOver;
    Net().Show(kNetwork, AdFormat::Splash, placement_, id_, std::move(s));
}

namespace {

// Every load of the package answers alike: its listener's onError with the network's code,
// or `made` with the advert's id once it arrived.
template <class Made>
void LoadThen(AdFormat format, const AdSlot& slot, std::function<void(int, const std::string&)> onError,
              Made made) {
    // The placement is copied because the answer comes later, when the caller's slot may no longer
    // exist; the advert needs it again for its show.
    std::string placement = slot.placementId;
    Net().Load(kNetwork, format, slot,
               [onError = std::move(onError), made, placement](const AdLoadResult& r) {
                   if (!r.ok) {
                       if (onError) onError(r.code, r.message);
                       return;
                   }
                   made(r.ad, placement);
               });
}

}  // namespace

void AdNative::LoadRewardVideoAd(const AdSlot& slot, RewardLoadListener listener) {
    LoadThen(AdFormat::Reward, slot, listener.onError, [listener](uint64_t ad, const std::string& placement) {
        if (listener.onRewardVideoAdLoad)
            listener.onRewardVideoAdLoad(std::make_shared<RewardVideoAd>(AdFormat::Reward, ad, placement));
        // The cached callback follows the load callback at once within the same answer, so the
        // game already has the advert when it is told the video is ready.
        if (listener.onRewardVideoCached) listener.onRewardVideoCached();
    });
}

void AdNative::LoadFullScreenVideoAd(const AdSlot& slot, FullScreenLoadListener listener) {
    LoadThen(AdFormat::FullScreenVideo, slot, listener.onError,
             [listener](uint64_t ad, const std::string& placement) {
                 if (listener.onFullScreenVideoAdLoad)
                     listener.onFullScreenVideoAdLoad(
                         std::make_shared<FullScreenVideoAd>(AdFormat::FullScreenVideo, ad, placement));
                 if (listener.onFullScreenVideoCached) listener.onFullScreenVideoCached();
             });
}

void AdNative::LoadNativeExpressAd(AdFormat format, const AdSlot& slot, ExpressLoadListener listener) {
    LoadThen(format, slot, listener.onError, [listener, format](uint64_t ad, const std::string& placement) {
        if (listener.onNativeExpressAdLoad)
            listener.onNativeExpressAdLoad({std::make_shared<ExpressAd>(format, ad, placement)});
    });
}

void AdNative::LoadSplashAd(const AdSlot& slot, SplashLoadListener listener, int timeoutMs) {
    LoadThen(AdFormat::Splash, slot, listener.onError, [listener](uint64_t id, const std::string& placement) {
        auto ad = std::make_shared<SplashAd>(AdFormat::Splash, id, placement);
        auto native = std::make_shared<SplashNative>();
        native->ad = ad;
        // The link is made before the callback below, so the game can hand the Java object over
        // for showing from inside onSplashAdLoad.
        ad->JavaObject()->native = native;
        if (listener.onSplashAdLoad) listener.onSplashAdLoad(ad);
    });
    (void)timeoutMs;  // the simulated network answers (or stays silent) on its own schedule
}

void ExpressAdManager::ShowExpressBannerAd(const JavaValue&, const std::shared_ptr<ExpressAd>& ad,
                                           ExpressInteractionListener listener, DislikeListener dislike) {
    if (!ad || ad->Disposed()) return;
    ad->listener_ = listener;
    ad->dislike_ = std::move(dislike);
    // Marks that a show was requested; it is set before the network answers and is not reset on
    // close or disposal.
    ad->shown_ = true;
    AdShowListener s;
    s.onShow = listener.onAdShow;
    s.onClick = listener.onAdClicked;
    s.onClose = listener.onAdDismiss;
    // The render callback is posted rather than called, so it does not run inside this method. The
    // banner reports a fixed size of 320 by 50.
    if (listener.onRenderSuccess) Net().Post([fn = listener.onRenderSuccess] { fn(320, 50); });
    Net().Show(kNetwork, AdFormat::Banner, ad->PlacementId(), ad->Id(), std::move(s));
}

void ExpressAdManager::ShowExpressInterstitialAd(const JavaValue&, const std::shared_ptr<ExpressAd>& ad,
                                                 ExpressInteractionListener listener) {
    if (!ad || ad->Disposed()) return;
    ad->listener_ = listener;
    ad->shown_ = true;
    AdShowListener s;
    s.onShow = listener.onAdShow;
    s.onClick = listener.onAdClicked;
    s.onClose = listener.onAdDismiss;
    if (listener.onRenderSuccess) Net().Post([fn = listener.onRenderSuccess] { fn(0, 0); });
    Net().Show(kNetwork, AdFormat::Interstitial, ad->PlacementId(), ad->Id(), std::move(s));
}

// Null is accepted, and a second destroy is harmless because Dispose runs its work once.
void ExpressAdManager::DestroyExpressAd(const std::shared_ptr<ExpressAd>& ad) {
    if (ad) ad->Dispose();
}

void Sdk::Init(std::function<void(bool, const std::string&)> done) {
    PangleState& st = State();
    // Taking the message out makes it count for one Init only. After ScriptInitFailure("network"),
    // the next Init ends with (false, "network") and the one after it with (true, "success").
    std::string failure = std::exchange(st.initFailure, {});
    Net().Post([done = std::move(done), failure] {
        bool ok = failure.empty();
        // Set before `done` runs, so the callback already sees Initialised() as true. A later
        // failed Init does not clear it.
        if (ok) State().initialised = true;
        if (done) done(ok, ok ? "success" : failure);
    });
}

bool Sdk::Initialised() {
    return State().initialised;
}

std::shared_ptr<AdNative> Sdk::CreateAdNative() {
    return std::make_shared<AdNative>();
}

void Sdk::RequestPermissionIfNecessary() {}

ExpressAdManager& Sdk::GetExpressAdManager() {
    return State().expressManager;
}

void Sdk::ScriptInitFailure(std::string message) {
    State().initFailure = std::move(message);
}

}  // namespace engine::pangle
