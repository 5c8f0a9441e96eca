// The event log fuzzer's seed corpus, replayed through the fuzzer's own parse step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/analytics/FuzzEventLog.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"

namespace {
using AnalyticsFuzzCorpus = testsupport::AppFixture;
}

// Feeds each corpus seed through the fuzzer's parse step and then through the writer check. The
// writer check works on a scratch file in the fixture's data directory. The seed count must be
// above zero, or an empty corpus would pass unnoticed.
TEST_F(AnalyticsFuzzCorpus, EventLogSeedsParseOrSkipCleanly) {
    const std::string scratch = DataDir() + "/tmAnalysis.txt";
    int seeds = testsupport::ForEachSeed("fuzz/analytics/corpus", [&](const std::string& text) {
        // Starts false so that a throw, which skips the assignment, also fails the check below.
        bool clean = false;
        EXPECT_NO_THROW(clean = fuzzing::ParseEventLogOnce(text));
        EXPECT_TRUE(clean);
        EXPECT_TRUE(fuzzing::WriterAgreesOnce(text, scratch))
            << "the log's writer reads it as the reader does";
    });
    EXPECT_GT(seeds, 0) << "no corpus in fuzz/analytics/corpus";
}
