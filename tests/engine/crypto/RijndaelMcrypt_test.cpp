// Compares our cipher with libmcrypt's over random keys, IVs and texts.
#include <gtest/gtest.h>
#include <mcrypt.h>

#include <random>

#include "engine/crypto/Rijndael.h"

namespace {

using engine::Bytes;

// Encrypts in place in its own by-value copy of the text, whose length must be a multiple of the
// 32-byte block. If the module can't be opened it returns empty bytes, which fail the comparison
// because padded output has at least one block.
Bytes McryptCbc(const Bytes& key, const Bytes& iv, Bytes padded) {
    MCRYPT m =
        mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
    if (m == MCRYPT_FAILED) return {};
    // libmcrypt takes non-const pointers, so it gets copies.
    Bytes k = key, v = iv;
    mcrypt_generic_init(m, k.data(), static_cast<int>(k.size()), v.data());
    mcrypt_generic(m, padded.data(), static_cast<int>(padded.size()));
    mcrypt_generic_deinit(m);
    mcrypt_module_close(m);
    return padded;
}

TEST(RijndaelMcrypt, AgreesOnRandomInputs) {
    // The fixed seed repeats the same 50 cases on each run.
    std::mt19937 rng(1234);
    auto randomBytes = [&](size_t n) {
        Bytes b(n);
        for (auto& x : b) x = static_cast<uint8_t>(rng());
        return b;
    };
    for (int round = 0; round < 50; ++round) {
        Bytes key = randomBytes(32), iv = randomBytes(32), plain = randomBytes(rng() % 200);
        auto ours = engine::Rijndael::Create(key).value.EncryptCbc(iv, plain);
        ASSERT_TRUE(ours);
        // libmcrypt pads nothing itself: hand it the PKCS#7-padded text.
        Bytes padded = plain;
        // 40 bytes get 24 of padding; 64 bytes get a full 32.
        size_t pad = 32 - plain.size() % 32;
        padded.insert(padded.end(), pad, static_cast<uint8_t>(pad));
        EXPECT_EQ(ours.value, McryptCbc(key, iv, padded)) << "round " << round;
    }
}

}  // namespace
