// The native alert seam: replies close the alert they answer and reach the handler as text;
// the reply reader's fuzz corpus replays cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdk/NativeAlert.h"
#include "fuzz/sdk/FuzzAlertReply.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"

namespace {

using NativeAlertSeam = testsupport::AppFixture;

}  // namespace

// The number in each alert is its tag, and a reply starts with the tag it answers. "250,x" has no
// number after the comma, so both alerts stay open, yet the handler still gets the text. "250,0"
// then closes the first.
TEST_F(NativeAlertSeam, AWellFormedReplyClosesItsAlertAndEveryTextReachesTheHandler) {
    auto& alerts = engine::NativeAlert::Current();
    std::vector<std::string> got;
    alerts.SetReplyHandler([&](const std::string& m) { got.push_back(m); });
    alerts.Show({"更新", 250, "新版本", "更新", "取消", false});
    alerts.Show({"评价", 200, "喜欢吗？", "去评价", "以后再说", true});
    alerts.Reply("250,x");
    EXPECT_EQ(alerts.Open().size(), 2u) << "a malformed reply closes nothing";
    alerts.Reply("250,0");
    ASSERT_EQ(alerts.Open().size(), 1u);
    EXPECT_EQ(alerts.Open().front().tag, 200);
    EXPECT_EQ(got, (std::vector<std::string>{"250,x", "250,0"}));
    // Counts how often the alert was shown, so closing it does not lower the figure.
    EXPECT_EQ(alerts.ShownCount(250), 1);
}

TEST_F(NativeAlertSeam, ReplyFuzzCorpusReadsCleanly) {
    int seeds = testsupport::ForEachSeed(
        "fuzz/sdk/corpus", [](const std::string& text) { EXPECT_TRUE(fuzzing::ReadAlertReplyOnce(text)); });
    // Without this, a missing or empty corpus folder would let the test pass having read nothing.
    EXPECT_GT(seeds, 0);
}
