/*
 * Checks the command-line parser through its public result: accepted values, exact error texts,
 * click parsing and the documentation of channels. The option tests go through Parse, which builds
 * an argument array like the one main receives. The last test compares the channel list in code
 * with the help text and the README, so adding a channel means updating both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "game/services/ChannelSetting.h"

namespace {

crashline_app::Options Parse(std::vector<std::string> args) {
    // Takes the place of the program name, which comes first in a real argument array.
    args.insert(args.begin(), "crashline");
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so args must not grow or change after this
    // loop. No null pointer ends the array; the count passed below marks its end.
    for (auto& a : args) argv.push_back(a.data());
    return crashline_app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(AppOptions, GnuStyleValuesReadAsTheSeparateForm) {
    auto gnu = Parse({"--level=Story1", "--car=2", "--window=1280x720", "--seconds=2.5", "--headless",
                      "--data-dir=/tmp/a=b"});
    auto plain = Parse({"--level", "Story1", "--car", "2", "--window", "1280x720", "--seconds", "2.5",
                        "--headless", "--data-dir", "/tmp/a=b"});
    // Both spellings run through the same checks, so a difference between the two forms fails for
    // one of them.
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
    // Error texts are compared in full, so rewording a message in the parser means changing it
    // here. The two misspelt options differ on purpose: with two dashes the report stops before
    // the '=', with one dash it quotes the whole argument.
    const Case cases[] = {
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--car=two"}, "--car needs a catalogue index (0, 1, 2 ...)"},
        {{"--car=-1"}, "--car needs a catalogue index (0, 1, 2 ...)"},
        // Past the int range a number would wrap to another car (4294967296 to car 0).
        {{"--car=2147483648"}, "--car needs a catalogue index (0, 1, 2 ...)"},
        {{"--car=4294967296"}, "--car needs a catalogue index (0, 1, 2 ...)"},
        {{"--car=99999999999999999999"}, "--car needs a catalogue index (0, 1, 2 ...)"},
        // stod reads these as numbers; no option means them.
        {{"--fixed-dt=nan"}, "--fixed-dt needs a number in (0, 1]"},
        {{"--fixed-dt=inf"}, "--fixed-dt needs a number in (0, 1]"},
        {{"--fixed-dt=1e999"}, "--fixed-dt needs a number in (0, 1]"},
        {{"--seconds=infinity"}, "--seconds needs a number >= 0"},
        {{"--seconds=-nan"}, "--seconds needs a number >= 0"},
        {{"--autoplay-speed=nan"}, "--autoplay-speed needs a number in (0, 2]"},
        {{"--screenshot-at=inf"}, "--screenshot-at needs a number >= 0"},
        {{"--frames=99999999999999999999"}, "--frames needs a number >= 0"},
        {{"--level"}, "--level needs a value"},
        {{"--levle=Story1"}, "unknown option --levle"},
        {{"-level=Story1"}, "unknown option -level=Story1"},
        {{"--click", "MenuCanvas/TopPanel/SetButton"},
         "--click needs PATH@SECONDS, e.g. MenuCanvas/TopPanel/SetButton@1.5"},
        {{"--click=@2"}, "--click needs PATH@SECONDS, e.g. MenuCanvas/TopPanel/SetButton@1.5"},
    };
    for (const auto& c : cases) {
        auto o = Parse(c.args);
        // Exactly one error is expected, so a mistake that also triggers a follow-up message
        // fails. The assertion also protects front() below from an empty list; a failure ends the
        // whole test, leaving the later cases unrun.
        ASSERT_EQ(o.errors.size(), 1u) << c.args.front();
        EXPECT_EQ(o.errors.front(), c.error);
    }
}

TEST(AppOptions, ClicksKeepTheirPathsAndTimesInOrderGiven) {
    auto o = Parse({"--click", "Canvas/Page/RightButton@2.5", "--click=A@B/Panel@1"});
    // The message is evaluated only on failure, when the list has an entry, so front() is never
    // called on an empty one.
    ASSERT_TRUE(o.errors.empty()) << o.errors.front();
    // Must hold before the indexing below, and also shows that a repeated option adds a click
    // instead of replacing the earlier one.
    ASSERT_EQ(o.clicks.size(), 2u);
    EXPECT_EQ(o.clicks[0].path, "Canvas/Page/RightButton");
    EXPECT_DOUBLE_EQ(o.clicks[0].at, 2.5);
    EXPECT_EQ(o.clicks[1].path, "A@B/Panel") << "the time follows the last @";
    EXPECT_DOUBLE_EQ(o.clicks[1].at, 1);
}

TEST(AppOptions, HelpAndTheReadmeNameEveryChannel) {
    // If the README cannot be opened, the text stays empty and the test stops at the row assertion
    // below.
    std::ifstream in(std::string(CRASHLINE_SOURCE_DIR) + "/README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    std::string text = readme.str();
    auto row = text.find("| `--channel NAME` |");
    ASSERT_NE(row, std::string::npos);
    // Cuts out just the table row, up to the line's end, so a channel named elsewhere in the
    // README does not count.
    std::string readmeRow = text.substr(row, text.find('\n', row) - row);
    std::string usage = crashline_app::UsageText();
    for (const Crashline::ChannelInfo& c : Crashline::ChannelSetting::All()) {
        EXPECT_NE(usage.find(c.name), std::string::npos) << c.name << " in --help";
        // The backticks make the whole name match: a longer name that merely contains this one
        // does not satisfy the README check. The help check above is a plain substring search.
        EXPECT_NE(readmeRow.find(std::string("`") + c.name + "`"), std::string::npos)
            << c.name << " in the README";
    }
}

}  // namespace
