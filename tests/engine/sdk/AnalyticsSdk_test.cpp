/*
 * Drives the analytics wrapper through its static interface: calls go to the current sdk, which
 * records them and hands them to Deliver. The first test compares both ends of that path, the
 * recorded list and the JSON log lines. The others swap in another sdk through Use, one counting
 * deliveries and one with a log path that cannot be opened. Start has to come first, because calls
 * made before it are only counted as dropped.
 */
#include "engine/sdk/AnalyticsSdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/sdk/DesktopAnalyticsSdk.h"
#include "tests/support/AppFixture.h"

namespace {

using engine::AnalyticsCall;
using engine::AnalyticsSdk;
using Kind = engine::AnalyticsCall::Kind;

// getline strips the newline, so a log ending in one gives no extra empty entry. A file that
// cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class AnalyticsSdkTest : public testsupport::AppFixture {};

TEST_F(AnalyticsSdkTest, RecordsEveryCallInOrderAndLogsOneLineEach) {
    auto& sdk = AnalyticsSdk::Current();
    EXPECT_FALSE(sdk.Started());
    sdk.Start("umeng-key", "TapTap");
    sdk.Event("StartGame");
    sdk.Event("LevelResult", "Level:3,Win");
    sdk.Event("BuyCar", {{"car", "2"}, {"name", "越野车"}});
    sdk.StartLevel("3");
    sdk.FinishLevel("3");
    sdk.FailLevel("4");
    sdk.OnPause();
    sdk.OnResume();
    sdk.SignIn("player-1", "wechat");
    sdk.SignOff();
    sdk.OnKillProcess();
    EXPECT_TRUE(sdk.Started());

    // A label that was not passed is nullopt, which differs from an empty string, while calls
    // without an id carry an empty one.
    const std::vector<AnalyticsCall> expected = {
        {Kind::Start, "umeng-key", "TapTap", {}},
        {Kind::Event, "StartGame", std::nullopt, {}},
        {Kind::Event, "LevelResult", "Level:3,Win", {}},
        {Kind::Event, "BuyCar", std::nullopt, {{"car", "2"}, {"name", "越野车"}}},
        {Kind::LevelStart, "3", std::nullopt, {}},
        {Kind::LevelFinish, "3", std::nullopt, {}},
        {Kind::LevelFail, "4", std::nullopt, {}},
        {Kind::Pause, "", std::nullopt, {}},
        {Kind::Resume, "", std::nullopt, {}},
        {Kind::SignIn, "player-1", "wechat", {}},
        {Kind::SignOff, "", std::nullopt, {}},
        {Kind::KillProcess, "", std::nullopt, {}},
    };
    EXPECT_EQ(AnalyticsSdk::Recorded(), expected);

    auto lines = Lines(engine::Application::PersistentDataPath() + "/analytics-sdk.log");
    // Must stop the test on a mismatch, since lines[11] is read below.
    ASSERT_EQ(lines.size(), expected.size());
    // Keys come out in alphabetical order, and a label, id or attribute map that is absent is left
    // out.
    EXPECT_EQ(lines[0], R"({"call":"start","channel":"TapTap","id":"umeng-key"})");
    EXPECT_EQ(lines[1], R"({"call":"event","id":"StartGame"})");
    EXPECT_EQ(lines[2], R"({"call":"event","id":"LevelResult","label":"Level:3,Win"})");
    EXPECT_EQ(lines[3], R"({"attributes":{"car":"2","name":"越野车"},"call":"event","id":"BuyCar"})");
    EXPECT_EQ(lines[11], R"({"call":"kill_process"})");
}

TEST_F(AnalyticsSdkTest, EachAppHasItsOwnSdkAndTestsMayChooseOne) {
    AnalyticsSdk::Current().Event("before");
    Restart();
    EXPECT_TRUE(AnalyticsSdk::Recorded().empty());

    struct Quiet : AnalyticsSdk {
        int delivered = 0;
        void Deliver(const AnalyticsCall&) override { ++delivered; }
    };
    auto quiet = std::make_unique<Quiet>();
    // Use takes over the pointer, so the counter is read through this raw one.
    Quiet* raw = quiet.get();
    AnalyticsSdk::Use(std::move(quiet));
    // Like the real SDK, nothing is kept or delivered before its start, whoever calls.
    AnalyticsSdk::Current().Event("early");
    AnalyticsSdk::Current().FinishLevel("Story1");
    EXPECT_EQ(raw->delivered, 0);
    EXPECT_TRUE(AnalyticsSdk::Recorded().empty());
    // Event and FinishLevel above make the two.
    EXPECT_EQ(AnalyticsSdk::Current().Dropped(), 2);
    AnalyticsSdk::Current().Start("key", "TapTap");
    AnalyticsSdk::Current().Event("x", "y");
    EXPECT_EQ(raw->delivered, 2);
    ASSERT_EQ(AnalyticsSdk::Recorded().size(), 2u);
    EXPECT_EQ(AnalyticsSdk::Recorded()[1].label, "y");
}

TEST_F(AnalyticsSdkTest, UnwritableLogKeepsCallsAndWarnsOnce) {
    engine::Log::Capture log;
    // The folder does not exist, so the log cannot be opened for any of the three calls, yet one
    // warning is expected.
    AnalyticsSdk::Use(std::make_unique<engine::DesktopAnalyticsSdk>(DataDir() + "/missing-folder/sdk.log"));
    AnalyticsSdk::Current().Start("key", "TapTap");
    AnalyticsSdk::Current().Event("a");
    // The bytes 0xFF and 0xFE never occur in valid UTF-8; the call must still be recorded.
    AnalyticsSdk::Current().Event("b", std::string("\xff\xfe broken utf-8"));
    EXPECT_EQ(AnalyticsSdk::Recorded().size(), 3u);
    EXPECT_EQ(log.Count("cannot write", engine::LogLevel::Warning), 1u);
}

}  // namespace
