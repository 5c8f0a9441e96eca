// The event log fuzzer's seed corpus, replayed through the fuzzer's own parse step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/analytics/FuzzEventLog.h"
#include "tests/support/AppFixture.h"

namespace {
using AnalyticsFuzzCorpus = testsupport::AppFixture;
}

TEST_F(AnalyticsFuzzCorpus, EventLogSeedsParseOrSkipCleanly) {
    std::filesystem::path dir = std::filesystem::path(CRASHLINE_SOURCE_DIR) / "fuzz/analytics/corpus";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        bool clean = false;
        EXPECT_NO_THROW(clean = fuzzing::ParseEventLogOnce(ss.str())) << entry.path();
        EXPECT_TRUE(clean) << entry.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0) << "no corpus in " << dir;
}
