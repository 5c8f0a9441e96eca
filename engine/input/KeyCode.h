#pragma once
// Key and mouse button codes. The numbers follow the classic engine table, so codes stored
// in settings or logged by number stay stable; names come from KeyCodeName.
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Menu = 319,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
};

inline constexpr int kKeyCodeCount = 512;

/// "A", "Alpha1", "LeftShift" ...; "" for codes outside the table.
std::string KeyCodeName(KeyCode key);
/// The code named `name`, or KeyCode::None.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine
