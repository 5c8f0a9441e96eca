/*
 * Turns bytes into padded Base64 text and back. kAlphabet is the single source for both
 * directions: Encode indexes it, and kReverse is derived from it at compile time for Decode.
 * Decode strips whitespace first, then works in groups of four characters and reports the first
 * fault it meets as a failed result.
 */
#include "engine/crypto/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Starts every slot at -1, the mark for "not in the alphabet", then stores each letter's position,
// so 'A' gives 0 and '/' gives 63. '=' stays at -1, so Decode has to handle it before the lookup.
constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto kReverse = MakeReverse();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Goes through uint8_t because char may be signed: byte 0xFF would otherwise sign-extend and
    // smear ones over the whole 24-bit group.
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    // One byte left fills two letters: "A" (0x41) gives n = 0x410000, so indices 16 and 16,
    // "QQ==".
    if (rest == 1) {
        uint32_t n = at(i) << 16;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t n = at(i) << 16 | at(i + 1) << 8;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += '=';
    }
    return out;
}

std::string Base64::Encode(const Bytes& bytes) {
    return Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

CryptoResult<Bytes> Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) clean += c;
    if (clean.size() % 4 != 0) return CryptoResult<Bytes>::Failure("base64: length is not a multiple of 4");

    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        // Only the final group may carry padding.
        bool last = i + 4 == clean.size();
        int pad = 0;
        uint32_t n = 0;
        for (int k = 0; k < 4; ++k) {
            char c = clean[i + k];
            if (c == '=') {
                // Padding only in the last group, only in its last two places, and only trailing.
                if (!last || k < 2) return CryptoResult<Bytes>::Failure("base64: misplaced '='");
                ++pad;
                // Shifts in six zero bits for the pad, so the bytes sit at the same places in n as
                // in a full group.
                n <<= 6;
                continue;
            }
            if (pad > 0) return CryptoResult<Bytes>::Failure("base64: data after '='");
            int v = kReverse[static_cast<uint8_t>(c)];
            if (v < 0) return CryptoResult<Bytes>::Failure("base64: invalid character");
            n = n << 6 | static_cast<uint32_t>(v);
        }
        // Leftover bits must be zero, or two different texts would decode alike.
        if ((pad == 1 && (n & 0xFF) != 0) || (pad == 2 && (n & 0xFFFF) != 0))
            return CryptoResult<Bytes>::Failure("base64: non-zero padding bits");
        // "QQ==" leaves n = 0x410000 and yields the single byte 0x41, while "QR==" leaves 0x411000
        // and has been refused above.
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return CryptoResult<Bytes>::Success(std::move(out));
}

}  // namespace engine
