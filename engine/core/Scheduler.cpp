// Routines and delayed invocations of an App.
#include <algorithm>

#include "engine/core/AppState.h"
#include "engine/core/Log.h"

namespace engine {

// Reads 0 without a current App, and the step's own time during a fixed step.
double detail::ScaledNow() {
    App* a = App::TryCurrent();
    if (!a) return 0;
    auto& s = a->State();
    return s.inFixedStep ? s.fixedTime : s.scaledNow;
}

double detail::UnscaledNow() {
    App* a = App::TryCurrent();
    return a ? a->State().unscaledNow : 0;
}

// Leaves the wait in the promise, where StepRoutine reads it once resume() returns. The handle
// argument is not needed, as the routine's record already holds it.
void detail::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    promise->wait = std::move(wait);
}

Routine detail::RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// Rethrows only to learn the exception's type. Returning normally ends the coroutine and keeps the
// exception from reaching StepRoutine.
void detail::RoutinePromise::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("core", "a routine threw: {}", e.what());
    } catch (...) {
        Log::Error("core", "a routine threw");
    }
}

// Ownership of the child's frame passes from the Routine to the wait, and from there to the
// record's stack in StepRoutine.
detail::WaitAwaiter detail::RoutinePromise::await_transform(Routine&& child) {
    Routine::Handle h = child.Release();
    return {this, {WaitKind::Child, 0, {}, h}};
}

// Runs the routine up to its first real wait before returning. An empty routine or an inactive
// owner gives 0.
RoutineId App::Impl::StartRoutine(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    if (!owner->GetGameObject() || !owner->GetGameObject()->ActiveInHierarchy()) {
        Log::Warning("core", "routine not started: {} is inactive", owner->Name());
        // Release() made this function the frame's owner, so the refused routine has to be
        // destroyed here.
        h.destroy();
        return 0;
    }
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextRoutineId++;
    rec->owner = owner;
    rec->ownerId = owner->Id();
    rec->stack.push_back(h);
    RoutineRecord& r = *rec;
    routines.push_back(std::move(rec));
    RoutineId id = r.id;
    // The first step may start further routines and grow the vector; the record is heap-allocated,
    // so its reference stays valid.
    StepRoutine(*routines.back());
    return id;
}

// Resumes the innermost coroutine until one suspends on a wait other than a child. If A awaits B,
// A is resumed, B is pushed and runs; when B is done it is popped and A goes on, all in one call
// unless B waits.
void App::Impl::StepRoutine(RoutineRecord& r) {
    // While this is set, StopRoutine only marks the record, because destroying a coroutine that is
    // executing is undefined behaviour.
    r.running = true;
    while (!r.stack.empty() && !r.stopped) {
        Routine::Handle top = r.stack.back();
        top.resume();
        if (r.stopped) break;
        auto& p = top.promise();
        if (p.done) {
            top.destroy();
            r.stack.pop_back();
            continue;  // the parent resumes at once
        }
        if (p.wait.kind == detail::WaitKind::Child) {
            auto child = Routine::Handle::from_address(p.wait.child.address());
            // The stack owns the child from here on, so the wait drops its copy of the handle.
            p.wait = {};
            p.wait.kind = detail::WaitKind::Child;
            if (child) {
                r.stack.push_back(child);
                continue;  // nested routines start at once
            }
            // An empty child counts as finished: the same coroutine is resumed again at once.
            continue;
        }
        r.suspendFrame = frameCount;
        r.waitSeq = ++routineSeq;
        break;
    }
    r.running = false;
    if (r.stopped || r.stack.empty()) StopRoutine(r);
}

// Destroys the frames from the innermost child outwards. The record itself stays, marked finished,
// until CompactRoutines.
void App::Impl::StopRoutine(RoutineRecord& r) {
    r.stopped = true;
    if (r.running) return;  // destroyed once it suspends
    while (!r.stack.empty()) {
        r.stack.back().destroy();
        r.stack.pop_back();
    }
    r.finished = true;
}

void App::Impl::StopRoutinesOf(const Behaviour* owner) {
    for (auto& r : routines)
        if (r->owner == owner && !r->finished) StopRoutine(*r);
}

void App::Impl::ResumeRoutines(RoutinePhase phase) {
    uint64_t seqLimit = routineSeq;
    // Routines started during the pass land beyond n and have already taken their first step.
    // Indexing, unlike iterators, survives the vector growing.
    size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *routines[i];
        if (r.finished || r.stopped || r.running || r.stack.empty()) continue;
        // OwnerAlive comes first because the owner pointer may dangle. An inactive owner ends the
        // routine for good; it does not pause it.
        if (!r.OwnerAlive() || !r.owner->GetGameObject()->ActiveInHierarchy()) {
            StopRoutine(r);
            continue;
        }
        if (r.waitSeq > seqLimit) continue;  // suspended during this pass
        auto& w = r.stack.back().promise().wait;
        bool ready = false;
        switch (phase) {
            case RoutinePhase::AfterFixedStep:
                ready = w.kind == detail::WaitKind::FixedUpdate;
                break;
            case RoutinePhase::EndOfFrame:
                ready = w.kind == detail::WaitKind::EndOfFrame;
                break;
            case RoutinePhase::AfterUpdate:
                // A wait lasts at least until the next frame, even one of zero seconds: suspended
                // in frame 10, it is first checked in frame 11.
                if (r.suspendFrame >= frameCount) break;
                switch (w.kind) {
                    case detail::WaitKind::None:
                    case detail::WaitKind::Frame:
                        ready = true;
                        break;
                    case detail::WaitKind::Seconds:
                        // The tolerance absorbs rounding in the summed clock: a wait until 2.0 is
                        // ready at 1.9999999995.
                        ready = scaledNow >= w.until - 1e-9;
                        break;
                    case detail::WaitKind::Realtime:
                        ready = unscaledNow >= w.until - 1e-9;
                        break;
                    case detail::WaitKind::Until: {
                        bool ok = false;
                        try {
                            // Polled once per pass; a missing condition counts as met.
                            ok = !w.condition || w.condition();
                        } catch (...) {
                            Log::Error("core", "a routine's wait condition threw; the routine stops");
                            // This destroys the frame that w refers to, so w must not be read
                            // afterwards; ok stays false.
                            StopRoutine(r);
                        }
                        ready = ok;
                        break;
                    }
                    default:
                        break;
                }
                break;
        }
        if (ready && !r.stopped) StepRoutine(r);
    }
}

// Must not run inside ResumeRoutines, whose loop relies on the count it took at the start.
void App::Impl::CompactRoutines() {
    std::erase_if(routines,
                  [](const std::unique_ptr<RoutineRecord>& r) { return r->finished && !r->running; });
}

void App::Impl::RunInvokes() {
    if (invokes.empty()) return;
    // Due calls in time order; calls added by a call wait for the next frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes.size(); ++i)
        if (!invokes[i].cancelled && invokes[i].at <= scaledNow + 1e-9) due.push_back(i);
    // Stable, so calls due at the same time keep the order in which they were added.
    std::stable_sort(due.begin(), due.end(),
                     [&](size_t a, size_t b) { return invokes[a].at < invokes[b].at; });
    std::vector<std::pair<detail::ObjectId, std::function<void()>>> calls;
    for (size_t i : due) {
        InvokeRecord& r = invokes[i];
        // Functions are copied out before any runs, since a call may add or cancel invokes and so
        // change the vector.
        calls.emplace_back(r.ownerId, r.fn);
        // Steps from the planned time, not from now, so intervals do not drift: due at 1.0 with
        // rate 0.5 and run at 1.2, the next is 1.5. After a long frame it catches up one call per
        // pass. A repeating call with a rate of 0 or less runs once.
        if (r.repeating && r.rate > 0)
            r.at += r.rate;
        else
            r.cancelled = true;
    }
    std::erase_if(invokes, [](const InvokeRecord& r) { return r.cancelled; });
    for (auto& [id, fn] : calls) {
        // Looked up just before each call, as an earlier one in the batch may have destroyed the
        // owner.
        Object* o = detail::LookupObject(id);
        if (!o) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("core", "invoked call on {} threw: {}", o->Name(), e.what());
        }
    }
}

}  // namespace engine
