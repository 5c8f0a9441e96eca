#pragma once
// TMADManager: the front door of every advert the game shows. The game calls only its
// static operations (and AdManager::ShowOverAD / IsRewardReady / onInterstitialClosed).
// It keeps the caps and cool-downs that hold whichever network serves the advert, and
// raises the process-wide reward events. All state is class-wide and lives for the whole
// process; the component only lowers the cool-downs every frame (scaled time).
//
// Rewarded video, as a video button uses it:
//
//   if (TMADManager::IsRewardReady()) {          // false: hide or grey the button
//       pending_ = true;                          // this button asked
//       TMADManager::ShowRewardAD();
//   }
//   // while enabled:  AdManager::Instance()->onInterstitialClosed.Add([this] {...}, this);
//   // on disable:     AdManager::Instance()->onInterstitialClosed.RemoveOwner(this);
//   // in the handler: if (pending_) { pending_ = false; GrantReward(); }
//
// onInterstitialClosed is raised exactly once per rewarded show that was watched to the end,
// and only by the source that served that show; onInterstitialNotFinishClosed once when it
// was closed early. Nothing is raised when the ready list emptied before the show.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Crashline {

class TMADManager : public engine::Behaviour {
  public:
    static TMADManager* Instance();

    static engine::Event<> onRewardComplete;
    static engine::Event<> onRewardUnFinish;
    static int bannerCloseTimes;
    static bool firstShowSpashAD;
    static bool bannerIsShow;
    static float bannerCloseCD;
    static float InterstitialCD;
    static int InterstitialShowCD;
    static int interstitialType;

    static constexpr float bannerCloseMaxCD() { return 0; }
    static constexpr float InterstitialMaxCD() { return 0; }
    static constexpr int InterstitialMaxShowCD() { return 0; }

    /// A rewarded video is ready now (same as AdManager::IsRewardReady).
    static bool IsRewardReady();
    /// Shows a rewarded video through the AdManager (nothing without one).
    static void ShowRewardAD();
    /// Interstitial request with the count and time cool-downs.
    static void ShowInterstitialAD();
    /// Both bypass the cool-downs (AdManager::ShowUnsafeInterstitial).
    static void ShowInterstitialImageAD();
    static void ShowInterstitialVideoAD();
    /// Banner show and hide; after more than four user closes the banner stays away.
    static void ShowBanner();
    static void HideBanner();
    /// A network reports that the user closed its banner.
    static void BannerClose();
    static void ShowSpashAD();
    static void ShowSpashADOneTime();
    static void RewardComplete();
    static void RewardUnFinishClose();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace Crashline
