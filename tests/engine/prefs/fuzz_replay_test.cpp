// The preference-store fuzzer's seed corpus (a store as the game writes it and damaged copies of
// it), replayed through the fuzzer's own check.
#include <gtest/gtest.h>

#include "fuzz/prefs/FuzzPrefs.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"

TEST(PrefsFuzzCorpus, EverySeedOpensAWorkingStoreAndKeepsWhatItWas) {
    testsupport::TempDir dir;
    int seeds = testsupport::ForEachSeed("fuzz/prefs/corpus", [&](const std::string& bytes) {
        std::string why;
        EXPECT_TRUE(fuzzing::OpenStoreOnce(bytes, dir.Path() / "run", &why)) << why;
    });
    EXPECT_GT(seeds, 0) << "no corpus in fuzz/prefs/corpus";
}
