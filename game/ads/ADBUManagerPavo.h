#pragma once
// ADBUManagerPavo: the bridge to the ByteDance advertising package, shared by the four
// ByteDance adapters. It holds at most one loaded advert per kind (rewarded video,
// full-screen video, express interstitial, express banner, splash); every close loads the
// next one of its kind, so after the first load each kind refills itself.
//
// Loads: one in flight per kind; a newer load supersedes an older one, whose answer is then
// ignored. After a failed load the kind waits before the next attempt (2 s, doubling up
// to 2 minutes; reset by a success), so a readiness query every frame cannot hammer the
// network. Listeners hold a handle to the bridge: once the bridge is destroyed, nothing the
// network still sends reaches it.
//
// The rewarded video raises the static onInterstitialClosed when it closes after the
// network verified the reward, onInterstitialNotFinishClosed otherwise; one close per show
// counts (a second close, or a verify that arrives after the close, pays nothing).
#include <memory>
#include <string>

#include "engine/android/AndroidJavaObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/sdk/PangleSdk.h"

namespace Crashline {

class ADBUManagerPavo : public engine::Behaviour {
  public:
    /// The player closed the banner: a banner that loads later waits for the next show.
    void ForgetBannerShow() { bannerWanted_ = false; }
    static ADBUManagerPavo* Instance();

    /// ByteDance application id.
    static std::string appID;
    std::string bannerID, splashID, intersititialID, videoID, rewardID;

    /// The rewarded video closed with / without a verified reward.
    static engine::Event<> onInterstitialClosed;
    static engine::Event<> onInterstitialNotFinishClosed;

    std::shared_ptr<engine::pangle::AdNative> adNative;
    std::shared_ptr<engine::pangle::RewardVideoAd> rewardAd;
    std::shared_ptr<engine::pangle::FullScreenVideoAd> fullScreenVideoAd;
    std::shared_ptr<engine::pangle::SplashAd> splashAd;
    std::shared_ptr<engine::pangle::ExpressAd> mExpressFeedad, mExpressBannerAd, mExpressInterstitialAd;
    engine::AndroidJavaObject activity, mNativeAdManager, mSplashAdManager;

    /// Initialises the package; on success the load sequence runs (rewarded video after
    /// 0.5 s, then full-screen video, express interstitial and express banner 0.1 s later).
    void InitPackage();
    /// True once the package reported a successful initialisation.
    bool Initialised() const { return initialised_; }

    void LoadExpressRewardAd();
    void ShowExpressRewardAd();
    void LoadExpressFullScreenVideoAd();
    void ShowExpressFullScreenVideoAd();
    void LoadExpressInterstitialAd();
    void ShowExpressInterstitialAd();
    void LoadExpressBannerAd();
    void ShowExpressBannerAd();
    void HideExpressBannerAd();
    void LoadExpressSplashAd();
    bool IsRewardReady() const { return rewardAd != nullptr; }
    /// Raise the static reward events (with their log lines).
    void InterstitialFinish();
    void InterstitialNotFinish();
    /// Forgets every held advert and destroys the express views.
    void DisposeAds();
    /// True while a load of that kind waits for its answer.
    bool Loading(engine::AdFormat format) const;

    // The slot descriptions each load asks for (screen size in pixels where it matters).
    static engine::AdSlot RewardSlot(const std::string& id);
    static engine::AdSlot FullScreenSlot(const std::string& id);
    static engine::AdSlot InterstitialSlot(const std::string& id, int screenWidth);
    static engine::AdSlot BannerSlot(const std::string& id);
    static engine::AdSlot SplashSlot(const std::string& id, int screenWidth, int screenHeight);

    /// Seconds a kind waits after its first failed load; doubled per failure up to kMaxBackoff.
    static constexpr float kFirstBackoff = 2.0f;
    static constexpr float kMaxBackoff = 120.0f;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Kind {
        uint64_t generation = 0;
        bool inFlight = false;
        double retryAt = 0;  // unscaled time before which no new load starts
        float backoff = 0;
    };
    Kind& KindOf(engine::AdFormat format);
    const Kind* FindKind(engine::AdFormat format) const;
    /// Starts a load of the kind unless its back-off runs; returns its generation (0: not started).
    uint64_t BeginLoad(engine::AdFormat format, const std::string& id);
    /// Takes a load's answer; false when a newer load superseded it (the answer is dropped).
    bool EndLoad(engine::AdFormat format, uint64_t generation, bool ok);
    engine::AndroidJavaObject& Activity();
    engine::pangle::AdNative& Native();
    static engine::Routine LoadSequence(engine::Ref<ADBUManagerPavo> self);

    Kind kinds_[6];
    bool initialised_ = false;
    bool bannerWanted_ = false;  // a screen shows the banner: a load that arrives shows it at once
    bool initStarted_ = false;
};

}  // namespace Crashline
