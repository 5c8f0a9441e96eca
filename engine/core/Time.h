#pragma once
// Time of the current App. Frame delta = real delta x time scale (clamped to the maximum
// delta); physics steps at a fixed 0.02 s of scaled time, so a time scale of 0.00001 all
// but stops physics while frames go on. Inside FixedUpdate, DeltaTime() is the fixed step.
#include <cstdint>

namespace engine {

class Time {
  public:
    /// Scaled seconds of the current frame (or the fixed step inside FixedUpdate).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    /// Scale of game time; 1 normal, 0.5 slow motion, 0.00001 paused. Clamped to >= 0.
    static void SetTimeScale(float scale);
    /// Scaled seconds since the App started (at the start of this frame, or of this step).
    static double Now();
    /// Unscaled seconds since the App started, at the start of this frame.
    static double UnscaledNow();
    /// Unscaled seconds since start-up, read now (advances during a frame on the real clock).
    static double RealtimeSinceStartup();
    static double FixedTime();
    static int64_t FrameCount();
    /// Largest scaled delta one frame may advance (default 1/3 s).
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool InFixedStep();
};

}  // namespace engine
