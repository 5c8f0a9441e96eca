#pragma once
// ChannelBridge: what every store-channel bridge shares. It takes over the advert front door
// (ChannelAds) while it lives, waits for privacy consent before its first advert load, and
// runs delayed calls on game time, each under a kind so a show or hide cancels only its own
// kind's pending call (a hidden banner never comes back through its retry; the reward and
// interstitial reloads keep going).
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Crashline {

class ChannelBridge : public engine::Behaviour {
  public:
    enum class Delay { Banner, Interstitial, InterstitialPic, Reward, Splash, Other };
    /// The retry delay of every bridge (seconds).
    static constexpr float kRetrySeconds = 5;

    /// Waits `time` seconds of game time, then runs `cb` (nothing when empty).
    void DelayDo(float time, std::function<void()> cb, Delay kind = Delay::Other);
    /// The same on real (unscaled) time.
    void DelayDoRealtime(float time, std::function<void()> cb, Delay kind = Delay::Other);
    /// Cancels the pending delayed calls of one kind.
    void CancelDelay(Delay kind);
    /// Pending delayed calls of the kind (tests).
    int PendingDelays(Delay kind) const;

  protected:
    /// The channel's operations behind the front door; `owner` is this bridge.
    void TakeFrontDoor(std::function<bool()> rewardReady, std::function<void()> reward,
                       std::function<void()> interPic, std::function<void()> interVideo,
                       std::function<void()> banner, std::function<void()> hideBanner,
                       std::function<void()> splash);
    void ReleaseFrontDoor();
    /// Runs `onConsent` now when consent is known in this run, else as soon as it is.
    void WhenConsented(std::function<void()> onConsent);
    void Update() override;
    void OnDestroy() override;

  private:
    static engine::Routine Wait(ChannelBridge* self, float time, bool realtime, std::function<void()> cb,
                                uint64_t token);
    void StartDelay(float time, bool realtime, std::function<void()> cb, Delay kind);
    struct Pending {
        Delay kind;
        engine::RoutineId id;
    };
    std::map<uint64_t, Pending> pending_;
    uint64_t nextToken_ = 1;
};

}  // namespace Crashline
