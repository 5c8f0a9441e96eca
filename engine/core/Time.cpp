/*
 * Gives static access to the clock values held in the current App's state. During a fixed step the
 * deltas and Now() switch to the step's values, so the same game code works in both kinds of
 * update.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/AppState.h"

namespace engine {
namespace {
App::Impl& S() {
    return App::Current().State();
}
}  // namespace

float Time::DeltaTime() {
    return S().inFixedStep ? S().fixedDelta : S().delta;
}
float Time::UnscaledDeltaTime() {
    return S().inFixedStep ? S().fixedDelta : S().unscaledDelta;
}
float Time::FixedDeltaTime() {
    return S().fixedDelta;
}
// The floor keeps the step positive: 0 becomes 0.0001.
void Time::SetFixedDeltaTime(float seconds) {
    S().fixedDelta = std::max(0.0001f, seconds);
}
float Time::TimeScale() {
    return S().timeScale;
}
// Out-of-range values are clamped: -1 becomes 0 and 150 becomes 100.
void Time::SetTimeScale(float scale) {
    S().timeScale = std::clamp(scale, 0.0f, 100.0f);
}
double Time::Now() {
    return S().inFixedStep ? S().fixedTime : S().scaledNow;
}
// Does not switch during a fixed step.
double Time::UnscaledNow() {
    return S().unscaledNow;
}
double Time::RealtimeSinceStartup() {
    return S().RealNow();
}
double Time::FixedTime() {
    return S().fixedTime;
}
int64_t Time::FrameCount() {
    return S().frameCount;
}
float Time::MaximumDeltaTime() {
    return S().maxDelta;
}
void Time::SetMaximumDeltaTime(float seconds) {
    S().maxDelta = std::max(0.001f, seconds);
}
bool Time::InFixedStep() {
    return S().inFixedStep;
}

}  // namespace engine
