#pragma once
// Gamepad buttons and axes, in the game-controller layout (an Xbox-style pad: A at the bottom
// of the four face buttons, B on the right). The numbers follow SDL's game-controller enums.
#include <string>
#include <string_view>

namespace engine {

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
};
inline constexpr int kPadButtonCount = 15;

/// Sticks read -1 .. 1 with up and right positive; triggers 0 .. 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
inline constexpr int kPadAxisCount = 6;

/// Stick values inside this read 0; the rest of the travel is stretched back to 0 .. 1.
inline constexpr float kStickDeadZone = 0.2f;
/// The same for the triggers, which rest a little above 0 on many pads.
inline constexpr float kTriggerDeadZone = 0.08f;

/// A stick or trigger value after its dead zone: 0 inside it, then rising linearly to +-1.
float ApplyDeadZone(float value, float deadZone);

/// "A", "Start", "DPadLeft" ...; "" outside the table.
std::string PadButtonName(PadButton button);
/// The button named `name`; false when there is none.
bool PadButtonFromName(std::string_view name, PadButton& out);

}  // namespace engine
