// Replays the WeChat answer fuzzer's corpus: every seed parses without a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/channels/FuzzChannels.h"

namespace {

TEST(ChannelFuzzCorpus, EveryWechatSeedParsesSoundly) {
    auto dir = std::filesystem::path(CRASHLINE_SOURCE_DIR) / "fuzz/channels/corpus/wechat";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_TRUE(fuzzing::ParseWechatAnswersOnce(ss.str()));
        ++seeds;
    }
    EXPECT_GT(seeds, 0) << "the corpus is there";
}

}  // namespace
