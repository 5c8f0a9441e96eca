/*
 * Loads, holds and shows ads from the ByteDance SDK, keeping at most one ready ad of each kind.
 * InitPackage has to succeed first: it starts LoadSequence, and until then BeginLoad turns down
 * each load. A load takes a generation number from BeginLoad, and its callbacks hand that number
 * to EndLoad, which decides whether the answer still counts and sets the wait after a failure.
 * Closing a video or dismissing a banner or interstitial asks for the next one. A rewarded video
 * also reports its outcome through the two static events.
 */
#include "game/ads/ADBUManagerPavo.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/render/RenderService.h"
#include "engine/serial/Reflect.h"
#include "game/ads/TMADManager.h"
#include "game/analytics/TMAnalyst.h"
#include "game/common/BuildSettings.h"
#include "game/services/ConsentGate.h"
#include "game/services/TMUtils.h"

namespace Crashline {

using engine::AdFormat;
namespace pangle = engine::pangle;

namespace {
engine::Ref<ADBUManagerPavo> g_instance;
constexpr const char* kLoadFirst = "请先加载广告";
constexpr int kHorizontal = 2;

void Info(const std::string& text) {
    engine::Log::Info("ads", "{}", text);
}

// Shared by every kind of ad here. The texts go to the log only; no state of the bridge depends on
// a download.
pangle::DownloadListener Downloads() {
    pangle::DownloadListener l;
    l.onDownloadActive = [] { Info("下载中，点击下载区域暂停"); };
    l.onDownloadPaused = [] { Info("下载暂停，点击下载区域继续"); };
    l.onDownloadFailed = [] { Info("下载失败，点击下载区域重新下载"); };
    l.onDownloadFinished = [] { Info("下载完成，点击下载区域重新下载"); };
    l.onInstalled = [] { Info("安装完成，点击下载区域打开"); };
    return l;
}

// The enum value is the position in kinds_, so a new AdFormat value needs room in that array
// before it is loaded.
int Index(AdFormat f) {
    return static_cast<int>(f);
}
}  // namespace

std::string ADBUManagerPavo::appID;
engine::Event<> ADBUManagerPavo::onInterstitialClosed;
engine::Event<> ADBUManagerPavo::onInterstitialNotFinishClosed;

// These statics outlive any single bridge. Without the reset, the app id and the event subscribers
// of an earlier run would carry over into the next one.
static engine::ProcessStateHook g_reset([] {
    g_instance = nullptr;
    ADBUManagerPavo::appID.clear();
    ADBUManagerPavo::onInterstitialClosed.Clear();
    ADBUManagerPavo::onInterstitialNotFinishClosed.Clear();
});

// The strings are the names the ids are stored under, so "intersititialID" has to keep this
// spelling to match saved data. An id left empty makes BeginLoad refuse that kind with a warning.
ENGINE_COMPONENT(ADBUManagerPavo) {
    t.Field("bannerID", &ADBUManagerPavo::bannerID)
        .Field("splashID", &ADBUManagerPavo::splashID)
        .Field("intersititialID", &ADBUManagerPavo::intersititialID)
        .Field("videoID", &ADBUManagerPavo::videoID)
        .Field("rewardID", &ADBUManagerPavo::rewardID);
}

// Null when no bridge has woken yet or the registered one was destroyed, so callers have to check.
ADBUManagerPavo* ADBUManagerPavo::Instance() {
    return g_instance.Get();
}

void ADBUManagerPavo::Awake() {
    // The first bridge to wake stays the instance. A second one still runs but is not returned by
    // Instance(), and the comparison in OnDestroy keeps its end from clearing the first one's
    // entry.
    if (!g_instance) g_instance = this;
}

void ADBUManagerPavo::OnDestroy() {
    DisposeAds();
    if (g_instance.Get() == this) g_instance = nullptr;
}

// --- slot descriptions -------------------------------------------------------------

engine::AdSlot ADBUManagerPavo::RewardSlot(const std::string& id) {
    engine::AdSlot s;
    s.placementId = id;
    s.imageWidth = 1080, s.imageHeight = 1920;
    s.supportDeepLink = true;
    // The reward user and extra data come from the build settings; of the slots built here, only
    // the rewarded one carries them.
    s.userId = BuildSettings::Get("PangleRewardUserID");
    s.mediaExtra = BuildSettings::Get("PangleRewardMediaExtra");
    s.orientation = kHorizontal;
    return s;
}

engine::AdSlot ADBUManagerPavo::FullScreenSlot(const std::string& id) {
    engine::AdSlot s;
    s.placementId = id;
    s.imageWidth = 1080, s.imageHeight = 1920;
    s.supportDeepLink = true;
    s.orientation = kHorizontal;
    return s;
}

engine::AdSlot ADBUManagerPavo::InterstitialSlot(const std::string& id, int screenWidth) {
    engine::AdSlot s;
    s.placementId = id;
    s.imageWidth = 1080, s.imageHeight = 1920;
    s.expressWidth = screenWidth;
    // The height moves in steps of 300 for each full 200 of width: 1080 gives 5 * 300 = 1500, not
    // 1620, and 1200 gives 1800. A width below 200 gives 0.
    s.expressHeight = screenWidth / 200 * 300;  // integer division first, as the network expects
    s.supportDeepLink = true;
    // One ad per request, which fits the load callbacks: they keep only the first ad of the list
    // they receive.
    s.adCount = 1;
    return s;
}

engine::AdSlot ADBUManagerPavo::BannerSlot(const std::string& id) {
    engine::AdSlot s;
    s.placementId = id;
    s.imageWidth = 1080, s.imageHeight = 1920;
    s.expressWidth = 320, s.expressHeight = 50;
    s.supportDeepLink = true;
    s.adCount = 1;
    s.orientation = kHorizontal;
    return s;
}

engine::AdSlot ADBUManagerPavo::SplashSlot(const std::string& id, int screenWidth, int screenHeight) {
    engine::AdSlot s;
    s.placementId = id;
    s.imageWidth = 1080, s.imageHeight = 1920;
    s.expressWidth = screenWidth, s.expressHeight = screenHeight;
    s.splashButtonDownloadBar = true;
    s.downloadConfirmPopup = true;
    return s;
}

namespace {
engine::Vector2 Screen() {
    return engine::App::Current().Get<engine::RenderService>().ScreenSize();
}
}  // namespace

// --- start-up ----------------------------------------------------------------------

void ADBUManagerPavo::InitPackage() {
    // Consent is tested before the flag is set, so a refused call leaves the way open for a later
    // one once consent is given. After that the flag makes repeated calls do nothing, even while
    // the SDK has not answered yet.
    if (initStarted_ || !ConsentGate::Allows("ads", "ByteDance init")) return;
    initStarted_ = true;
    engine::Ref<ADBUManagerPavo> self = this;
    pangle::Sdk::Init([self](bool success, const std::string& message) {
        engine::Log::Info("ads", "`````````````````初始化``````{}-----{}", success, message);
        ADBUManagerPavo* b = self.Get();
        // On failure initialised_ stays false, and BeginLoad then answers 0 for every kind.
        if (!b || !success) return;
        b->initialised_ = true;
        b->StartCoroutine(LoadSequence(self));
    });
}

// Takes a handle rather than relying on the object, because the bridge may be destroyed during a
// wait; the handle is tested after each one. The rewarded video is requested 0.5 s after a
// successful init and the other three kinds 0.1 s later. The splash is not part of the sequence.
engine::Routine ADBUManagerPavo::LoadSequence(engine::Ref<ADBUManagerPavo> self) {
    co_await engine::WaitForSeconds{0.5f};
    if (!self) co_return;
    Info("+++++++++++++LoadOtherBU");
    self->LoadExpressRewardAd();
    co_await engine::WaitForSeconds{0.1f};
    if (!self) co_return;
    self->LoadExpressFullScreenVideoAd();
    self->LoadExpressInterstitialAd();
    self->LoadExpressBannerAd();
}

engine::AndroidJavaObject& ADBUManagerPavo::Activity() {
    if (activity.IsNull()) activity = TMUtils::GetActivity();
    return activity;
}

// Created on first use, together with the permission request, so both happen once per bridge. The
// loaders come here only after BeginLoad has agreed, which means neither happens before consent is
// given and the SDK is initialised.
pangle::AdNative& ADBUManagerPavo::Native() {
    if (!adNative) {
        adNative = pangle::Sdk::CreateAdNative();
        pangle::Sdk::RequestPermissionIfNecessary();
    }
    return *adNative;
}

// --- one load in flight per kind ---------------------------------------------------

ADBUManagerPavo::Kind& ADBUManagerPavo::KindOf(AdFormat format) {
    return kinds_[Index(format)];
}

const ADBUManagerPavo::Kind* ADBUManagerPavo::FindKind(AdFormat format) const {
    return &kinds_[Index(format)];
}

bool ADBUManagerPavo::Loading(AdFormat format) const {
    return FindKind(format)->inFlight;
}

// Gatekeeper of every load: returns 0 when the load may not start, otherwise the generation that
// the callbacks must pass to EndLoad. It does not look at inFlight itself; each loader tests that
// first. Consent is asked again for each load, so withdrawing it stops further requests.
uint64_t ADBUManagerPavo::BeginLoad(AdFormat format, const std::string& id) {
    if (!initialised_ || !ConsentGate::Allows("ads", engine::AdFormatName(format))) return 0;
    if (id.empty()) {
        engine::Log::Warning("ads", "ByteDance {}: no placement id, not loaded",
                             engine::AdFormatName(format));
        return 0;
    }
    Kind& k = KindOf(format);
    // After a failure the kind stays closed until retryAt, on the same unscaled clock that EndLoad
    // used to set it.
    if (engine::Time::UnscaledNow() < k.retryAt) return 0;
    k.inFlight = true;
    return ++k.generation;
}

// Settles one load. False means the answer belongs to an older load, and the caller must drop it
// and dispose of any ad it brought. For example, if load 5 timed out and load 6 has started, a
// late answer to 5 changes nothing and 6 stays in flight. True only means the answer is current,
// so failed loads return it too.
bool ADBUManagerPavo::EndLoad(AdFormat format, uint64_t generation, bool ok) {
    Kind& k = KindOf(format);
    if (generation != k.generation) return false;  // superseded by a newer load
    k.inFlight = false;
    if (ok) {
        k.backoff = 0;
        k.retryAt = 0;
    } else {
        // The wait doubles with each failure in a row: kFirstBackoff, then twice and four times
        // that, never above kMaxBackoff. One success resets it. No retry is started here; the wait
        // only holds back the next call of a loader.
        k.backoff = k.backoff == 0 ? kFirstBackoff : std::min(kMaxBackoff, k.backoff * 2);
        k.retryAt = engine::Time::UnscaledNow() + k.backoff;
    }
    return true;
}

// --- rewarded video ----------------------------------------------------------------

namespace {
// The rewarded interaction listener: the bridge's handle and whether the network verified
// the reward of this show. One close per show counts.
struct RewardListenerState {
    engine::Ref<ADBUManagerPavo> bridge;
    // Stays false unless the network verifies, so a video closed without any verification takes
    // the not-finished path.
    bool isFinish = false;
    bool closed = false;
};
}  // namespace

// Drops the ready ad before any check, so a call while one is held gives it up even if BeginLoad
// then refuses a new load.
void ADBUManagerPavo::LoadExpressRewardAd() {
    if (rewardAd) {
        rewardAd->Dispose();
        rewardAd = nullptr;
    }
    if (KindOf(AdFormat::Reward).inFlight) return;  // the answer on its way fills the kind
    uint64_t gen = BeginLoad(AdFormat::Reward, rewardID);
    if (!gen) return;
    Info("#############################LoadRewardAD:" + rewardID);
    engine::Ref<ADBUManagerPavo> self = this;
    pangle::RewardLoadListener l;
    l.onError = [self, gen](int code, const std::string& message) {
        if (!self || !self->EndLoad(AdFormat::Reward, gen, false)) return;
        engine::Log::Warning("ads", "OnRewardError: {} ({})", message, code);
    };
    l.onRewardVideoCached = [] { Info("OnRewardVideoCached"); };
    l.onRewardVideoAdLoad = [self, gen](std::shared_ptr<pangle::RewardVideoAd> ad) {
        // The bridge may be gone or the answer outdated; nobody would own the ad then, so it is
        // disposed of here.
        if (!self || !self->EndLoad(AdFormat::Reward, gen, true)) {
            ad->Dispose();
            return;
        }
        Info("OnRewardVideoAdLoad");
        // One state per loaded ad, shared between the verify and close callbacks: the first writes
        // isFinish, the second reads it. A fresh state for each ad keeps a verified reward from
        // counting for the next video.
        auto state = std::make_shared<RewardListenerState>();
        state->bridge = self;
        pangle::RewardInteractionListener il;
        il.onAdShow = [] {
            Info("rewardVideoAd show");
            TMAnalyst::EventAddTime("BuShowRewardAd");
        };
        il.onAdVideoBarClick = [] { TMAnalyst::EventAddTime("BuClickRewardAd"); };
        il.onRewardVerify = [state](bool verify, int amount, const std::string& name) {
            engine::Log::Info("ads", "verify:{} amount:{} name:{}", verify, amount, name);
            // The outcome is settled at close, so a verification has to arrive before it. Verify
            // then close raises onInterstitialClosed; close then verify has already raised
            // onInterstitialNotFinishClosed, and the late answer is only logged.
            if (state->closed) {
                engine::Log::Warning("ads", "ByteDance reward verified after the video closed; nothing paid");
                return;
            }
            state->isFinish = verify;
        };
        il.onAdClose = [state] {
            if (state->closed) return;  // a second close pays nothing
            state->closed = true;
            Info("rewardVideoAd close");
            ADBUManagerPavo* b = state->bridge.Get();
            if (!b) return;
            // Cleared before the events go out, so a handler that asks for another video finds no
            // used ad and starts a load instead.
            if (b->rewardAd) b->rewardAd->Dispose();
            b->rewardAd = nullptr;
            if (state->isFinish)
                b->InterstitialFinish();
            else
                b->InterstitialNotFinish();
            // The handle is read again because an event handler may have destroyed the bridge. If
            // a handler already started a load, the inFlight test makes this call harmless.
            if (ADBUManagerPavo* again = state->bridge.Get()) again->LoadExpressRewardAd();
        };
        il.onSkippedVideo = [] { Info("again rewardVideoAd skip"); };
        il.onVideoComplete = [] { Info("rewardVideoAd complete"); };
        il.onVideoError = [] { Info("rewardVideoAd error"); };
        ad->SetRewardAdInteractionListener(std::move(il));
        ad->SetDownloadListener(Downloads());
        // Stored last, once both listeners are attached, so ShowExpressRewardAd cannot show an ad
        // whose close would go unheard.
        self->rewardAd = std::move(ad);
    };
    Native().LoadRewardVideoAd(RewardSlot(rewardID), std::move(l));
}

// Without a ready ad this only starts a load; the video does not come up by itself later, and the
// caller has to ask again. A shown ad stays held until its close callback releases it.
void ADBUManagerPavo::ShowExpressRewardAd() {
    if (!rewardAd) {
        engine::Log::Error("ads", "{}", kLoadFirst);
        LoadExpressRewardAd();
        return;
    }
    rewardAd->ShowRewardVideoAd();
}

// Despite the name, this reports a rewarded video that was closed with its reward verified.
// Dismissing an express interstitial does not raise the event.
void ADBUManagerPavo::InterstitialFinish() {
    Info("***********************buRewardFinish");
    onInterstitialClosed.Invoke();
}

void ADBUManagerPavo::InterstitialNotFinish() {
    Info("********************buRewardNotFinish");
    onInterstitialNotFinishClosed.Invoke();
}

// --- full-screen video -------------------------------------------------------------

void ADBUManagerPavo::LoadExpressFullScreenVideoAd() {
    if (KindOf(AdFormat::FullScreenVideo).inFlight) return;
    uint64_t gen = BeginLoad(AdFormat::FullScreenVideo, videoID);
    if (!gen) return;
    Info("#############################LoadFullScreenAD:" + videoID);
    engine::Ref<ADBUManagerPavo> self = this;
    pangle::FullScreenLoadListener l;
    l.onError = [self, gen](int code, const std::string& message) {
        if (!self || !self->EndLoad(AdFormat::FullScreenVideo, gen, false)) return;
        engine::Log::Warning("ads", "OnFullScreenError: {} ({})", message, code);
    };
    l.onFullScreenVideoAdLoad = [self, gen](std::shared_ptr<pangle::FullScreenVideoAd> ad) {
        if (!self || !self->EndLoad(AdFormat::FullScreenVideo, gen, true)) {
            ad->Dispose();
            return;
        }
        Info("OnFullScreenAdLoad");
        pangle::FullScreenInteractionListener il;
        il.onAdShow = [] { TMAnalyst::EventAddTime("BuShowFullScreenAD"); };
        il.onAdVideoBarClick = [] { TMAnalyst::EventAddTime("BuClickFullScreenAD"); };
        // Closing only replaces the ad. No event is raised, so callers do not learn from here
        // whether the video was watched.
        il.onAdClose = [self] {
            Info("fullScreenVideoAd close");
            ADBUManagerPavo* b = self.Get();
            if (!b) return;
            if (b->fullScreenVideoAd) b->fullScreenVideoAd->Dispose();
            b->fullScreenVideoAd = nullptr;
            b->LoadExpressFullScreenVideoAd();
        };
        il.onVideoComplete = [] { Info("fullScreenVideoAd complete"); };
        il.onVideoError = [] { Info("fullScreenVideoAd error"); };
        il.onSkippedVideo = [] { Info("fullScreenVideoAd skip"); };
        ad->SetFullScreenVideoAdInteractionListener(std::move(il));
        ad->SetDownloadListener(Downloads());
        if (self->fullScreenVideoAd) self->fullScreenVideoAd->Dispose();
        self->fullScreenVideoAd = std::move(ad);
    };
    Native().LoadFullScreenVideoAd(FullScreenSlot(videoID), std::move(l));
}

void ADBUManagerPavo::ShowExpressFullScreenVideoAd() {
    if (!fullScreenVideoAd) {
        engine::Log::Error("ads", "{}", kLoadFirst);
        LoadExpressFullScreenVideoAd();
        return;
    }
    fullScreenVideoAd->ShowFullScreenVideoAd();
}

// --- express interstitial, banner and feed ------------------------------------------

namespace {
// Listener for a shown express ad, where kind is 1 for the banner and 2 for the interstitial. Both
// count under the same analytics names; only the type in the log line tells them apart.
pangle::ExpressInteractionListener ExpressListener(engine::Ref<ADBUManagerPavo> self, int kind) {
    pangle::ExpressInteractionListener l;
    auto log = [kind](const char* name) { engine::Log::Info("ads", "express {},type:{}", name, kind); };
    l.onAdClicked = [log] {
        log("OnAdClicked");
        TMAnalyst::EventAddTime("BuClickInteractionAD");
    };
    l.onAdShow = [log] {
        log("OnAdShow");
        TMAnalyst::EventAddTime("BuShowInteractionAD");
    };
    l.onAdDismiss = [log, self, kind] {
        log("OnAdClose");
        ADBUManagerPavo* b = self.Get();
        if (!b) return;
        if (kind == 1) {
            TMADManager::BannerClose();
            // The player closed it: the next banner waits for the next show.
            b->ForgetBannerShow();
            b->LoadExpressBannerAd();
        } else if (kind == 2) {
            // The loader first disposes of the ad just dismissed, then asks for a new one.
            b->LoadExpressInterstitialAd();
        }
    };
    l.onAdRemoved = [log] { log("OnAdRemoved"); };
    l.onRenderSuccess = [log](float, float) { log("OnRenderSuccess"); };
    l.onRenderFail = [log](const std::string&, int) { log("OnRenderFail"); };
    return l;
}

pangle::DislikeListener Dislike(engine::Ref<ADBUManagerPavo> self, int kind) {
    pangle::DislikeListener l;
    l.onCancel = [] { Info("express dislike OnCancel"); };
    l.onShow = [] { Info("express dislike OnShow"); };
    l.onSelected = [self, kind](int, const std::string& reason) {
        Info("express dislike OnSelected:" + reason);
        ADBUManagerPavo* b = self.Get();
        if (!b) return;
        // Any kind but 1 picks the feed ad here, so the test on the next line is what keeps an
        // interstitial's dislike from destroying it.
        auto& held = kind == 1 ? b->mExpressBannerAd : b->mExpressFeedad;
        if ((kind == 1 || kind == 0) && held) {
            engine::pangle::Sdk::GetExpressAdManager().DestroyExpressAd(held);
            held = nullptr;
        }
    };
    return l;
}
}  // namespace

void ADBUManagerPavo::LoadExpressInterstitialAd() {
    if (mExpressInterstitialAd) {
        mExpressInterstitialAd->Dispose();
        mExpressInterstitialAd = nullptr;
    }
    if (KindOf(AdFormat::Interstitial).inFlight) return;
    uint64_t gen = BeginLoad(AdFormat::Interstitial, intersititialID);
    if (!gen) return;
    Info("#############################LoadInterstitialAd:" + intersititialID);
    engine::Ref<ADBUManagerPavo> self = this;
    pangle::ExpressLoadListener l;
    l.onError = [self, gen](int code, const std::string& message) {
        if (!self || !self->EndLoad(AdFormat::Interstitial, gen, false)) return;
        engine::Log::Warning("ads", "onExpressAdError: {} ({})", message, code);
    };
    l.onNativeExpressAdLoad = [self, gen](std::vector<std::shared_ptr<pangle::ExpressAd>> ads) {
        // An empty list counts as a failed load and starts the wait. EndLoad still returns true
        // for it, so the code below has to test for an empty list again before taking the first
        // ad.
        if (!self || !self->EndLoad(AdFormat::Interstitial, gen, !ads.empty())) {
            for (auto& a : ads) a->Dispose();
            return;
        }
        Info("OnExpressAdLoad");
        if (!ads.empty()) self->mExpressInterstitialAd = ads.front();
    };
    int width = static_cast<int>(Screen().x);
    Native().LoadNativeExpressAd(AdFormat::Interstitial, InterstitialSlot(intersititialID, width),
                                 std::move(l));
}

void ADBUManagerPavo::ShowExpressInterstitialAd() {
    if (!mExpressInterstitialAd) {
        engine::Log::Error("ads", "{}", kLoadFirst);
        LoadExpressInterstitialAd();
        return;
    }
    mExpressInterstitialAd->SetDownloadListener(Downloads());
    // The ad stays held after this call; the dismiss callback, set up with kind 2, releases it and
    // loads the next.
    pangle::Sdk::GetExpressAdManager().ShowExpressInterstitialAd(Activity().Raw(), mExpressInterstitialAd,
                                                                 ExpressListener(this, 2));
}

// Destroys the held banner first, even one on screen. The answer is shown at once if bannerWanted_
// is set by then, otherwise it is kept for the next ShowExpressBannerAd.
void ADBUManagerPavo::LoadExpressBannerAd() {
    if (mExpressBannerAd) {
        pangle::Sdk::GetExpressAdManager().DestroyExpressAd(mExpressBannerAd);
        mExpressBannerAd = nullptr;
    }
    if (KindOf(AdFormat::Banner).inFlight) return;
    uint64_t gen = BeginLoad(AdFormat::Banner, bannerID);
    if (!gen) return;
    engine::Ref<ADBUManagerPavo> self = this;
    pangle::ExpressLoadListener l;
    l.onError = [self, gen](int code, const std::string& message) {
        if (!self || !self->EndLoad(AdFormat::Banner, gen, false)) return;
        engine::Log::Warning("ads", "onExpressAdError: {} ({})", message, code);
    };
    l.onNativeExpressAdLoad = [self, gen](std::vector<std::shared_ptr<pangle::ExpressAd>> ads) {
        if (!self || !self->EndLoad(AdFormat::Banner, gen, !ads.empty())) {
            for (auto& a : ads) a->Dispose();
            return;
        }
        Info("OnExpressAdLoad");
        if (ads.empty()) return;
        self->mExpressBannerAd = ads.front();
        // A screen asked for the banner while it was loading: it comes up now.
        if (self->bannerWanted_) self->ShowExpressBannerAd();
    };
    Native().LoadNativeExpressAd(AdFormat::Banner, BannerSlot(bannerID), std::move(l));
}

void ADBUManagerPavo::ShowExpressBannerAd() {
    // Set before the ad is looked for, so that a banner still loading knows it is wanted when it
    // arrives. If that load fails the wish stays, and the next banner that loads comes up.
    bannerWanted_ = true;
    if (!mExpressBannerAd) {
        // Not an error: the banner shows as soon as the load that is (now) under way arrives.
        Info("banner not loaded yet; it shows once loaded");
        if (!KindOf(AdFormat::Banner).inFlight) LoadExpressBannerAd();
        return;
    }
    mExpressBannerAd->SetSlideIntervalTime(30000);
    mExpressBannerAd->SetDownloadListener(Downloads());
    pangle::Sdk::GetExpressAdManager().ShowExpressBannerAd(Activity().Raw(), mExpressBannerAd,
                                                           ExpressListener(this, 1), Dislike(this, 1));
}

void ADBUManagerPavo::HideExpressBannerAd() {
    // Cleared before the reload below; otherwise the replacement banner would pop up as soon as it
    // arrived. A load already in flight is left to finish, and its banner is only kept.
    bannerWanted_ = false;
    if (mExpressBannerAd) {
        pangle::Sdk::GetExpressAdManager().DestroyExpressAd(mExpressBannerAd);
        mExpressBannerAd = nullptr;
    }
    LoadExpressBannerAd();
}

// --- splash ------------------------------------------------------------------------

void ADBUManagerPavo::LoadExpressSplashAd() {
    if (KindOf(AdFormat::Splash).inFlight) return;
    uint64_t gen = BeginLoad(AdFormat::Splash, splashID);
    if (!gen) return;
    engine::Ref<ADBUManagerPavo> self = this;
    pangle::SplashLoadListener l;
    l.onError = [self, gen](int code, const std::string& message) {
        if (!self || !self->EndLoad(AdFormat::Splash, gen, false)) return;
        engine::Log::Warning("ads", "splash load Onerror:{}:{}", code, message);
    };
    // A timeout counts as a failure and starts the wait. If another load has begun by the time the
    // late ad arrives, its old generation gets it disposed of.
    l.onTimeout = [self, gen] {
        if (!self || !self->EndLoad(AdFormat::Splash, gen, false)) return;
        Info("splash OnTimeout ");
    };
    l.onSplashAdLoad = [self, gen](std::shared_ptr<pangle::SplashAd> ad) {
        if (!self || !self->EndLoad(AdFormat::Splash, gen, true)) {
            ad->Dispose();
            return;
        }
        ADBUManagerPavo* b = self.Get();
        b->splashAd = ad;
        Info("splash load Onsucc:");
        // Shared by click, skip and time-out. It looks up the bridge through the handle, since the
        // splash may outlast it.
        auto closeView = [self] {
            ADBUManagerPavo* m = self.Get();
            if (!m) return;
            if (m->mSplashAdManager.IsNull())
                m->mSplashAdManager = engine::AndroidJavaClass("com.bytedance.android.SplashAdManager")
                                          .CallStatic<engine::AndroidJavaObject>("getSplashAdManager");
            // The Java method is found by this string at run time, so its spelling must match the
            // Java side exactly.
            m->mSplashAdManager.Call("destorySplashView", m->Activity());
        };
        pangle::SplashInteractionListener il;
        il.onAdShow = [](int) { TMAnalyst::EventAddTime("BuShowSplashAd"); };
        il.onAdClicked = [closeView](int type) {
            engine::Log::Info("ads", "splash Ad OnAdClicked type {}", type);
            TMAnalyst::EventAddTime("BuClickSplashAd");
            // A click of type 4 leaves the splash open; this is the same value that gets the ad a
            // download listener below.
            if (type != 4) closeView();
        };
        il.onAdSkip = closeView;
        il.onAdTimeOver = closeView;
        ad->SetSplashInteractionListener(std::move(il));
        if (ad->GetInteractionType() == 4) ad->SetDownloadListener(Downloads());
        if (b->mSplashAdManager.IsNull())
            b->mSplashAdManager = engine::AndroidJavaClass("com.bytedance.android.SplashAdManager")
                                      .CallStatic<engine::AndroidJavaObject>("getSplashAdManager");
        b->mSplashAdManager.Call("showSplashAd", b->Activity(), engine::JavaValue(ad->JavaObject()));
    };
    engine::Vector2 size = Screen();
    Native().LoadSplashAd(SplashSlot(splashID, static_cast<int>(size.x), static_cast<int>(size.y)),
                          std::move(l));
}

// Releases each ad still held and clears the pointers, so a second call finds nothing to release.
// Loads in flight are not cancelled: once the bridge is gone, their callbacks see an empty handle
// and dispose of what they bring.
void ADBUManagerPavo::DisposeAds() {
    auto& manager = pangle::Sdk::GetExpressAdManager();
    if (rewardAd) rewardAd->Dispose();
    if (fullScreenVideoAd) fullScreenVideoAd->Dispose();
    if (splashAd) splashAd->Dispose();
    for (auto* held : {&mExpressFeedad, &mExpressBannerAd, &mExpressInterstitialAd})
        if (*held) manager.DestroyExpressAd(*held);
    rewardAd = nullptr;
    fullScreenVideoAd = nullptr;
    splashAd = nullptr;
    mExpressFeedad = mExpressBannerAd = mExpressInterstitialAd = nullptr;
}

}  // namespace Crashline
