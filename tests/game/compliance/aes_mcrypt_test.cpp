// The services' cipher text, checked against libmcrypt's Rijndael-256 with the same padding,
// Base64 and escaping the service applies.
#include <gtest/gtest.h>
#include <mcrypt.h>

#include "engine/crypto/Base64.h"
#include "engine/crypto/UrlEscape.h"
#include "game/compliance/AES.h"

namespace {

std::string McryptSealed(const std::string& key, const std::string& iv, const std::string& text) {
    engine::Bytes data(text.begin(), text.end());
    // The padding always adds 1 to 32 bytes, each holding the count: 18 bytes of text get 14, 65
    // get 31, and 0 or 64 get a full block of 32.
    size_t pad = 32 - data.size() % 32;
    data.insert(data.end(), pad, static_cast<uint8_t>(pad));
    // Here 256 is the block size in bits, so block and IV are 32 bytes, where standard AES has 16.
    MCRYPT m =
        mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
    if (m == MCRYPT_FAILED) return {};
    // Copies, because mcrypt takes pointers to writable memory; the data itself is encrypted in
    // place.
    std::string k = key, v = iv;
    mcrypt_generic_init(m, k.data(), static_cast<int>(k.size()), v.data());
    mcrypt_generic(m, data.data(), static_cast<int>(data.size()));
    mcrypt_generic_deinit(m);
    mcrypt_module_close(m);
    return engine::UrlEscape::Escape(engine::Base64::Encode(data));
}

TEST(AesMcrypt, SameCipherTextAsTheOutsideImplementation) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::string iv = "fedcba9876543210fedcba9876543210";
    // The lengths cover empty, partial, exact and just-over-a-block input, plus multi-byte text.
    for (const std::string& text : {std::string(), std::string("11010519491231002X"), std::string("张三"),
                                    std::string(64, 'a'), std::string(65, 'b')}) {
        EXPECT_EQ(Crashline::AES::Encrypt(text, key, iv), McryptSealed(key, iv, text)) << text;
        EXPECT_EQ(Crashline::AES::Decrypt(McryptSealed(key, iv, text), key, iv), text);
    }
}

}  // namespace
