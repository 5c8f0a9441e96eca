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

namespace {

using NativeAlertSeam = testsupport::AppFixture;

}  // namespace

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
    EXPECT_EQ(alerts.ShownCount(250), 1);
}

TEST_F(NativeAlertSeam, ReplyFuzzCorpusReadsCleanly) {
    std::filesystem::path dir = std::filesystem::path(CRASHLINE_SOURCE_DIR) / "fuzz/sdk/corpus";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_TRUE(fuzzing::ReadAlertReplyOnce(ss.str())) << entry.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}
