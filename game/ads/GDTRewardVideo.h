#pragma once
// GDTRewardVideo: the Tencent GDT rewarded video, the facade's second rewarded source. One
// video is kept; a load clears the class-wide isLoaded until the network reports it loaded,
// and every close loads the next. The close pays (AdManager::HandleonInterstitialClosed
// with RewardSource::GDT) only when the network granted the reward for this show; otherwise
// the facade hears the not-finished close.
//
// Loads: one in flight at a time, so the facade's readiness query (asked often) starts a
// load only when none is under way. After a load error the next attempt waits 2 s, doubling
// up to kMaxBackoff (unscaled time; reset by a success).
#include <memory>

#include "engine/android/AndroidJavaObject.h"
#include "engine/android/AndroidJavaProxy.h"
#include "engine/core/Behaviour.h"

namespace Crashline {

class GDTRewardVideo : public engine::Behaviour {
  public:
    /// The listener of one load: isGet is set when the network grants the reward.
    struct Listener : engine::AndroidJavaProxy {
        Listener() : engine::AndroidJavaProxy("com.qq.e.ads.rewardvideo.RewardVideoADListener") {}
        bool isGet = false;
    };

    static bool isLoaded;
    static constexpr double kFirstBackoff = 2, kMaxBackoff = 120;
    engine::AndroidJavaObject rewardVideoAd;
    bool volumeOn = true;
    std::shared_ptr<Listener> listener;

    void LoadRewardVideoAD();
    void ShowRewardVideoAd();
    /// True while a load waits for its answer.
    bool Loading() const { return loading_; }
    /// True when a load may start now (none in flight, any back-off over).
    bool MayLoad() const;

  private:
    bool loading_ = false;
    double backoff_ = 0, retryAt_ = 0;
};

}  // namespace Crashline
