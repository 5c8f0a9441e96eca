#pragma once
// AdManager: the advert facade. It owns one adapter per network (made when the switch
// record arrives), decides from the record which adapter serves the banner, the next
// interstitial and the next rewarded video, keeps a minimum-interval timer per network, and
// turns the adapters' completions into onInterstitialClosed / onInterstitialNotFinishClosed.
//
// Public API for a rewarded-video button (see also TMADManager.h):
//   - AdManager::IsRewardReady() / TMADManager::IsRewardReady(): a video can be shown now.
//   - TMADManager::ShowRewardAD(): shows one (rotating between the ready sources).
//   - AdManager::Instance()->onInterstitialClosed: raised exactly once when the video that
//     was started is watched to the end; onInterstitialNotFinishClosed once when it is
//     closed early. Subscribe with the button as owner while it is enabled
//     (Add(fn, this) / RemoveOwner(this)); grant the reward only when the button itself
//     asked (keep a pending flag), since another button may have started the video.
// Only the source serving the rewarded show in flight can complete it, once: an
// interstitial's close, a second close or a late verify pays nothing, and with an empty
// ready list the show does nothing and raises nothing.
//
// Timers: the network timers count scaled seconds (a paused game stops them);
// overFullScreenTime counts unscaled seconds.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/services/TamselInterface.h"

namespace Crashline {

class AdInterface;
class AdMobImplemention;
class AdBUImplemention;
class AdBUSpashImplemention;
class AdBUVideoImplemention;
class AdBURewardImplemention;
class FaceBookImplemention;
class AdGDTImplemention;
class AdPavoImplemention;
class AdDummyImplemention;
class AdVungleImplemention;
class AdTamselImplemention;

class AdManager : public engine::Behaviour {
  public:
    enum class ShowADType { Normal = 0, GDT = 1 };
    enum class ADType { Admob = 0, Pavo = 1, Vungle = 2, FaceBook = 3, Left = 4 };
    enum class ChineseADType {
        Admob = 0,
        GDT = 1,
        Pavo = 2,
        Vungle = 3,
        Mogo = 4,
        Left = 5,
        BuImp = 6,
        BuSpash = 7,
        BuVideo = 8
    };
    /// Who serves a rewarded show (the one in flight, or the one reporting a close).
    enum class RewardSource { None, BuReward, Pavo, GDT, Other, Channel };

    /// The GDT rewarded-video bridge, when the build has one: asked whether its video is
    /// loaded (which also refills it) and told to show it; it reports through
    /// HandleonInterstitialClosed / HandleonInterstitialNotFinishClosed with RewardSource::GDT.
    struct GDTRewardBridge {
        std::function<bool()> RewardIsLoaded;
        std::function<void()> ShowRewardVideoAd;
    };
    static GDTRewardBridge gdtReward;

    static AdManager* Instance();
    AdManager();
    ~AdManager() override;

    std::unique_ptr<AdMobImplemention> _admobImp;
    std::unique_ptr<AdBUImplemention> _adBUImp;
    std::unique_ptr<AdBUSpashImplemention> _adBUSpash;
    std::unique_ptr<AdBUVideoImplemention> _adBUVideo;
    std::unique_ptr<AdBURewardImplemention> _adBUReward;
    std::unique_ptr<FaceBookImplemention> _facebookImp;
    std::unique_ptr<AdGDTImplemention> _adGDTImp;
    std::unique_ptr<AdPavoImplemention> _adPavoImp;
    std::unique_ptr<AdDummyImplemention> _adDummyImp;
    std::unique_ptr<AdVungleImplemention> _adVungleImp;
    std::unique_ptr<AdTamselImplemention> _adTMImpl;
    AdInterface* _targetAdBanner = nullptr;
    bool _bannerWanted = false;  // the last show or hide asked of the facade, kept until a target exists
    AdInterface* _targetAdInterstitial = nullptr;
    AdInterface* _targetAdEncouragedInterstitial = nullptr;

    float admob_time = 10000, pavoad_time = 10000, mango_time = 10000, facebook_time = 10000,
          vungle_time = 10000, gdt_time = 10000, buImp_time = 10000, buSpash_time = 10000,
          buVideo_time = 10000;
    float overFullScreenTime = 0;

    engine::Event<> onInterstitialClosed;
    engine::Event<> onInterstitialNotFinishClosed;

    std::optional<TamselInterface> m_tmInterface;
    std::array<ADType, 5> adList{};
    std::array<ChineseADType, 6> chineseAdList{};
    int rewardTypeID = 0;
    ShowADType rewardADType = ShowADType::Normal;
    bool rewardFirstCheck = true;
    ShowADType fullScreenADType = ShowADType::Normal;
    bool fullscreenFirstCheck = true;

    // --- game-facing ---
    static bool IsRewardReady();
    /// Level-end interstitial request.
    static void ShowOverAD();
    void CleanADCD() { overFullScreenTime = 0; }
    static void ShowUnsafeInterstitial();
    void ShowButtonInterstitial(const std::string& positionTag);
    void ShowSplashInterstitial();
    bool isSplashInterstitialLoaded() const;
    static bool UseGDT() { return true; }

    // --- properties ---
    void SetShowBanner(bool value);
    void SetShowInterstitial(bool value);
    void SetShowEncouragedInterstitial(bool value);
    /// Chooses _targetAdInterstitial from the priority list (safe: the safe switches, overseas only).
    void SetInterstitialSafe(bool safe);
    bool isInterstitialLoaded() const;

    // --- steps, public for the demo panels and tests ---
    void HandleonInterfaceFinish(const TamselInterface& record);
    void HandleonInterstitialClosed(RewardSource source);
    void HandleonInterstitialNotFinishClosed(RewardSource source);
    void SortAdList();
    void ChineseSortAdList();
    std::vector<ShowADType> ReadyRewardTypeList();
    /// Rotates to the next ready source; false when none is ready.
    bool CheckRewardADType();
    void CheckFullScreenADType();
    RewardSource RewardInFlight() const { return rewardInFlight_; }
    static const char* TargetName(const AdInterface* target);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Subscribe();
    void ApplyHeadlessEnding();
    RewardSource SourceOf(const AdInterface* target) const;
    AdInterface* Dummy() const;
    bool started_ = false;
    RewardSource rewardInFlight_ = RewardSource::None;
};

}  // namespace Crashline
