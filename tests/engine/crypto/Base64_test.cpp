#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

namespace {

using engine::Base64;

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // RFC 4648 section 10, plus bytes that use the last two alphabet characters.
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"},
                          {"\xfb\xff", "+/8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(c.plain)), c.encoded) << c.plain;
        auto back = Base64::Decode(c.encoded);
        ASSERT_TRUE(back) << c.encoded << ": " << back.error;
        EXPECT_EQ(engine::ToText(back.value), c.plain);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    engine::Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    for (size_t len : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{255}, size_t{256}}) {
        engine::Bytes part(all.begin(), all.begin() + len);
        auto back = Base64::Decode(Base64::Encode(part));
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back.value, part) << len;
    }
}

TEST(Base64, SkipsLineBreaksAndSpaces) {
    auto back = Base64::Decode("Zm9v\r\nYmFy \t");
    ASSERT_TRUE(back);
    EXPECT_EQ(engine::ToText(back.value), "foobar");
}

TEST(Base64, RejectsMalformedText) {
    const char* bad[] = {
        "Zg=",       // not a multiple of four
        "Z===",      // padding too early in the group
        "Zg==Zm8=",  // padding before the last group
        "Zm9v!A==",  // outside the alphabet
        "Zh==",      // leftover bits set
        "Zm9=",      // leftover bits set with one '='
        "Zg=a",      // data after padding
        "\xe4\xb8\xad\xe6",
    };
    for (const char* text : bad) {
        auto r = Base64::Decode(text);
        EXPECT_FALSE(r) << text;
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.value.empty());
    }
}

}  // namespace
