/*
 * Draws four 32-bit words from the random source, splits them into sixteen bytes and writes these
 * as hexadecimal. Each thread has its own source object, so calls share no state.
 */
#include "game/compliance/Guid.h"

#include <array>
#include <cstdint>
#include <random>

namespace Crashline {

std::string Guid::NewHex() {
    // std::random_device reads the kernel's random source on Linux (getrandom / urandom).
    static thread_local std::random_device source;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t r = source();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    // For example 0xa7 becomes 0x47, so the 13th digit is 4.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 0x0f];
    }
    return out;
}

}  // namespace Crashline
