#pragma once
// Reading the level tools' small text formats (the driver's parameters, recorded drives): pieces
// split at a separator, and numbers that must fill their whole piece.
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Crashline {

/// The pieces of `text` between `sep`s, in order. An empty piece between two separators is kept;
/// a separator at the very end starts no further piece, and empty text has none.
inline std::vector<std::string_view> SplitAt(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t at = text.find(sep, pos);
        if (at == std::string_view::npos) at = text.size();
        out.push_back(text.substr(pos, at - pos));
        pos = at + 1;
    }
    return out;
}

/// True when all of `s` reads as one number into `out` (no blanks, no sign "+"); a float or double
/// must also be finite.
template <class T>
bool ParseWhole(std::string_view s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

}  // namespace Crashline
