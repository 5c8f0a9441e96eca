#pragma once
// Routines: C++20 coroutines owned by a Behaviour, the engine's way to wait across frames.
//
//   engine::Routine Blink(MyBehaviour* self) {
//       for (int i = 0; i < 3; ++i) {
//           co_await engine::WaitForSeconds{0.5f};      // scaled time
//           ...
//       }
//       co_await engine::WaitForSecondsRealtime{1.0f};  // unscaled time
//       co_await engine::NextFrame{};
//       co_await engine::WaitUntil{[&] { return ready; }};
//       co_await OtherRoutine();                        // runs it, resumes when it ends
//   }
//   StartCoroutine(Blink(this));
//
// Routines resume after Update (frame, seconds, conditions, nested routines), after each
// physics step (WaitForFixedUpdate) or at the end of the frame (WaitForEndOfFrame).
// Anything with `bool IsDone() const` (a web request) can be awaited too.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

/// Resume on the next frame, after Update.
struct NextFrame {};
/// Resume once this many seconds of scaled time have passed.
struct WaitForSeconds {
    float seconds;
};
/// Resume once this many seconds of unscaled (real) time have passed.
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
/// Resume (after Update) on the first frame the condition holds; checked first on the next frame.
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine;

namespace detail {

enum class WaitKind { None, Frame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;  // Seconds: scaled time; Realtime: unscaled time
    std::function<bool()> condition;
    std::coroutine_handle<> child;  // Child: the nested routine's frame
};

struct RoutinePromise;

struct WaitAwaiter {
    RoutinePromise* promise;
    WaitState wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

double ScaledNow();
double UnscaledNow();

struct RoutinePromise {
    WaitState wait;
    bool done = false;
    bool failed = false;
    RoutinePromise* parent = nullptr;  // set while this routine runs nested inside another

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        done = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception();

    WaitAwaiter await_transform(NextFrame) { return {this, {WaitKind::Frame, 0, {}, {}}}; }
    WaitAwaiter await_transform(WaitForSeconds w) {
        return {this, {WaitKind::Seconds, ScaledNow() + w.seconds, {}, {}}};
    }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
        return {this, {WaitKind::Realtime, UnscaledNow() + w.seconds, {}, {}}};
    }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return {this, {WaitKind::EndOfFrame, 0, {}, {}}}; }
    WaitAwaiter await_transform(WaitForFixedUpdate) { return {this, {WaitKind::FixedUpdate, 0, {}, {}}}; }
    WaitAwaiter await_transform(WaitUntil w) {
        return {this, {WaitKind::Until, 0, std::move(w.condition), {}}};
    }
    WaitAwaiter await_transform(WaitWhile w) {
        auto c = std::move(w.condition);
        return {this, {WaitKind::Until, 0, [c] { return !c(); }, {}}};
    }
    WaitAwaiter await_transform(Routine&& child);
    template <class T>
    requires requires(const T& t) {
        { t.IsDone() } -> std::convertible_to<bool>;
    }
    WaitAwaiter await_transform(T& waitable) {
        const T* p = &waitable;
        return {this, {WaitKind::Until, 0, [p] { return p->IsDone(); }, {}}};
    }
};

}  // namespace detail

/// A routine's coroutine frame. Move-only; hand it to Behaviour::StartCoroutine.
class Routine {
  public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    /// Gives up ownership of the frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    Handle handle_;
};

}  // namespace engine
