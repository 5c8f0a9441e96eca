// Replays the WeChat answer fuzzer's corpus: every seed parses without a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "fuzz/channels/FuzzChannels.h"
#include "tests/support/SeedCorpus.h"

namespace {

// Runs the WeChat answer parsers over the saved seeds, then over the hostile JSON files, where the
// refusals and their log lines are checked too. Both tests need at least one seed.
TEST(ChannelFuzzCorpus, EveryWechatSeedParsesSoundly) {
    int seeds = testsupport::ForEachSeed("fuzz/channels/corpus/wechat", [](const std::string& text) {
        EXPECT_TRUE(fuzzing::ParseWechatAnswersOnce(text));
    });
    EXPECT_GT(seeds, 0) << "the corpus is there";
}

TEST(ChannelFuzzCorpus, HostileWechatAnswersAreRefusedWithALogLine) {
    int seeds = testsupport::ForEachHostileJson([](const std::string& name, const std::string& text) {
        engine::Log::Capture log;
        EXPECT_TRUE(fuzzing::ParseWechatAnswersOnce(text));
        // Some hostile files are not refused by every reader; for those, surviving the parse above
        // is the whole test.
        if (!testsupport::RefusedByEveryServiceReader(name)) return;
        Crashline::WXAccessToken token;
        Crashline::WXUserInfo user;
        std::string error;
        EXPECT_FALSE(Crashline::ParseWXAccessToken(text, token, error));
        EXPECT_FALSE(Crashline::ParseWXUserInfo(text, user, error));
        // Two refusals come from the calls just above and two from ParseWechatAnswersOnce, which
        // ran under the same capture.
        EXPECT_EQ(log.Count("WeChat answer refused", engine::LogLevel::Warning), 4u) << "once per reading";
    });
    EXPECT_GT(seeds, 0) << "the build wrote the hostile seeds";
}

}  // namespace
