#pragma once
// The ByteDance (Pangle) advertising package as the game calls it: initialisation with a
// completion callback, an advert loader for rewarded videos, full-screen videos, express
// interstitials and banners and splashes, the loaded advert objects with their listeners,
// and the package's shared express-advert manager. On desktop the network behind it is the
// App's AdSimulation (network name "Pangle"): loads answer after a delay, shows open the
// overlay, and every callback arrives later on the simulated UI thread.
//
//   engine::pangle::Sdk::Init([](bool ok, const std::string& msg) { ... });
//   auto loader = engine::pangle::Sdk::CreateAdNative();
//   loader->LoadRewardVideoAd(slot, {.onError = ..., .onLoaded = [](auto ad) { held = ad; }});
//   held->SetInteractionListener({.onClose = ..., .onRewardVerify = ...});
//   held->Show();
//
// Listeners are kept by the advert until it is disposed; they must hold handles, not raw
// pointers, to whatever they call back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/android/JavaValue.h"
#include "engine/sdk/AdSimulation.h"

namespace engine::pangle {

inline constexpr const char* kNetwork = "Pangle";
/// The Java class of a loaded splash (handed to com.bytedance.android.SplashAdManager).
inline constexpr const char* kSplashAdClass = "com.bytedance.sdk.openadsdk.TTSplashAd";

struct DownloadListener {
    std::function<void()> onIdle, onDownloadActive, onDownloadPaused, onDownloadFailed, onDownloadFinished,
        onInstalled;
};

struct RewardInteractionListener {
    std::function<void()> onAdShow, onAdVideoBarClick, onAdClose, onVideoComplete, onVideoError,
        onSkippedVideo;
    std::function<void(bool verify, int amount, const std::string& name)> onRewardVerify;
};

struct FullScreenInteractionListener {
    std::function<void()> onAdShow, onAdVideoBarClick, onAdClose, onVideoComplete, onSkippedVideo,
        onVideoError;
};

struct ExpressInteractionListener {
    std::function<void()> onAdClicked, onAdShow, onAdDismiss, onAdRemoved;
    std::function<void(float width, float height)> onRenderSuccess;
    std::function<void(const std::string& message, int code)> onRenderFail;
};

struct DislikeListener {
    std::function<void(int index, const std::string& reason)> onSelected;
    std::function<void()> onCancel, onShow;
};

struct SplashInteractionListener {
    std::function<void(int type)> onAdClicked, onAdShow;
    std::function<void()> onAdSkip, onAdTimeOver;
};

/// Base of every loaded advert: its id in the simulation and its placement.
class LoadedAd {
  public:
    LoadedAd(AdFormat format, uint64_t id, std::string placement)
        : format_(format), id_(id), placement_(std::move(placement)) {}
    virtual ~LoadedAd() = default;
    uint64_t Id() const { return id_; }
    const std::string& PlacementId() const { return placement_; }
    AdFormat Format() const { return format_; }
    /// Forgets the advert (its view, if shown, goes without callbacks).
    void Dispose();
    bool Disposed() const { return disposed_; }
    void SetDownloadListener(DownloadListener l) { download_ = std::move(l); }

  protected:
    AdFormat format_;
    uint64_t id_;
    std::string placement_;
    bool disposed_ = false;
    DownloadListener download_;
};

class RewardVideoAd : public LoadedAd {
  public:
    using LoadedAd::LoadedAd;
    void SetRewardAdInteractionListener(RewardInteractionListener l) { listener_ = std::move(l); }
    /// Plays the video over the activity.
    void ShowRewardVideoAd();

  private:
    RewardInteractionListener listener_;
};

class FullScreenVideoAd : public LoadedAd {
  public:
    using LoadedAd::LoadedAd;
    void SetFullScreenVideoAdInteractionListener(FullScreenInteractionListener l) {
        listener_ = std::move(l);
    }
    void ShowFullScreenVideoAd();

  private:
    FullScreenInteractionListener listener_;
};

/// An express advert (feed, banner or interstitial): a view rendered by the network.
class ExpressAd : public LoadedAd {
  public:
    using LoadedAd::LoadedAd;
    void SetExpressInteractionListener(ExpressInteractionListener l) { listener_ = std::move(l); }
    void SetDislikeCallback(DislikeListener l) { dislike_ = std::move(l); }
    /// Carousel interval of a banner in milliseconds.
    void SetSlideIntervalTime(int ms) { slideIntervalMs_ = ms; }
    int SlideIntervalTime() const { return slideIntervalMs_; }
    bool Shown() const { return shown_; }

  private:
    friend class ExpressAdManager;
    ExpressInteractionListener listener_;
    DislikeListener dislike_;
    int slideIntervalMs_ = 0;
    bool shown_ = false;
};

class SplashAd : public LoadedAd {
  public:
    SplashAd(AdFormat format, uint64_t id, std::string placement);
    void SetSplashInteractionListener(SplashInteractionListener l) { listener_ = std::move(l); }
    /// 4 = download advert, 3 = landing page.
    int GetInteractionType() const { return 3; }
    /// The Java object to hand to com.bytedance.android.SplashAdManager.showSplashAd.
    const JavaObjectPtr& JavaObject() const { return java_; }
    /// Puts the splash on screen (what showSplashAd does on the Java side).
    void ShowIn();

  private:
    SplashInteractionListener listener_;
    JavaObjectPtr java_;
};

struct RewardLoadListener {
    std::function<void(int code, const std::string& message)> onError;
    std::function<void(std::shared_ptr<RewardVideoAd>)> onRewardVideoAdLoad;
    std::function<void()> onRewardVideoCached;
};
struct FullScreenLoadListener {
    std::function<void(int code, const std::string& message)> onError;
    std::function<void(std::shared_ptr<FullScreenVideoAd>)> onFullScreenVideoAdLoad;
    std::function<void()> onFullScreenVideoCached;
};
struct ExpressLoadListener {
    std::function<void(int code, const std::string& message)> onError;
    /// The loaded adverts (one per requested advert).
    std::function<void(std::vector<std::shared_ptr<ExpressAd>>)> onNativeExpressAdLoad;
};
struct SplashLoadListener {
    std::function<void(int code, const std::string& message)> onError;
    std::function<void()> onTimeout;
    std::function<void(std::shared_ptr<SplashAd>)> onSplashAdLoad;
};

/// The advert loader (made once by the package).
class AdNative {
  public:
    void LoadRewardVideoAd(const AdSlot& slot, RewardLoadListener listener);
    void LoadFullScreenVideoAd(const AdSlot& slot, FullScreenLoadListener listener);
    /// Express interstitial (`format` Interstitial), banner (Banner) or feed (Feed).
    void LoadNativeExpressAd(AdFormat format, const AdSlot& slot, ExpressLoadListener listener);
    void LoadSplashAd(const AdSlot& slot, SplashLoadListener listener, int timeoutMs = 3000);
};

/// The package's one express-advert manager.
class ExpressAdManager {
  public:
    void ShowExpressBannerAd(const JavaValue& activity, const std::shared_ptr<ExpressAd>& ad,
                             ExpressInteractionListener listener, DislikeListener dislike);
    void ShowExpressInterstitialAd(const JavaValue& activity, const std::shared_ptr<ExpressAd>& ad,
                                   ExpressInteractionListener listener);
    /// Removes a shown express view.
    void DestroyExpressAd(const std::shared_ptr<ExpressAd>& ad);
};

class Sdk {
  public:
    /// Initialises the package; `done(success, message)` runs once, later.
    static void Init(std::function<void(bool success, const std::string& message)> done);
    static bool Initialised();
    static std::shared_ptr<AdNative> CreateAdNative();
    static void RequestPermissionIfNecessary();
    static ExpressAdManager& GetExpressAdManager();
    /// Tests: the next Init fails with this message.
    static void ScriptInitFailure(std::string message);
};

}  // namespace engine::pangle
