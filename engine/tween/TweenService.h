#pragma once
// TweenService: the current App's tweens. It advances them once per frame in the Tweens step
// (after Update, routines and delayed invocations, before LateUpdate; see Tween.h), each on
// its own clock (scaled by default, unscaled when asked), and drops the killed ones.
#include <memory>
#include <vector>

#include "engine/core/App.h"

namespace engine {

class Object;
namespace detail {
struct TweenState;
}

class TweenService final : public Service {
  public:
    explicit TweenService(App& app);
    ~TweenService() override;

    void Tweens() override;

    /// Registers a new tween; one made during the Tweens step waits for the next frame.
    void Add(std::shared_ptr<detail::TweenState> tween);
    /// Kills every top-level tween whose target is `target` (for a GameObject, also those of
    /// its components, such as its transform); returns how many.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    /// Top-level tweens not killed (a sequence counts once, with its parts).
    int ActiveCount() const;
    /// Of those, the ones playing (not paused, not finished).
    int PlayingCount() const;

  private:
    void Sweep();
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    std::vector<std::shared_ptr<detail::TweenState>> pending_;
    bool updating_ = false;
};

}  // namespace engine
