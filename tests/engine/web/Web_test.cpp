/*
 * Checks the string helpers of engine::Web on fixed inputs, with no request sent: building a query
 * from fields, escaping bytes and back, and deciding whether a redirect target keeps the origin of
 * the address it came from.
 */
#include "engine/web/Web.h"

#include <gtest/gtest.h>

namespace {

using engine::Web;

// The fields are an ordered list, so b before a must come out as b=2&a=1, not sorted. Names are
// escaped as well as values, a space becomes a plus sign, and an empty value keeps its equals
// sign.
TEST(Web, BuildQueryEscapesKeysAndValuesInOrder) {
    const std::pair<engine::WebFields, const char*> cases[] = {
        {{}, ""},
        {{{"a", "1"}}, "a=1"},
        {{{"b", "2"}, {"a", "1"}}, "b=2&a=1"},
        {{{"content", "{\"app_version\":\"1.0 beta\"}"}}, "content=%7B%22app_version%22%3A%221.0+beta%22%7D"},
        {{{"k&x=1", "v&y=2"}}, "k%26x%3D1=v%26y%3D2"},
        {{{"empty", ""}, {"中", "文"}}, "empty=&%E4%B8%AD=%E6%96%87"},
    };
    for (const auto& [fields, query] : cases) EXPECT_EQ(Web::BuildQuery(fields), query);
}

TEST(Web, EscapeRoundTripsAnyBytes) {
    std::string all;
    // The counter is an int because a char could never reach 256 and the loop would not end. The
    // string starts with a zero byte, so the round trip also shows that length, not a terminator,
    // decides where the text stops.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::string escaped = Web::EscapeURL(all);
    // Nothing that could end or split a query parameter survives unescaped.
    EXPECT_EQ(escaped.find_first_of("&=?#/ \r\n"), std::string::npos);
    EXPECT_EQ(Web::UnEscapeURL(escaped), all);
}

// A target that does not parse as an address counts as another origin.
TEST(Web, RedirectsStayOnTheSameSchemeHostAndPort) {
    const struct {
        const char* from;
        const char* to;
        bool same;
    } cases[] = {
        {"https://auth.tamsel.cn/CheckIdCard", "https://auth.tamsel.cn/v2/CheckIdCard?x=1", true},
        {"https://auth.tamsel.cn/a", "HTTPS://Auth.Tamsel.CN:443/b", true},  // case and default port
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", true},
        {"https://auth.tamsel.cn/a", "http://auth.tamsel.cn/a", false},  // never down to http
        {"http://auth.tamsel.cn/a", "https://auth.tamsel.cn/a", false},  // another scheme all the same
        {"https://auth.tamsel.cn/a", "https://evil.example/a", false},
        {"https://auth.tamsel.cn/a", "https://auth.tamsel.cn.evil.example/a", false},
        {"https://auth.tamsel.cn/a", "https://auth.tamsel.cn@evil.example/a",
         false},  // user info, other host
        {"http://127.0.0.1:8080/a", "http://127.0.0.2:8080/a", false},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8081/a", false},
        {"https://auth.tamsel.cn/a", "ftp://auth.tamsel.cn/a", false},
        {"https://auth.tamsel.cn/a", "not a url", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Web::SameOrigin(c.from, c.to), c.same) << c.from << " -> " << c.to;
}

}  // namespace
