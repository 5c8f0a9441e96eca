#pragma once
// A recorded drive: the driver's inputs for every physics step of a run and the presses it made,
// so the run can be played again exactly (same build, same level, same car, same frame delta).
//
// The text form, version 1 (one record a line, fields split by single spaces):
//   crashline-inputs 1
//   level Time3                  the level key
//   car 0                        the catalogue index of the car driven (-1: the level's choice)
//   fixed-dt 0.0166666675        s a frame, as the run was driven (0: a real-time run)
//   press 52 start               at frame 52 of the run: the start button (also: repair)
//   s 60 1 0 -0.25 0             from physics step 60 on: accel brake steer handbrake
//   end 3100                     the run's physics steps in all
// Steps without an "s" line keep the values of the one before; step 0 starts at rest. Numbers
// are written so that they read back to the same float.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Crashline {

struct InputStep {
    int step = 0;
    float accel = 0;  ///< 0..1
    float brake = 0;  ///< 0..1
    float steer = 0;  ///< -1 (left) .. 1
    bool handbrake = false;
    bool operator==(const InputStep&) const = default;
};

struct InputPress {
    int frame = 0;
    std::string name;  ///< "start" or "repair"
    bool operator==(const InputPress&) const = default;
};

struct InputTape {
    static constexpr int kVersion = 1;
    /// A tape longer than this many steps (about five hours at 50 steps a second) is refused.
    static constexpr int kMaxSteps = 1'000'000;

    std::string level;
    int car = -1;
    double fixedDt = 0;
    std::vector<InputPress> presses;
    std::vector<InputStep> steps;  ///< changes only, in step order
    int endStep = 0;

    /// Appends the values of `step` when they differ from the last ones kept.
    void Record(const InputStep& step);
    /// The values in force at physics step `step` (rest before the first change).
    InputStep At(int step) const;

    std::string Write() const;
    /// The tape in `text`, or none with a message naming the line that is wrong.
    static std::optional<InputTape> Read(std::string_view text, std::string* error = nullptr);

    /// Same level, car, frame delta, presses, steps and end (the replay cursor aside).
    bool operator==(const InputTape& o) const;

  private:
    mutable size_t cursor_ = 0;  ///< where the last At() found its step (replays read forwards)
};

}  // namespace Crashline
