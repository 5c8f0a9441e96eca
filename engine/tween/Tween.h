#pragma once
// Tweens: a value moved from where it is to a target over a duration with an easing curve,
// with a start delay, repetition, callbacks and a handle to pause, restart or kill it.
//
//   engine::DOLocalMove(panel, {0, 120, 0}, 0.3f).SetEase(engine::Ease::OutBack)
//       .OnComplete([this] { canStart = true; });
//   engine::Tween::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 1.0f);
//
// When tweens run: the TweenService advances every tween once per frame in the Tweens step,
// which comes after Update, the routines resumed after it and the delayed invocations, and
// before LateUpdate. A tween made before that step (in Update, a routine, an invoke) takes
// its first step in the same frame; one made during the step (in another tween's callback)
// takes it on the next frame.
//
// Time: scaled game time by default, so a time scale of 0.00001 all but freezes them;
// SetUpdate(true) runs a tween on unscaled (real) time instead.
//
// Start values are read when the tween starts (after its delay), not when it is made, and are
// kept for Restart and Rewind. Repetition: SetLoops(n) plays n passes (-1 for ever); Restart
// jumps back to the start each pass, Yoyo alternates direction (pass 2 runs back), Incremental
// adds the change again each pass.
//
// Handles are cheap to copy. A killed tween's handle stays safe to call and does nothing.
// A tween with a target (every DO... helper sets it) stops silently, without callbacks, once
// its target object is destroyed; Tween::Kill(target) kills every tween of one object.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {
struct TweenState;
}

class Tween {
  public:
    using Callback = std::function<void()>;

    /// A none handle (IsActive() is false; every call does nothing).
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    /// Moves a value from getter() (read at start) to `end` over `duration` seconds.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration);
    /// Spherical interpolation along the short way.
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Quaternion end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration);
    /// A tween that changes nothing: a timer with the tween's delay, loops and callbacks.
    static Tween Interval(float duration);

    // ---- settings (chainable; call them right after making the tween) --------------------
    /// Seconds before the first pass (and again after Restart()). Typical 0.1.
    Tween& SetDelay(float seconds);
    /// Default OutQuad. overshootOrAmplitude: back overshoot (1.70158) or elastic amplitude (1).
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    Tween& SetEase(EaseCurve curve);
    /// Number of passes; -1 repeats for ever. Default 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// false: the tween is kept after it ends (IsActive stays true) so it can Restart.
    Tween& SetAutoKill(bool autoKill);
    /// true: runs on unscaled (real) time; false (default): on scaled game time.
    Tween& SetUpdate(bool unscaledTime);
    /// The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// The object whose destruction stops the tween; the DO... helpers set it.
    Tween& SetTarget(Object* target);

    Tween& OnStart(Callback fn);         // once, when the first pass begins (after the delay)
    Tween& OnUpdate(Callback fn);        // every step
    Tween& OnStepComplete(Callback fn);  // at the end of each pass
    Tween& OnComplete(Callback fn);      // at the end of the last pass
    Tween& OnKill(Callback fn);          // when killed (not when its target is destroyed)

    // ---- control --------------------------------------------------------------------------
    void Pause();
    void Play();
    /// Back to the start values, the delay again, playing.
    void Restart();
    /// Back to the start values, the delay again, paused.
    void Rewind();
    /// Jumps to the end (fires OnComplete). Tweens that loop for ever have no end: ignored.
    void Complete();
    /// Stops it for good; with `complete`, first jumps to the end as Complete() does.
    void Kill(bool complete = false);

    // ---- state ----------------------------------------------------------------------------
    /// Not killed (a finished tween with SetAutoKill(false) stays active).
    bool IsActive() const;
    /// Active, not paused and not finished (true while waiting out its delay).
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds played, without the delay; with includeLoops false, within the current pass.
    float Elapsed(bool includeLoops = true) const;
    /// One pass, or all passes (infinity for loops of -1).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return state_ == o.state_; }

    /// Kills every tween whose target is `target` (for a GameObject, also the tweens of its
    /// components: its transform, its image); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);

    const std::shared_ptr<detail::TweenState>& State() const { return state_; }

  protected:
    std::shared_ptr<detail::TweenState> state_;
};

/// Tweens placed on one timeline and played as one tween. The parts are owned by the
/// sequence: their own delay counts as time before them, and they may not loop for ever.
class Sequence : public Tween {
  public:
    Sequence() = default;
    /// A new, empty, playing sequence (it starts on the next Tweens step).
    static Sequence Create();

    /// After everything added so far.
    Sequence& Append(Tween tween);
    /// At the same time as the last appended (or joined) tween.
    Sequence& Join(Tween tween);
    /// At `atSeconds` from the sequence's start.
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float atSeconds, Callback fn);
};

}  // namespace engine
