#pragma once
// Byte buffers and the error-or-value result the crypto helpers hand back. Bad input
// (wrong lengths, broken padding, invalid Base64) is an error result, never an exception.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;

/// Either a value or an error text. `Ok()` tells which; `value` is empty on error.
template <class T>
struct CryptoResult {
    T value{};
    std::string error;

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }

    static CryptoResult Success(T v) { return {std::move(v), {}}; }
    static CryptoResult Failure(std::string why) { return {T{}, std::move(why)}; }
};

inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
inline std::string ToText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace engine
