/*
 * Checks query building and URL escaping as plain string functions, with no server or App
 * involved.
 */
#include "engine/web/Web.h"

#include <gtest/gtest.h>

namespace {

using engine::Web;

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
    // The counter is an int because a char could never reach 256. The string ends up holding each
    // byte value once, including NUL and bytes that are not valid UTF-8.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::string escaped = Web::EscapeURL(all);
    // Nothing that could end or split a query parameter survives unescaped.
    EXPECT_EQ(escaped.find_first_of("&=?#/ \r\n"), std::string::npos);
    EXPECT_EQ(Web::UnEscapeURL(escaped), all);
}

}  // namespace
