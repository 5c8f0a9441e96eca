#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

crashline_app::Options Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "crashline");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return crashline_app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(AppOptions, GnuStyleValuesReadAsTheSeparateForm) {
    auto gnu = Parse({"--level=Story1", "--car=2", "--window=1280x720", "--seconds=2.5", "--headless",
                      "--data-dir=/tmp/a=b"});
    auto plain = Parse({"--level", "Story1", "--car", "2", "--window", "1280x720", "--seconds", "2.5",
                        "--headless", "--data-dir", "/tmp/a=b"});
    for (const auto* o : {&gnu, &plain}) {
        EXPECT_TRUE(o->errors.empty()) << (o->errors.empty() ? "" : o->errors.front());
        EXPECT_EQ(o->level, "Story1");
        EXPECT_EQ(o->car, 2);
        EXPECT_EQ(o->windowWidth, 1280);
        EXPECT_EQ(o->windowHeight, 720);
        EXPECT_DOUBLE_EQ(o->seconds, 2.5);
        EXPECT_TRUE(o->headless);
        EXPECT_EQ(o->dataDir, "/tmp/a=b");  // only the first '=' splits
    }
    // An empty value after '=' is a value, and it is checked like any other.
    EXPECT_EQ(Parse({"--scene="}).scene, "");
    EXPECT_TRUE(Parse({"--scene="}).errors.empty());
}

TEST(AppOptions, MistakesAreReportedNotGuessed) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--car=two"}, "--car needs a number >= 0"},
        {{"--level"}, "--level needs a value"},
        {{"--levle=Story1"}, "unknown option --levle"},
        {{"-level=Story1"}, "unknown option -level=Story1"},
        {{"--click", "MenuCanvas/TopPanel/SetButton"}, "--click needs PATH@SECONDS, e.g. MenuCanvas/TopPanel/SetButton@1.5"},
        {{"--click=@2"}, "--click needs PATH@SECONDS, e.g. MenuCanvas/TopPanel/SetButton@1.5"},
    };
    for (const auto& c : cases) {
        auto o = Parse(c.args);
        ASSERT_EQ(o.errors.size(), 1u) << c.args.front();
        EXPECT_EQ(o.errors.front(), c.error);
    }
}

TEST(AppOptions, ClicksKeepTheirPathsAndTimesInOrderGiven) {
    auto o = Parse({"--click", "Canvas/Page/RightButton@2.5", "--click=A@B/Panel@1"});
    ASSERT_TRUE(o.errors.empty()) << o.errors.front();
    ASSERT_EQ(o.clicks.size(), 2u);
    EXPECT_EQ(o.clicks[0].path, "Canvas/Page/RightButton");
    EXPECT_DOUBLE_EQ(o.clicks[0].at, 2.5);
    EXPECT_EQ(o.clicks[1].path, "A@B/Panel") << "the time follows the last @";
    EXPECT_DOUBLE_EQ(o.clicks[1].at, 1);
}

}  // namespace
