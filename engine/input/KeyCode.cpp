/*
 * Converts key codes to names and back by scanning one shared list of pairs. Both directions read
 * the same list, so a name produced here converts back to the code it came from. The list is built
 * on the first lookup and is constant afterwards.
 */
#include "engine/input/KeyCode.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// A function-local static is initialized once, even when several threads make the first call
// together.
const std::vector<std::pair<KeyCode, std::string>>& Table() {
    static const std::vector<std::pair<KeyCode, std::string>> table = [] {
        std::vector<std::pair<KeyCode, std::string>> t = {
            {KeyCode::Backspace, "Backspace"},
            {KeyCode::Tab, "Tab"},
            {KeyCode::Return, "Return"},
            {KeyCode::Escape, "Escape"},
            {KeyCode::Space, "Space"},
            {KeyCode::Delete, "Delete"},
            {KeyCode::UpArrow, "UpArrow"},
            {KeyCode::DownArrow, "DownArrow"},
            {KeyCode::RightArrow, "RightArrow"},
            {KeyCode::LeftArrow, "LeftArrow"},
            {KeyCode::Insert, "Insert"},
            {KeyCode::Home, "Home"},
            {KeyCode::End, "End"},
            {KeyCode::PageUp, "PageUp"},
            {KeyCode::PageDown, "PageDown"},
            {KeyCode::RightShift, "RightShift"},
            {KeyCode::LeftShift, "LeftShift"},
            {KeyCode::RightControl, "RightControl"},
            {KeyCode::LeftControl, "LeftControl"},
            {KeyCode::RightAlt, "RightAlt"},
            {KeyCode::LeftAlt, "LeftAlt"},
            {KeyCode::Mouse0, "Mouse0"},
            {KeyCode::Mouse1, "Mouse1"},
            {KeyCode::Mouse2, "Mouse2"},
            {KeyCode::Menu, "Menu"},
        };
        // Relies on the enumerators being consecutive: i = 3 gives 48 + 3 = 51, Alpha3, named
        // "Alpha3".
        for (int i = 0; i < 10; ++i)
            t.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i),
                           "Alpha" + std::to_string(i));
        for (int i = 0; i < 26; ++i)
            t.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i),
                           std::string(1, static_cast<char>('A' + i)));
        // Names count from 1 while i counts from 0, so i = 11 gives 293, F12.
        for (int i = 0; i < 12; ++i)
            t.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i),
                           "F" + std::to_string(i + 1));
        return t;
    }();
    return table;
}

}  // namespace

// KeyCode::None has no entry either, so it yields an empty string.
std::string KeyCodeName(KeyCode key) {
    for (auto& [k, n] : Table())
        if (k == key) return n;
    return {};
}

// The match is exact and case-sensitive: "a" gives None, "A" gives KeyCode::A.
KeyCode KeyCodeFromName(std::string_view name) {
    for (auto& [k, n] : Table())
        if (n == name) return k;
    return KeyCode::None;
}

}  // namespace engine
