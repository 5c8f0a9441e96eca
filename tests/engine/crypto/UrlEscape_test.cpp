/*
 * Checks form-style URL escaping in both directions against a table, then how unescaping treats
 * malformed input.
 */
#include "engine/crypto/UrlEscape.h"

#include <gtest/gtest.h>

namespace {

using engine::UrlEscape;

// A space becomes '+', so a literal plus must become %2B or it would come back as a space.
TEST(UrlEscape, EscapesEveryReservedByte) {
    struct Case {
        const char* value;
        const char* escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a+b"},
        {"a+b", "a%2Bb"},
        {"k=v&x=y", "k%3Dv%26x%3Dy"},
        {"100%", "100%25"},
        {"/path?q#frag", "%2Fpath%3Fq%23frag"},
        {"{\"app_version\":\"1.0\"}", "%7B%22app_version%22%3A%221.0%22%7D"},
        {"2020-03-05 14:07:09:25", "2020-03-05+14%3A07%3A09%3A25"},
        {"中", "%E4%B8%AD"},
        {"\r\n", "%0D%0A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UrlEscape::Escape(c.value), c.escaped) << c.value;
        EXPECT_EQ(UrlEscape::Unescape(c.escaped), c.value) << c.escaped;
    }
    // The explicit length keeps the zero byte, where a plain C string would end.
    EXPECT_EQ(UrlEscape::Escape(std::string_view("a\0b", 3)), "a%00b");
}

// A broken sequence stays as text and scanning goes on: "%41%" gives "A%". Lowercase hex digits
// are accepted too.
TEST(UrlEscape, UnescapeKeepsBrokenPercentSequences) {
    const std::pair<const char*, const char*> cases[] = {{"%", "%"},     {"%4", "%4"},        {"%zz", "%zz"},
                                                         {"a%2", "a%2"}, {"%e4%b8%ad", "中"}, {"%41%", "A%"}};
    for (const auto& [text, plain] : cases) EXPECT_EQ(UrlEscape::Unescape(text), plain) << text;
}

}  // namespace
