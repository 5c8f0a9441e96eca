/*
 * Tests the cipher against fixed known answers, then by round trips, bad input and random bytes.
 * Helpers build keys, IVs and texts from hex or counting bytes, so the vectors stay short and
 * repeatable. CBC results carry either a value or an error, and the tests check that state before
 * they use the value. Unless a test passes another block size, Make uses 32-byte blocks, which is
 * also the IV length.
 */
#include "engine/crypto/Rijndael.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/crypto/Base64.h"

namespace {

using engine::Bytes;
using engine::Rijndael;

// Reads two digits per byte; a lone digit at the end is dropped, so "0a1" gives just 0a.
Bytes Hex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Values wrap past 255: with start 7, index 249 holds 0. Counting(32, 0x80) gives the bytes
// 80..9f.
Bytes Counting(size_t n, uint8_t start = 0) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + i);
    return b;
}

Rijndael Make(const Bytes& key, size_t block = 32) {
    auto r = Rijndael::Create(key, block);
    // An ASSERT would not compile here, because it returns void from a function that returns a
    // value.
    EXPECT_TRUE(r) << r.error;
    return r.value;
}

// Single blocks: the AES rows are FIPS-197 appendix C; the 256-bit block row was produced
// with libmcrypt's "rijndael-256" (key 00..1f, plain text 00..1f).
TEST(Rijndael, MatchesKnownAnswerBlocks) {
    struct Case {
        size_t keyBytes;
        size_t blockBytes;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {16, 16, "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {24, 16, "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {32, 16, "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
        {32, 32, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
    };
    for (const auto& c : cases) {
        Rijndael r = Make(Counting(c.keyBytes), c.blockBytes);
        // The block calls get bare pointers with no length, so the output buffers must already
        // have the block's size.
        Bytes plain = Hex(c.plain), out(plain.size()), back(plain.size());
        r.EncryptBlock(plain.data(), out.data());
        EXPECT_EQ(out, Hex(c.cipher)) << c.keyBytes << "/" << c.blockBytes;
        r.DecryptBlock(out.data(), back.data());
        EXPECT_EQ(back, plain);
    }
}

TEST(Rijndael, CbcWithPaddingMatchesKnownAnswer) {
    // libmcrypt "rijndael-256" CBC over the PKCS#7-padded UTF-8 text, key 00..1f, IV 80..9f.
    const std::string text = "Crashline 撞车 test text of 40 bytes!!";
    // The 40 bytes take 24 of padding and fill two blocks, so the expected bytes also cover the
    // chaining from the first block into the second.
    Rijndael r = Make(Counting(32));
    auto sealed = r.EncryptCbc(Counting(32, 0x80), engine::ToBytes(text));
    ASSERT_TRUE(sealed) << sealed.error;
    EXPECT_EQ(sealed.value, Hex("39394c5cc949bdfc06ce99cb5555c1b3540144c0e071b849bfa44d0c3be1dd13"
                                "c1e5b2e91f686c9019246e558a72c05433e5104378a0624de2366c4eaa6aa172"));
    auto opened = r.DecryptCbc(Counting(32, 0x80), sealed.value);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(engine::ToText(opened.value), text);
}

TEST(Rijndael, CbcRoundTripsAroundBlockEdges) {
    Rijndael r = Make(engine::ToBytes("0123456789abcdef0123456789abcdef"));
    Bytes iv = engine::ToBytes("fedcba9876543210fedcba9876543210");
    // Lengths sit on both sides of a block edge: 31 seals to 32 bytes, 32 and 33 to 64, and 1000
    // to 1024.
    for (size_t len : {0, 1, 31, 32, 33, 64, 1000}) {
        Bytes plain = Counting(len, 7);
        auto sealed = r.EncryptCbc(iv, plain);
        ASSERT_TRUE(sealed);
        // Padding always adds 1..32 bytes, so an aligned text grows by a whole block.
        EXPECT_EQ(sealed.value.size(), (len / 32 + 1) * 32) << len;
        auto opened = r.DecryptCbc(iv, sealed.value);
        ASSERT_TRUE(opened) << len << ": " << opened.error;
        EXPECT_EQ(opened.value, plain) << len;
    }
}

TEST(Rijndael, BadInputGivesErrorsNotCrashes) {
    // Creation refuses key lengths of 31 and 0 bytes, and a block size of 20 even with a valid
    // key.
    EXPECT_FALSE(Rijndael::Create(Counting(31)));
    EXPECT_FALSE(Rijndael::Create(Bytes{}));
    EXPECT_FALSE(Rijndael::Create(Counting(32), 20));

    Rijndael r = Make(Counting(32));
    Bytes iv = Counting(32, 0x80);
    Bytes good = r.EncryptCbc(iv, engine::ToBytes("secret")).value;
    Bytes flippedPad = good;
    flippedPad.back() ^= 0x01;  // the last block decrypts to noise, so its padding fails
    // Decrypting under another key gives noise, and noise can end in valid padding by chance,
    // roughly once in 256 tries. Key, IV and text are constants, so the outcome is the same on
    // each run; changing any of them may need a new choice.
    Bytes wrongKeyCipher = Make(Counting(32, 1)).EncryptCbc(iv, engine::ToBytes("secret")).value;

    struct Case {
        const char* what;
        Bytes iv;
        Bytes cipher;
    };
    const Case cases[] = {
        {"short IV", Counting(16), good},
        {"empty cipher", iv, {}},
        {"partial block", iv, Bytes(good.begin(), good.end() - 1)},
        {"damaged last block", iv, flippedPad},
        {"other key", iv, wrongKeyCipher},
    };
    for (const auto& c : cases) {
        auto opened = r.DecryptCbc(c.iv, c.cipher);
        EXPECT_FALSE(opened) << c.what;
        EXPECT_FALSE(opened.error.empty()) << c.what;
    }
    EXPECT_FALSE(r.EncryptCbc(Counting(31), engine::ToBytes("x")));
}

}  // namespace

namespace {

// The services' cipher texts come from outside: any bytes must end in a value or an
// error, never a crash (run under the sanitizer preset to catch stray reads).
TEST(Rijndael, RandomCipherTextsAndBase64EndCleanly) {
    std::mt19937 rng(99);
    Rijndael r = Make(Counting(32));
    Bytes iv = Counting(32, 0x80);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=% \n";
    int decoded = 0;
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 129, so both partial and whole blocks occur.
        Bytes junk(rng() % 130);
        for (auto& b : junk) b = static_cast<uint8_t>(rng());
        auto opened = r.DecryptCbc(iv, junk);
        if (opened) {
            // Valid padding removes at least one byte, so the text is strictly shorter than its
            // cipher.
            EXPECT_LT(opened.value.size(), junk.size());
        }

        std::string text;
        // The length is drawn once, as 4, 8, 12 or 16, because text of other lengths would seldom
        // get past the multiple-of-four check. The '%' in the alphabet is invalid, and blanks are
        // skipped, which can break the grouping again.
        for (size_t i = 0, n = 4 * (1 + rng() % 4); i < n; ++i) text += alphabet[rng() % alphabet.size()];
        auto bytes = engine::Base64::Decode(text);
        if (bytes) {
            ++decoded;
            // Four characters carry at most three bytes, so 16 give no more than 12.
            EXPECT_LE(bytes.value.size(), text.size() * 3 / 4);
        }
    }
    EXPECT_GT(decoded, 0);  // the generator does hit valid texts, so both branches ran
}

}  // namespace
