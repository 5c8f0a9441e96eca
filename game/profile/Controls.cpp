/*
 * Turns raw keys and pad input into driving actions and manages the player's key bindings. Key
 * resolves a slot from the preference store on each call, with kActions as the fallback, and
 * KeyHeld, Held and Pressed go through it, so a rebind works at once. SetKey keeps a key bound to
 * one slot at a time, while the pad's buttons and axes are written into the code.
 */
#include "game/profile/Controls.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Crashline {

using engine::Input;
using engine::KeyCode;
using engine::PadAxis;
using engine::PadButton;

namespace {

// One row per action, in the order of the Action enum, because Index turns the enum value straight
// into the row number.
struct ActionInfo {
    // Part of the preference key, so renaming an action here makes Key miss the bindings players
    // have already stored.
    std::string_view name;
    std::array<KeyCode, Controls::kSlots> keys;
};

// Written once: the stored names and the default keys (letters and arrows by position).
constexpr std::array<ActionInfo, Controls::kActionCount> kActions = {{
    {"Accelerate", {KeyCode::W, KeyCode::UpArrow}},
    {"Brake", {KeyCode::S, KeyCode::DownArrow}},
    {"SteerLeft", {KeyCode::A, KeyCode::LeftArrow}},
    {"SteerRight", {KeyCode::D, KeyCode::RightArrow}},
    {"Pause", {KeyCode::Escape, KeyCode::None}},
    {"Repair", {KeyCode::K, KeyCode::None}},
}};

size_t Index(Controls::Action a) {
    return static_cast<size_t>(a);
}

// Indexes kActions without a check, so callers validate the action and slot first or loop within
// the two counts.
std::string PrefKey(Controls::Action a, int slot) {
    return "Key_" + std::string(kActions[Index(a)].name) + "_" + std::to_string(slot);
}

// The cast to size_t turns a negative action into a huge number, so the one upper comparison
// rejects both ends of the range.
bool SlotValid(Controls::Action a, int slot) {
    return Index(a) < kActions.size() && slot >= 0 && slot < Controls::kSlots;
}

// Applies to the triggers and, with either sign, to steering; the d-pad's full -1 or 1 always
// passes it.
constexpr float kPressedAt = 0.5f;

}  // namespace

std::string_view Controls::ActionName(Action action) {
    return Index(action) < kActions.size() ? kActions[Index(action)].name : std::string_view();
}

KeyCode Controls::DefaultKey(Action action, int slot) {
    return SlotValid(action, slot) ? kActions[Index(action)].keys[static_cast<size_t>(slot)] : KeyCode::None;
}

KeyCode Controls::Key(Action action, int slot) {
    if (!SlotValid(action, slot)) return KeyCode::None;
    std::string key = PrefKey(action, slot);
    if (!engine::PlayerPrefs::HasKey(key)) return DefaultKey(action, slot);
    std::string stored = engine::PlayerPrefs::GetString(key);
    // Has to come before the name lookup: a slot emptied on purpose stays empty, whereas the
    // KeyCode::None test below would send it back to its default.
    if (stored == "None") return KeyCode::None;
    KeyCode k = engine::KeyCodeFromName(stored);
    if (k == KeyCode::None || !Bindable(k)) {
        engine::Log::Warning("controls", "stored key \"{}\" for {} is no key; using the default", stored,
                             ActionName(action));
        return DefaultKey(action, slot);
    }
    return k;
}

void Controls::SetKey(Action action, int slot, KeyCode key) {
    if (!SlotValid(action, slot)) return;
    if (key != KeyCode::None && !Bindable(key)) {
        engine::Log::Warning("controls", "{} cannot be bound", engine::KeyCodeName(key));
        return;
    }
    // Compares through Key, not the raw store, so unsaved defaults count as well: giving W to
    // Brake on a fresh profile writes "None" to Key_Accelerate_0. Clearing a slot skips the
    // search, since several slots may be empty together.
    if (key != KeyCode::None)
        for (int a = 0; a < kActionCount; ++a)
            for (int s = 0; s < kSlots; ++s)
                if ((a != static_cast<int>(action) || s != slot) && Key(static_cast<Action>(a), s) == key)
                    engine::PlayerPrefs::SetString(PrefKey(static_cast<Action>(a), s), "None");
    engine::PlayerPrefs::SetString(PrefKey(action, slot),
                                   key == KeyCode::None ? "None" : engine::KeyCodeName(key));
    engine::PlayerPrefs::Save();
}

void Controls::ResetKeys() {
    // Removes the entries instead of writing the defaults into them, so Key finds nothing stored
    // and answers from kActions.
    for (int a = 0; a < kActionCount; ++a)
        for (int s = 0; s < kSlots; ++s) engine::PlayerPrefs::DeleteKey(PrefKey(static_cast<Action>(a), s));
    engine::PlayerPrefs::Save();
}

bool Controls::Bindable(KeyCode key) {
    // The name is what SetKey stores, so a key without one could not be read back.
    if (key == KeyCode::None || engine::KeyCodeName(key).empty()) return false;
    return key != KeyCode::Mouse0 && key != KeyCode::Mouse1 && key != KeyCode::Mouse2 &&
           key != KeyCode::Tab && key != KeyCode::Return;
}

bool Controls::KeyHeld(Action action) {
    for (int s = 0; s < kSlots; ++s)
        if (KeyCode k = Key(action, s); k != KeyCode::None && Input::GetKey(k)) return true;
    return false;
}

float Controls::PadThrottle() {
    return Input::GetPadAxis(PadAxis::TriggerRight);
}
float Controls::PadBrake() {
    return Input::GetPadAxis(PadAxis::TriggerLeft);
}

float Controls::PadSteer() {
    // Differs only when exactly one side is down; with both or neither pressed the stick decides.
    if (Input::GetPadButton(PadButton::DPadLeft) != Input::GetPadButton(PadButton::DPadRight))
        return Input::GetPadButton(PadButton::DPadLeft) ? -1.0f : 1.0f;
    return Input::GetPadAxis(PadAxis::LeftX);
}

// True if either source holds the action, keys being asked first. Left steering is the negative
// side of PadSteer, so a stick at -0.6 holds SteerLeft and one at -0.4 holds nothing.
bool Controls::Held(Action action) {
    if (KeyHeld(action)) return true;
    switch (action) {
        case Action::Accelerate:
            return PadThrottle() >= kPressedAt;
        case Action::Brake:
            return PadBrake() >= kPressedAt;
        case Action::SteerLeft:
            return PadSteer() <= -kPressedAt;
        case Action::SteerRight:
            return PadSteer() >= kPressedAt;
        case Action::Pause:
            return Input::GetPadButton(PadButton::Start);
        case Action::Repair:
            return Input::GetPadButton(PadButton::Y);
    }
    return false;
}

bool Controls::Pressed(Action action) {
    for (int s = 0; s < kSlots; ++s)
        if (KeyCode k = Key(action, s); k != KeyCode::None && Input::GetKeyDown(k)) return true;
    // Only the two button actions have a pad press here. Accelerating, braking and steering come
    // from analog values, so for them this reports keys alone.
    if (action == Action::Pause) return Input::GetPadButtonDown(PadButton::Start);
    if (action == Action::Repair) return Input::GetPadButtonDown(PadButton::Y);
    return false;
}

std::string Controls::KeyLabel(KeyCode key) {
    switch (key) {
        case KeyCode::None:
            return "—";
        case KeyCode::UpArrow:
            return "↑";
        case KeyCode::DownArrow:
            return "↓";
        case KeyCode::LeftArrow:
            return "←";
        case KeyCode::RightArrow:
            return "→";
        case KeyCode::Escape:
            return "Esc";
        case KeyCode::Space:
            return "Space";
        default:
            break;
    }
    std::string name = engine::KeyCodeName(key);
    // Digit keys are named like "Alpha1": six characters, of which the one at index 5 is the
    // digit, giving "1". Longer names that start the same way are left whole.
    if (name.size() == 6 && name.rfind("Alpha", 0) == 0) return name.substr(5);
    return name;
}

}  // namespace Crashline
