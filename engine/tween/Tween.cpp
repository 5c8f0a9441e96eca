/*
 * Runs tweens and sequences as clocks over a shared TweenState. Setters write its settings;
 * AdvanceTween counts off the delay, starts the tween once and gives MoveTo the new position.
 * MoveTo picks the pass, lets RenderAt turn time into an eased fraction, then fires the callbacks.
 * For a sequence that fraction becomes a time on its own timeline, which MoveParts hands down to
 * the parts, so nested sequences recurse. A callback may kill, restart or complete its own tween,
 * so a step checks active and generation before it carries on after one. Tween parts must be added
 * before their sequence starts.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/TweenState.h"

namespace engine {

ENGINE_ENUM(LoopType, LoopType,
            {{LoopType::Restart, "Restart"},
             {LoopType::Yoyo, "Yoyo"},
             {LoopType::Incremental, "Incremental"}});

namespace detail {
namespace {

constexpr const char* kLog = "tween";

// Callbacks are copied before the call: a callback may replace itself or kill its tween.
// Returns false when the tween must stop this step (killed, or jumped by Restart/Complete).
bool Call(TweenState& s, const Tween::Callback& fn, uint64_t generation) {
    // An empty callback still goes on to the check below, so callers can use the result without
    // testing fn first.
    if (fn) {
        Tween::Callback copy = fn;
        copy();
    }
    // Restart, Rewind and Complete each raise the generation, so a step that began under the old
    // number stops here instead of writing over the new position.
    return s.active && s.generation == generation;
}

// Only the input is held to 0..1. The result may leave that range, as back and elastic curves do,
// and a custom ease with no curve set is linear.
float EaseOf(const TweenState& s, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (s.ease == Ease::Custom) return s.curve ? s.curve(t) : t;
    return Easing::Evaluate(s.ease, t, s.overshoot, s.period);
}

// Index of the final pass, counted from 0: 3 loops give 2, and 0 loops count as one pass and give
// 0. Endless tweens get INT_MAX, so the clamp in LoopIndexAt still fits an int.
int LastLoop(const TweenState& s) {
    return s.loops < 0 ? INT_MAX : std::max(s.loops, 1) - 1;
}

// A position on a boundary belongs to the next pass, except at the very end. With a duration of 2
// and 3 loops, position 4 is pass 2, and position 6 gives 3, clamped to 2, so the caller sees the
// end of the last pass and not the start of a fourth.
int LoopIndexAt(const TweenState& s, double pos) {
    if (s.duration <= 0.0f) return LastLoop(s);
    double k = std::floor(pos / s.duration);
    if (k < 0) k = 0;
    if (k > LastLoop(s)) k = LastLoop(s);
    return static_cast<int>(k);
}

// Runs once in a tween's life, since nothing here clears started again. Relative is handed over at
// this point, so changing it later has no effect on a started tween.
void StartUp(TweenState& s) {
    s.started = true;
    if (s.startup) s.startup(s.relative);
}

// Declared early because the calls form a ring: RenderPart calls RenderAt, which calls MoveParts,
// which calls RenderPart for each part.
void RenderPart(TweenState& c, double local);

void RewindParts(TweenState& s) {
    // Goes from last to first, so where several parts drive the same value, the earliest added
    // writes last and its start value is the one that stays.
    for (size_t i = s.parts.size(); i-- > 0;) {
        auto part = s.parts[i];  // copy: rendering may run callbacks that touch the list
        if (part.tween) {
            // A part that has not started has changed nothing yet, and rendering it would start it
            // too early.
            if (part.tween->started) RenderPart(*part.tween, 0.0);
        } else if (i < s.parts.size()) {
            // Cleared without calling the callback, so it can fire again on the next pass.
            s.parts[i].fired = false;
        }
    }
    s.sequenceTime = 0.0f;
}

// Moves a sequence's parts from its last time to `t` (sequence seconds within one pass).
void MoveParts(TweenState& s, float t) {
    const float from = s.sequenceTime;
    // Stored before any part runs, so a callback that rewinds the sequence sets the time last and
    // its value is kept.
    s.sequenceTime = t;
    const uint64_t gen = s.generation;
    // Equal times count as forward, so a callback placed at 0 fires even when the first step has
    // no length.
    if (t >= from) {
        // Parts run in the order they were added, not by their time. A part that has ended is
        // still rendered at its end, so among started parts that drive one value the last added
        // wins.
        for (size_t i = 0; i < s.parts.size(); ++i) {
            auto part = s.parts[i];
            if (part.tween) {
                // A part at 1 with a delay of 0.5 is 0.5 seconds in when the sequence is at 2. A
                // negative result means its turn has not come, which RenderPart handles.
                RenderPart(*part.tween, t - part.at - part.tween->delay);
            } else if (!part.fired && part.at <= t) {
                // Marked before the call, because the callback may change the list or rewind the
                // sequence, which clears the mark again.
                s.parts[i].fired = true;
                if (!Call(s, part.callback, gen)) return;
            }
        }
    } else {
        // Time runs back here, so parts are undone in reverse order. Callbacks fire again as they
        // are crossed, and clearing their mark lets them fire on the next way forward.
        for (size_t i = s.parts.size(); i-- > 0;) {
            auto part = s.parts[i];
            if (part.tween) {
                if (part.tween->started)
                    RenderPart(*part.tween, std::max(0.0, double(t) - part.at - part.tween->delay));
            } else if (part.fired && part.at > t) {
                s.parts[i].fired = false;
                if (!Call(s, part.callback, gen)) return;
            }
        }
    }
}

// Shows pass `k` at `local` seconds into it.
void RenderAt(TweenState& s, int k, double local) {
    // Checked on each render, because an earlier callback or part in the same step may have
    // destroyed the target.
    if (!s.TargetAlive()) return;
    const double d = s.duration;
    local = std::clamp(local, 0.0, d);
    const bool backwards = s.loopType == LoopType::Yoyo && (k % 2) == 1;
    float frac;
    if (d > 0.0) {
        // Mirrors the time before easing, so the way back retraces the same curve. With a duration
        // of 2, 0.5 seconds into pass 1 becomes 1.5, a fraction of 0.75.
        if (backwards) local = d - local;
        frac = static_cast<float>(local / d);
    } else {
        // With no length there is nothing to divide by, so the pass shows its end at once: 1 going
        // forward, 0 on a Yoyo pass that runs back.
        frac = backwards ? 0.0f : 1.0f;
    }
    const float eased = EaseOf(s, frac);
    if (s.kind == TweenState::Kind::Tweener) {
        // Only Incremental gets the pass number, which lets apply add the change once per earlier
        // pass; the others get 0.
        if (s.apply) s.apply(eased, s.loopType == LoopType::Incremental ? k : 0);
        return;
    }
    if (k != s.sequenceLoop) {
        // Yoyo runs the parts back through time; the other loop types start the parts over.
        if (s.loopType != LoopType::Yoyo) RewindParts(s);
        s.sequenceLoop = k;
    }
    // The ease of a sequence bends its clock, not its parts' values: an eased 0.25 over 4 seconds
    // puts the parts at second 1.
    MoveParts(s, static_cast<float>(eased * d));
}

// A sequence part at `local` seconds of its own timeline (its delay already taken off).
void RenderPart(TweenState& c, double local) {
    if (!c.active) return;
    const uint64_t gen = c.generation;
    // Before its turn an unstarted part is left alone, so its start value is read only when it
    // begins. A started one is held at its start.
    if (local < 0.0) {
        if (!c.started) return;
        local = 0.0;
    }
    if (!c.started) {
        StartUp(c);
        if (!Call(c, c.onStart, gen)) return;
    }
    const double full = c.FullDuration();
    // Times past the end stay at the end, so a finished part keeps its final value while the
    // sequence plays on.
    local = std::min(local, full);
    c.position = local;
    const int k = LoopIndexAt(c, local);
    RenderAt(c, k, local - double(k) * c.duration);
    if (!Call(c, c.onUpdate, gen)) return;
    if (local >= full) {
        if (!c.complete) {
            // The flag limits onComplete to once per arrival at the end. Going back before the end
            // clears it, so a looping sequence fires it again on each pass.
            c.complete = true;
            Call(c, c.onComplete, gen);
        }
    } else {
        c.complete = false;
    }
}

// Moves a top-level tween to `to` seconds (without its delay), firing its callbacks.
void MoveTo(TweenState& s, double to) {
    const double full = s.FullDuration();
    to = std::min(to, full);
    const int k0 = LoopIndexAt(s, s.position);
    const int k1 = LoopIndexAt(s, to);
    const uint64_t gen = s.generation;
    s.position = to;
    // A sequence must pass the end of every pass it crosses so its callbacks fire.
    if (s.kind == TweenState::Kind::Sequence) {
        // From 0.9 to 1.1 with a duration of 1, this first shows pass 0 at its end, and then the
        // line after the loop shows pass 1 at 0.1. Plain tweens skip it, as only their last value
        // matters.
        for (int k = k0; k < k1; ++k) {
            RenderAt(s, k, s.duration);
            if (!s.active || s.generation != gen) return;
        }
    }
    RenderAt(s, k1, to - double(k1) * s.duration);
    if (!s.active || s.generation != gen) return;
    if (!Call(s, s.onUpdate, gen)) return;
    const bool finished = to >= full;
    int passes = s.completedLoops;
    if (finished)
        passes = s.loops;
    else if (s.duration > 0.0f)
        passes = static_cast<int>(std::floor(to / s.duration));
    // One long step may end several passes, and each gets its own call: from 0.5 to 2.5 with a
    // duration of 1 fires twice. On finishing, the target is the loop count itself, so rounding in
    // the division cannot lose a pass.
    while (s.completedLoops < passes) {
        ++s.completedLoops;
        if (!Call(s, s.onStepComplete, gen)) return;
    }
    if (finished) {
        // Set before the callback, so IsComplete() is already true inside it. If onComplete
        // restarts the tween, the return below also skips the automatic kill.
        s.complete = true;
        if (!Call(s, s.onComplete, gen)) return;
        if (s.autoKill) KillTween(s, false, false);
    }
}

// Leaves started set, so the start values read the first time are used again and onStart does not
// fire twice.
void ResetToStart(TweenState& s, bool play) {
    ++s.generation;
    s.delayElapsed = 0.0;
    s.delayDone = false;
    s.complete = false;
    s.completedLoops = 0;
    s.position = 0.0;
    s.playing = play;
    // Nothing has been applied yet, so there is no value to put back.
    if (!s.started) return;
    if (s.kind == TweenState::Kind::Sequence) {
        RewindParts(s);
        s.sequenceLoop = 0;
    } else {
        RenderAt(s, 0, 0.0);
    }
}

void CompleteTween(TweenState& s) {
    if (!s.active || s.complete) return;
    if (s.loops < 0) {
        Log::Debug(kLog, "Complete() ignored: the tween loops for ever");
        return;
    }
    // Makes any step of this tween that is still running stop when its callback returns.
    ++s.generation;
    s.delayDone = true;
    // Completing during the delay still has to read the start values first, since relative and
    // incremental ends depend on them.
    if (!s.started) {
        StartUp(s);
        if (!Call(s, s.onStart, s.generation)) return;
    }
    MoveTo(s, s.FullDuration());
}

}  // namespace

std::shared_ptr<TweenState> NewTweenState(TweenState::Kind kind, float duration) {
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    // Negative, infinite and NaN durations all become 0, so later divisions need only a check for
    // zero.
    s->duration = std::max(0.0f, std::isfinite(duration) ? duration : 0.0f);
    if (App* app = App::TryCurrent()) {
        app->Get<TweenService>().Add(s);
    } else {
        Log::Warning(kLog, "a tween made with no running App does nothing");
        // Left inactive, so the setters and controls of its handle return at once.
        s->active = false;
        s->playing = false;
    }
    return s;
}

// Drops every stored function along with what it captured. A callback that captured its own
// tween's handle would otherwise keep the state alive for ever.
void ReleaseTweenState(TweenState& s) {
    s.startup = nullptr;
    s.apply = nullptr;
    s.curve = nullptr;
    s.onStart = s.onUpdate = s.onStepComplete = s.onComplete = s.onKill = nullptr;
    auto parts = std::move(s.parts);
    s.parts.clear();
    for (auto& p : parts)
        if (p.tween) ReleaseTweenState(*p.tween);
}

void AdvanceTween(TweenState& s, double dt) {
    if (!s.active || !s.playing || s.complete) return;
    if (!s.TargetAlive()) {
        KillTween(s, false, true);
        return;
    }
    // An endless tween of length 0 would reach its end at once and have no pass to advance
    // through.
    if (s.loops < 0 && s.duration <= 0.0f) {
        Log::Warning(kLog, "a tween of no length cannot loop for ever; it plays once");
        s.loops = 1;
    }
    if (!s.delayDone) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) return;
        // Carries the time left over from the delay into the first pass: with a delay of 0.5 and
        // 0.53 elapsed, the tween starts 0.03 in.
        dt = s.delayElapsed - s.delay;
        s.delayDone = true;
    }
    if (!s.started) {
        const uint64_t gen = s.generation;
        StartUp(s);
        if (!Call(s, s.onStart, gen)) return;
    }
    MoveTo(s, s.position + dt);
}

void KillTween(TweenState& s, bool complete, bool silent) {
    if (!s.active) return;
    if (complete && !silent) {
        CompleteTween(s);
        // Completing may already have killed it, through autoKill or a callback; going on would
        // fire onKill a second time.
        if (!s.active) return;
    }
    // Cleared before onKill runs, so a Kill from inside that callback returns at once.
    s.active = false;
    s.playing = false;
    // Parts are killed silently: their own onKill does not fire when the sequence goes.
    for (auto& p : s.parts)
        if (p.tween) KillTween(*p.tween, false, true);
    if (!silent && s.onKill) {
        Tween::Callback fn = s.onKill;
        fn();
    }
}

}  // namespace detail

// ---- Tween ------------------------------------------------------------------------------

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return detail::MakeValueTween<float>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                float duration) {
    return detail::MakeValueTween<Vector2>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                float duration) {
    return detail::MakeValueTween<Vector3>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                float duration) {
    return detail::MakeValueTween<Quaternion>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return detail::MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::Interval(float duration) {
    // Has no startup or apply function, so only its clock and callbacks run.
    return Tween(detail::NewTweenState(detail::TweenState::Kind::Tweener, duration));
}

// Takes variable arguments so that void methods can pass nothing and chained ones *this. Calls on
// an empty or killed handle end here.
#define TWEEN_LIVE_OR_RETURN(...) \
    if (!state_ || !state_->active) return __VA_ARGS__

Tween& Tween::SetDelay(float seconds) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->ease = ease;
    return *this;
}
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->ease = ease;
    state_->overshoot = overshootOrAmplitude;
    state_->period = period;
    return *this;
}
Tween& Tween::SetEase(EaseCurve curve) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->ease = Ease::Custom;
    // An empty curve is accepted and plays linearly.
    state_->curve = std::move(curve);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    TWEEN_LIVE_OR_RETURN(*this);
    if (state_->owned && loops < 0) {
        Log::Warning(detail::kLog, "a sequence part cannot loop for ever; it plays once");
        loops = 1;
    }
    // Any negative count is stored as -1, and 0 becomes 1.
    state_->loops = loops < 0 ? -1 : std::max(loops, 1);
    state_->loopType = type;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->relative = relative;
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->hasTarget = target != nullptr;
    state_->target = target;
    return *this;
}
Tween& Tween::OnStart(Callback fn) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(Callback fn) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(Callback fn) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(Callback fn) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->onKill = std::move(fn);
    return *this;
}

void Tween::Pause() {
    TWEEN_LIVE_OR_RETURN();
    state_->playing = false;
}
void Tween::Play() {
    TWEEN_LIVE_OR_RETURN();
    // Does not revive a finished tween, since AdvanceTween skips complete ones; that takes
    // Restart().
    state_->playing = true;
}
void Tween::Restart() {
    TWEEN_LIVE_OR_RETURN();
    detail::ResetToStart(*state_, true);
}
void Tween::Rewind() {
    TWEEN_LIVE_OR_RETURN();
    detail::ResetToStart(*state_, false);
}
void Tween::Complete() {
    TWEEN_LIVE_OR_RETURN();
    if (state_->owned) return;  // the sequence decides where its parts are
    detail::CompleteTween(*state_);
}
void Tween::Kill(bool complete) {
    TWEEN_LIVE_OR_RETURN();
    // A killed part leaves its slot in the sequence: the length stays and RenderPart skips it.
    detail::KillTween(*state_, complete && !state_->owned, false);
}

bool Tween::IsActive() const {
    return state_ && state_->active;
}
bool Tween::IsPlaying() const {
    return IsActive() && state_->playing && !state_->complete;
}
bool Tween::IsComplete() const {
    // Does not ask for active, so it stays true after a finished tween has been killed
    // automatically.
    return state_ && state_->complete;
}
float Tween::Elapsed(bool includeLoops) const {
    if (!state_) return 0.0f;
    if (includeLoops || state_->duration <= 0.0f) return static_cast<float>(state_->position);
    // At the very end this gives a full pass, not 0: position 6 with a duration of 2 and 3 loops
    // gives 2.
    int k = detail::LoopIndexAt(*state_, state_->position);
    return static_cast<float>(state_->position - double(k) * state_->duration);
}
float Tween::Duration(bool includeLoops) const {
    if (!state_) return 0.0f;
    return includeLoops ? static_cast<float>(state_->FullDuration()) : state_->duration;
}
int Tween::CompletedLoops() const {
    return state_ ? state_->completedLoops : 0;
}

int Tween::Kill(const Object* target, bool complete) {
    App* app = App::TryCurrent();
    return app ? app->Get<TweenService>().Kill(target, complete) : 0;
}
int Tween::KillAll(bool complete) {
    App* app = App::TryCurrent();
    return app ? app->Get<TweenService>().KillAll(complete) : 0;
}

// ---- Sequence ---------------------------------------------------------------------------

Sequence Sequence::Create() {
    Sequence s;
    s.state_ = detail::NewTweenState(detail::TweenState::Kind::Sequence, 0.0f);
    // Sequences play their parts linearly unless asked otherwise.
    s.state_->ease = Ease::Linear;
    return s;
}

namespace {
// Does more than test: an endless part it accepts is cut to one pass, because its infinite length
// would make the sequence infinite too. Empty or killed handles are refused without a warning.
bool Adoptable(const std::shared_ptr<detail::TweenState>& seq, const Tween& part) {
    const auto& c = part.State();
    if (!seq || !seq->active || !c || !c->active) return false;
    if (seq->started) {
        Log::Warning(detail::kLog, "parts cannot be added to a sequence that has started");
        return false;
    }
    if (c->owned || c == seq) {
        Log::Warning(detail::kLog, "a tween can be part of one sequence only");
        return false;
    }
    if (c->loops < 0) {
        Log::Warning(detail::kLog, "a sequence part cannot loop for ever; it plays once");
        c->loops = 1;
    }
    return true;
}
void Place(detail::TweenState& s, float at, const std::shared_ptr<detail::TweenState>& c) {
    c->owned = true;
    detail::TweenState::Part p;
    p.at = at;
    p.tween = c;
    s.parts.push_back(std::move(p));
    // The length is taken now, so set a part's delay and loops before adding it. A part at 0.5
    // with a delay of 0.25 and 1 second of play stretches a 1 second sequence to 1.75.
    s.duration = std::max(s.duration, at + c->delay + static_cast<float>(c->FullDuration()));
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    if (!Adoptable(state_, tween)) return *this;
    // Remembered for Join. Intervals, inserts and callbacks do not move it: after a 1 second
    // Append and a 0.5 interval, Join still places at 0, while Append places at 1.5.
    state_->lastAppendAt = state_->duration;
    Place(*state_, state_->duration, tween.State());
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    if (!Adoptable(state_, tween)) return *this;
    Place(*state_, state_->lastAppendAt, tween.State());
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (!Adoptable(state_, tween)) return *this;
    Place(*state_, std::max(0.0f, atSeconds), tween.State());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    TWEEN_LIVE_OR_RETURN(*this);
    state_->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(Callback fn) {
    // Reads the state before InsertCallback's own check, so an empty handle needs a test here.
    return InsertCallback(state_ ? state_->duration : 0.0f, std::move(fn));
}
Sequence& Sequence::InsertCallback(float atSeconds, Callback fn) {
    TWEEN_LIVE_OR_RETURN(*this);
    const float at = std::max(0.0f, atSeconds);
    detail::TweenState::Part p;
    p.at = at;
    p.callback = std::move(fn);
    state_->parts.push_back(std::move(p));
    // Stretches the sequence when needed, so its timeline reaches the callback.
    state_->duration = std::max(state_->duration, at);
    return *this;
}

#undef TWEEN_LIVE_OR_RETURN

}  // namespace engine
