/*
 * Wraps the Rijndael cipher for text in and text out. The lower-case pair fetches key and IV from
 * the build settings and hands them to the upper-case pair, which checks lengths before doing any
 * work. Failures come back as an empty string rather than an exception.
 */
#include "game/compliance/AES.h"

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Rijndael.h"
#include "engine/crypto/UrlEscape.h"
#include "game/common/BuildSettings.h"

namespace Crashline {
namespace {

constexpr size_t kKeyBytes = 32;

struct CipherTexts {
    std::string key;
    std::string iv;
};

CipherTexts FromSettings() {
    CipherTexts c{BuildSettings::Get("CipherKey"), BuildSettings::Get("CipherIV")};
    // This fallback applies only to the settings; an explicit empty IV passed to Encrypt or
    // Decrypt is refused by Usable.
    if (c.iv.empty()) c.iv = c.key;
    return c;
}

// Sizes count bytes, not characters, so a 32-character text with a non-ASCII letter in UTF-8 is
// too long. The IV must fill one 32-byte block, hence the same length as the key.
bool Usable(std::string_view key, std::string_view iv) {
    if (key.empty() || iv.empty()) {
        engine::Log::Warning("compliance", "cipher key or IV not set; nothing is encrypted");
        return false;
    }
    if (key.size() != kKeyBytes || iv.size() != kKeyBytes) {
        engine::Log::Warning("compliance", "cipher key and IV must be 32 bytes each (they are {} and {})",
                             key.size(), iv.size());
        return false;
    }
    return true;
}

}  // namespace

std::string AES::encrypt(std::string_view text) {
    CipherTexts c = FromSettings();
    return Encrypt(text, c.key, c.iv);
}

std::string AES::decrypt(std::string_view text) {
    CipherTexts c = FromSettings();
    return Decrypt(text, c.key, c.iv);
}

std::string AES::Encrypt(std::string_view text, std::string_view key, std::string_view iv) {
    if (!Usable(key, iv)) return {};
    auto cipher = engine::Rijndael::Create(engine::ToBytes(key), 32);
    if (!cipher) return {};
    auto sealed = cipher.value.EncryptCbc(engine::ToBytes(iv), engine::ToBytes(text));
    if (!sealed) {
        engine::Log::Warning("compliance", "encryption failed: {}", sealed.error);
        return {};
    }
    return engine::UrlEscape::Escape(engine::Base64::Encode(sealed.value));
}

std::string AES::Decrypt(std::string_view text, std::string_view key, std::string_view iv) {
    if (!Usable(key, iv)) return {};
    // Unescaping has to come first: the percent signs that stand for "+", "/" and "=" are not
    // Base64 characters.
    auto raw = engine::Base64::Decode(engine::UrlEscape::Unescape(text));
    if (!raw) {
        engine::Log::Warning("compliance", "cipher text is not Base64: {}", raw.error);
        return {};
    }
    auto cipher = engine::Rijndael::Create(engine::ToBytes(key), 32);
    if (!cipher) return {};
    auto plain = cipher.value.DecryptCbc(engine::ToBytes(iv), raw.value);
    if (!plain) {
        engine::Log::Warning("compliance", "cipher text does not decrypt: {}", plain.error);
        return {};
    }
    return engine::ToText(plain.value);
}

}  // namespace Crashline
