/*
 * Runs delayed calls as coroutines and keeps a table of those still waiting, so one kind can be
 * cancelled while the others go on. It also puts a channel's operations into ChannelAds and gives
 * them up on destruction. A subclass that overrides OnDestroy has to call the one here for that to
 * happen.
 */
#include "game/channels/ChannelBridge.h"

#include "game/ads/ChannelAds.h"
#include "game/services/ConsentGate.h"

namespace Crashline {

void ChannelBridge::DelayDo(float time, std::function<void()> cb, Delay kind) {
    StartDelay(time, false, std::move(cb), kind);
}

void ChannelBridge::DelayDoRealtime(float time, std::function<void()> cb, Delay kind) {
    StartDelay(time, true, std::move(cb), kind);
}

void ChannelBridge::StartDelay(float time, bool realtime, std::function<void()> cb, Delay kind) {
    uint64_t token = nextToken_++;
    // The entry exists before the coroutine starts because Wait erases it by token. The id is
    // filled in afterwards, and only if the entry is still there, so a wait that has already ended
    // is not put back.
    pending_[token] = {kind, 0};
    engine::RoutineId id = StartCoroutine(Wait(this, time, realtime, std::move(cb), token));
    if (auto it = pending_.find(token); it != pending_.end()) it->second.id = id;
}

engine::Routine ChannelBridge::Wait(ChannelBridge* self, float time, bool realtime, std::function<void()> cb,
                                    uint64_t token) {
    if (realtime)
        co_await engine::WaitForSecondsRealtime{time};
    else
        co_await engine::WaitForSeconds{time};
    // Erased before the callback runs, so a callback that cancels its own kind does not stop the
    // coroutine it is running in.
    self->pending_.erase(token);
    if (cb) cb();
}

void ChannelBridge::CancelDelay(Delay kind) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.kind == kind) {
            StopCoroutine(it->second.id);
            // erase returns the next entry, so only the other branch steps forward.
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

int ChannelBridge::PendingDelays(Delay kind) const {
    int n = 0;
    for (auto& [token, p] : pending_) n += p.kind == kind;
    return n;
}

void ChannelBridge::TakeFrontDoor(std::function<bool()> rewardReady, std::function<void()> reward,
                                  std::function<void()> interPic, std::function<void()> interVideo,
                                  std::function<void()> banner, std::function<void()> hideBanner,
                                  std::function<void()> splash) {
    // Filled by position: the order here must match the fields of ChannelAds::current, with the
    // owner last.
    ChannelAds::current = {
        std::move(rewardReady), std::move(reward),     std::move(interPic), std::move(interVideo),
        std::move(banner),      std::move(hideBanner), std::move(splash),   this};
}

void ChannelBridge::ReleaseFrontDoor() {
    ChannelAds::Release(this);
}

void ChannelBridge::WhenConsented(std::function<void()> onConsent) {
    // Consent known in this run, not merely stored: a developer start without the publisher
    // layer never opens the gate, so its bridge stays idle too.
    ConsentGate::WhenOpen(this, std::move(onConsent));
}

void ChannelBridge::Update() {}

void ChannelBridge::OnDestroy() {
    ReleaseFrontDoor();
}

}  // namespace Crashline
