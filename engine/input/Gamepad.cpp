/*
 * Holds the pad helpers that need no device: the dead-zone curve that Input.cpp applies when an
 * axis is read, and the conversion between buttons and their names, both ways through one table.
 */
#include "engine/input/Gamepad.h"

#include <array>
#include <cmath>

namespace engine {
namespace {
// Indexed by the PadButton value, so the order must match the enum; a button added there needs its
// name at the same place here.
constexpr std::array<std::string_view, kPadButtonCount> kNames = {"A",
                                                                  "B",
                                                                  "X",
                                                                  "Y",
                                                                  "Back",
                                                                  "Guide",
                                                                  "Start",
                                                                  "LeftStick",
                                                                  "RightStick",
                                                                  "LeftShoulder",
                                                                  "RightShoulder",
                                                                  "DPadUp",
                                                                  "DPadDown",
                                                                  "DPadLeft",
                                                                  "DPadRight"};
}  // namespace

// With a dead zone of 0.2, an input of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 and -1 gives -1. The
// curve starts from 0 at the edge, so there is no jump on leaving the zone.
float ApplyDeadZone(float value, float deadZone) {
    float m = std::fabs(value);
    if (!(m > deadZone)) return 0;  // NaN reads as rest too
    float out = std::fmin((m - deadZone) / (1.0f - deadZone), 1.0f);
    return value < 0 ? -out : out;
}

std::string PadButtonName(PadButton button) {
    int i = static_cast<int>(button);
    return i >= 0 && i < kPadButtonCount ? std::string(kNames[static_cast<size_t>(i)]) : std::string();
}

// Matches the exact spelling, case included, and leaves out untouched when nothing matches.
bool PadButtonFromName(std::string_view name, PadButton& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<PadButton>(i);
            return true;
        }
    return false;
}

}  // namespace engine
