// Replays the WeChat answer fuzzer's corpus: every seed parses without a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/channels/FuzzChannels.h"
#include "tests/support/SeedCorpus.h"

namespace {

TEST(ChannelFuzzCorpus, EveryWechatSeedParsesSoundly) {
    int seeds = testsupport::ForEachSeed("fuzz/channels/corpus/wechat", [](const std::string& text) {
        EXPECT_TRUE(fuzzing::ParseWechatAnswersOnce(text));
    });
    EXPECT_GT(seeds, 0) << "the corpus is there";
}

}  // namespace
