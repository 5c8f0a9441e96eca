#pragma once
// The inside of a tween, shared by the Tween handle, the TweenService and the DO... helpers.
// Game code uses Tween.h; this header is for code that makes new kinds of tweens.
#include <cmath>
#include <cstdint>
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
#include "engine/tween/Tween.h"

namespace engine::detail {

struct TweenState {
    enum class Kind { Tweener, Sequence };
    Kind kind = Kind::Tweener;

    // Settings.
    float duration = 0.0f;  // one pass, seconds
    float delay = 0.0f;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::kDefaultShape;
    float period = 0.0f;
    EaseCurve curve;
    bool autoKill = true;
    bool unscaled = false;
    bool relative = false;
    bool hasTarget = false;
    Ref<Object> target;

    // Run state.
    bool active = true;    // not killed
    bool playing = true;   // not paused
    bool started = false;  // start values read, OnStart fired
    bool complete = false;
    bool delayDone = false;
    bool owned = false;  // a part of a sequence, advanced by it
    double delayElapsed = 0.0;
    double position = 0.0;  // seconds played, without the delay
    int completedLoops = 0;
    uint64_t generation = 0;  // bumped by Restart, Rewind and Complete: callbacks can see a jump

    // Values: startup reads the start value (and the end, when relative); apply shows the
    // eased fraction of pass `loop` (the pass index matters only for Incremental loops).
    std::function<void(bool relative)> startup;
    std::function<void(float eased, int loop)> apply;

    Tween::Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Sequences.
    struct Part {
        float at = 0.0f;
        std::shared_ptr<TweenState> tween;  // or a callback
        Tween::Callback callback;
        bool fired = false;
    };
    std::vector<Part> parts;
    float lastAppendAt = 0.0f;
    int sequenceLoop = 0;
    float sequenceTime = 0.0f;

    double FullDuration() const {
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return static_cast<double>(duration) * loops;
    }
    bool TargetAlive() const { return !hasTarget || target.Get() != nullptr; }
};

/// A new tween registered with the current App's TweenService (inactive when there is no App).
std::shared_ptr<TweenState> NewTweenState(TweenState::Kind kind, float duration);
/// Drops the callbacks and parts of a killed tween, so captured handles cannot keep it alive.
void ReleaseTweenState(TweenState& s);
/// One step of a playing top-level tween: `dt` seconds of its own clock.
void AdvanceTween(TweenState& s, double dt);
/// Kills the tween; silent: no Complete and no OnKill (its target is gone).
void KillTween(TweenState& s, bool complete, bool silent);

/// Arithmetic a value tween needs. Change is "end minus start"; Step adds a change.
template <class T>
struct TweenValue {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Step(const T& start, const T& change, int times) {
        return start + change * static_cast<float>(times);
    }
    static T Change(const T& start, const T& end) { return end - start; }
};
template <>
struct TweenValue<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Step(const Color& s, const Color& c, int n) {
        float f = static_cast<float>(n);
        return {s.r + c.r * f, s.g + c.g * f, s.b + c.b * f, s.a + c.a * f};
    }
    static Color Change(const Color& s, const Color& e) {
        return {e.r - s.r, e.g - s.g, e.b - s.b, e.a - s.a};
    }
};
template <>
struct TweenValue<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    static Quaternion Step(const Quaternion& s, const Quaternion& c, int n) {
        Quaternion q = s;
        for (int i = 0; i < n; ++i) q = q * c;
        return q.Normalized();
    }
    static Quaternion Change(const Quaternion& s, const Quaternion& e) { return Quaternion::Inverse(s) * e; }
};

/// A value tween from getter() to `end`. `adjustEnd(start, end)` may rewrite the end once the
/// start is known (the Euler rotations take the short way with it).
template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                     std::function<T(const T&, const T&)> adjustEnd = {}) {
    auto s = NewTweenState(TweenState::Kind::Tweener, duration);
    struct Values {
        T start{}, end{}, change{};
    };
    auto v = std::make_shared<Values>();
    v->end = end;
    const T endInput = end;
    s->startup = [v, getter, endInput, adjustEnd](bool relative) {
        v->start = getter ? getter() : T{};
        if (relative) {
            v->end = TweenValue<T>::Step(v->start, endInput, 1);
        } else {
            v->end = adjustEnd ? adjustEnd(v->start, endInput) : endInput;
        }
        v->change = TweenValue<T>::Change(v->start, v->end);
    };
    s->apply = [v, setter](float eased, int loop) {
        if (!setter) return;
        if (loop <= 0) {
            setter(TweenValue<T>::Lerp(v->start, v->end, eased));
            return;
        }
        T base = TweenValue<T>::Step(v->start, v->change, loop);
        setter(TweenValue<T>::Lerp(base, TweenValue<T>::Step(base, v->change, 1), eased));
    };
    return Tween(s);
}

}  // namespace engine::detail
