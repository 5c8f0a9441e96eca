#pragma once
// Controls: what the player's keys and gamepad do while driving. Every action has two keys,
// matched by position (KeyCode names the key of a US layout at that place, so WASD stays under
// the same fingers on AZERTY); both can be rebound on the settings page and are kept in the
// preference store as key names ("Key_Accelerate_0" = "W"). The pad's mapping is fixed:
// right trigger throttle, left trigger brake, left stick or d-pad steering (analog on the
// stick), Start pauses, Y repairs.
#include <array>
#include <string>
#include <string_view>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace Crashline {

class Controls {
  public:
    enum class Action { Accelerate, Brake, SteerLeft, SteerRight, Pause, Repair };
    static constexpr int kActionCount = 6;
    static constexpr int kSlots = 2;

    /// "Accelerate", "Brake" ... (the stored names).
    static std::string_view ActionName(Action action);
    /// The key in `slot` (0 or 1): the stored one, else the default. None when unbound.
    static engine::KeyCode Key(Action action, int slot);
    static engine::KeyCode DefaultKey(Action action, int slot);
    /// Binds `key` to the slot and saves. A key can do one thing only: wherever else it was
    /// bound, that slot is left empty. KeyCode::None clears the slot.
    static void SetKey(Action action, int slot, engine::KeyCode key);
    /// Every action back to its default keys.
    static void ResetKeys();
    /// Keys that cannot be bound (they run the screens): mouse buttons, Tab, Return.
    static bool Bindable(engine::KeyCode key);

    /// Held on a key or on the pad (a trigger past half, the stick past half for steering).
    static bool Held(Action action);
    /// Pressed this frame on a key or the pad (Pause: Start; Repair: Y).
    static bool Pressed(Action action);
    static bool KeyHeld(Action action);
    /// The pad's analog values: throttle and brake 0 .. 1 from the triggers, steering -1 .. 1
    /// from the left stick, or -1 / 1 from the d-pad. 0 without a pad.
    static float PadThrottle();
    static float PadBrake();
    static float PadSteer();

    /// How a key is shown on the settings page: "W", "↑", "Esc", "—" for none.
    static std::string KeyLabel(engine::KeyCode key);
};

}  // namespace Crashline
