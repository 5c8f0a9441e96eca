#pragma once
// The advert networks' side of a desktop run, one per App: what every simulated advert SDK
// (the ByteDance package, the engine's video-advert service, and any later network) asks
// of "the network". It decides load and show outcomes, keeps a record of every load, show
// and dispose, opens the overlay a player sees, and delivers the network's callbacks.
//
// Callbacks never run inside the call that caused them: every one is posted to the
// simulated Android UI thread (AndroidSimulation) and runs in the Input step of a later
// frame, in the order the network would send them.
//
// Scripting from a test (outcomes are consumed in order; unscripted loads succeed after
// LoadDelayMs, unscripted shows follow the overlay: see AdHeadlessPolicy):
//
//   auto& ads = engine::AdSimulation::Current();
//   ads.ScriptLoad("Pangle", engine::AdFormat::Reward, engine::AdLoadOutcome::NoFill);
//   ads.ScriptShow("Pangle", engine::AdFormat::Reward, engine::AdShowOutcome::RewardAfterClose);
//   EXPECT_EQ(ads.LoadCount("Pangle", engine::AdFormat::Reward), 2);
//   ads.SetPolicy(engine::AdHeadlessPolicy::Manual);   // overlays stay until CloseOverlay()
//
// Countdowns of the overlay run on unscaled time, so a paused game (time scale 0) does
// not hold an advert up.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

enum class AdFormat { Reward, FullScreenVideo, Interstitial, Banner, Splash, Feed };
/// "reward", "fullscreen_video", "interstitial", "banner", "splash", "feed".
const char* AdFormatName(AdFormat format);

enum class AdLoadOutcome {
    Loaded,       // the advert arrives after the load delay
    Error,        // an error code and message
    NoFill,       // error 20001 "no fill"
    NeverAnswers  // no callback at all
};

enum class AdShowOutcome {
    WatchedToEnd,       // shown, completed, reward verified, closed
    ClosedEarly,        // shown, skipped, closed without a reward
    RewardNotVerified,  // shown, completed, reward verify false, closed
    RewardAfterClose,   // shown, completed, closed, then the reward verify arrives
    Click,              // shown, clicked, completed, verified, closed
    Skip,               // shown, skipped, closed
    ShowFails,          // the show fails at once
    SecondClose         // as WatchedToEnd, then a second close
};
const char* AdShowOutcomeName(AdShowOutcome outcome);

/// How an unscripted video or interstitial ends. Headless runs default to WatchToEnd so an
/// autoplay run is never held up; a window defaults to Manual (the player closes it).
enum class AdHeadlessPolicy { WatchToEnd, CloseEarly, Manual };

/// What a load asks of the network (the slot description).
struct AdSlot {
    std::string placementId;
    int imageWidth = 0, imageHeight = 0;
    int expressWidth = 0, expressHeight = 0;
    bool supportDeepLink = false;
    int adCount = 1;
    /// 0 unset, 1 vertical, 2 horizontal.
    int orientation = 0;
    std::string userId;
    std::string mediaExtra;
    bool splashButtonDownloadBar = false;
    bool downloadConfirmPopup = false;
    bool operator==(const AdSlot&) const = default;
};

struct AdLoadRecord {
    std::string network;
    AdFormat format = AdFormat::Reward;
    AdSlot slot;
    uint64_t ad = 0;
};
struct AdShowRecord {
    std::string network;
    AdFormat format = AdFormat::Reward;
    std::string placementId;
    uint64_t ad = 0;
};
struct AdDisposeRecord {
    std::string network;
    AdFormat format = AdFormat::Reward;
    uint64_t ad = 0;
};

struct AdLoadResult {
    bool ok = false;
    int code = 0;
    std::string message;
    /// The loaded advert's id (0 on error).
    uint64_t ad = 0;
};

/// The callbacks of one shown advert; any may be empty.
struct AdShowListener {
    std::function<void()> onShow;
    std::function<void()> onClick;
    std::function<void()> onVideoComplete;
    std::function<void()> onSkip;
    std::function<void()> onClose;
    std::function<void(bool verified)> onRewardVerify;
    std::function<void(const std::string& message)> onShowFailed;
};

class AdSimulation : public Service {
  public:
    explicit AdSimulation(App& app);
    ~AdSimulation() override;
    /// A full-screen advert on screen pauses the application (game time stands still behind it,
    /// as behind the advert activity on a phone); the last one closing resumes it.
    void EndOfFrame() override;
    static AdSimulation& Current();

    // --- scripting (tests) ---
    /// The next `times` loads of that network and format end this way (-1: every load).
    void ScriptLoad(const std::string& network, AdFormat format, AdLoadOutcome outcome, int times = 1,
                    int code = 40001, std::string message = "simulated load error");
    /// The next `times` shows end this way (-1: every show).
    void ScriptShow(const std::string& network, AdFormat format, AdShowOutcome outcome, int times = 1);
    void ClearScripts();
    int LoadDelayMs() const { return loadDelayMs_; }
    void SetLoadDelayMs(int ms) { loadDelayMs_ = ms; }
    AdHeadlessPolicy Policy() const { return policy_; }
    void SetPolicy(AdHeadlessPolicy policy) { policy_ = policy; }
    /// Countdown lengths of the overlay in unscaled seconds (video 15, interstitial 5, splash 5).
    float videoSeconds = 15, interstitialSeconds = 5, splashSeconds = 5;

    const std::vector<AdLoadRecord>& Loads() const { return loads_; }
    const std::vector<AdShowRecord>& Shows() const { return shows_; }
    const std::vector<AdDisposeRecord>& Disposes() const { return disposes_; }
    int LoadCount(const std::string& network, AdFormat format) const;
    int ShowCount(const std::string& network, AdFormat format) const;
    void ClearRecords();

    /// True while a full-screen overlay (video, interstitial, splash) is open.
    bool OverlayOpen() const;
    /// The open overlay's network and format (empty network when none).
    std::string OverlayNetwork() const;
    AdFormat OverlayFormat() const;
    /// True while a banner strip shows.
    bool BannerShowing() const;
    /// Presses the open overlay's close button (or the splash's skip) as a player would.
    bool CloseOverlay();
    /// Presses the banner strip's close button.
    bool CloseBanner();

    // --- for the simulated SDKs ---
    /// Starts a load; `done` runs later on the UI thread (never for NeverAnswers). Returns the
    /// advert id the load will give.
    uint64_t Load(const std::string& network, AdFormat format, const AdSlot& slot,
                  std::function<void(const AdLoadResult&)> done);
    /// Shows a loaded advert: opens the overlay and sends the listener's callbacks as the
    /// scripted outcome (or the overlay's ending) says.
    void Show(const std::string& network, AdFormat format, const std::string& placementId, uint64_t ad,
              AdShowListener listener);
    /// Forgets an advert; its overlay or banner, if open, goes without any callback.
    void Dispose(const std::string& network, AdFormat format, uint64_t ad);
    /// Runs `work` on the simulated UI thread `delayMs` later (at the earliest next frame).
    void Post(std::function<void()> work, int delayMs = 0);

    /// Called by the overlay when it ends: `watched` is true when its countdown ran out
    /// before the close, `clicked` when the picture was tapped.
    void OverlayEnded(uint64_t showId, bool watched, bool clicked);

  private:
    struct Pending {
        std::string network;
        AdFormat format;
        uint64_t ad;
        AdShowListener listener;
        bool scripted = false;
        AdShowOutcome outcome = AdShowOutcome::WatchedToEnd;
        Ref<GameObject> overlay;
    };
    struct Script {
        int times;
        AdLoadOutcome load;
        AdShowOutcome show;
        int code;
        std::string message;
    };
    static std::string Key(const std::string& network, AdFormat format);
    void Deliver(Pending p, AdShowOutcome outcome);
    void CloseOverlayObject(uint64_t showId);

    App& app_;
    std::map<std::string, std::deque<Script>> loadScripts_, showScripts_;
    std::vector<AdLoadRecord> loads_;
    std::vector<AdShowRecord> shows_;
    std::vector<AdDisposeRecord> disposes_;
    std::map<uint64_t, Pending> pending_;  // shows in flight by show id
    uint64_t nextAd_ = 1, nextShow_ = 1;
    int loadDelayMs_ = 300;
    AdHeadlessPolicy policy_;
    bool covering_ = false;  // a full-screen advert was open at the last frame end
};

}  // namespace engine
