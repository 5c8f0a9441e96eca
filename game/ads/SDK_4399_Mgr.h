#pragma once
// SDK_4399_Mgr: the bridge to the 4399 advert union, placed in builds for the 4399 channel.
// It initialises the SDK with the channel position settings and keeps an interstitial, a
// rewarded video and a full-screen video loaded; the rewarded video reports its result to
// TMADManager (RewardComplete when it was watched to the end, RewardUnFinishClose when not)
// and a closed banner reports TMADManager::BannerClose. Android calls run on the UI thread.
//
// Retries: a failed load of a kind tries again after 5 s, doubling up to kMaxBackoff (a
// success resets it); a close loads the next one 5 s later. Each delayed action belongs to
// its kind, and a show of a kind cancels only that kind's pending actions.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/android/AndroidJavaObject.h"
#include "engine/android/AndroidJavaProxy.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Crashline {

class SDK_4399_Mgr : public engine::Behaviour {
  public:
    enum class Kind { Banner, Splash, Interstitial, FullScreenVideo, RewardVideo };
    static constexpr float kRetrySeconds = 5, kMaxBackoff = 120;
    static constexpr int kHorizontal = 2;

    static SDK_4399_Mgr* ins;
    /// The rewarded video was watched to the end (cleared after every close).
    static bool isComp;

    std::string appId, bannerId, splash, inter_pic, inter_video, reward;
    engine::AndroidJavaObject banner, interstitial, rewardVideo, fullScreenVideo;

    void ShowBanner();
    void HideBanner();
    void ShowSplash();
    void ShowInterstitial();
    void ShowFullScreenVideo();
    void ShowRewardVideo();
    void LoadInterstitial();
    void LoadRewardVideo();
    void LoadFullScreenVideo();
    /// Runs `action` after `seconds` (scaled time) as a pending action of `kind`.
    void DelayDo(Kind kind, float seconds, std::function<void()> action);
    /// Pending delayed actions of a kind.
    int Pending(Kind kind) const;
    /// The wait of the kind's next retry after a failure (0 before the first).
    float Backoff(Kind kind) const;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void InitSdk();
    void CancelPending(Kind kind);
    void Failed(Kind kind, std::function<void()> retry);
    void Succeeded(Kind kind) { backoff_[kind] = 0; }
    static engine::Routine Delay(engine::Ref<SDK_4399_Mgr> self, Kind kind, uint64_t token, float seconds,
                                 std::function<void()> action);
    std::shared_ptr<engine::AndroidJavaProxy> initListener_, interListener_, rewardListener_, fullListener_,
        bannerListener_, splashListener_;
    engine::AndroidJavaObject root_, splashLayout_;
    std::map<Kind, std::vector<std::pair<uint64_t, engine::RoutineId>>> pending_;
    std::map<Kind, float> backoff_;
    uint64_t nextToken_ = 1;
};

}  // namespace Crashline
