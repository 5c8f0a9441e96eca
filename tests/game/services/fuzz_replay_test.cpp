// The service fuzzers' seed corpora, replayed through the fuzzers' own parse steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/services/FuzzServices.h"
#include "game/services/InterfaceManager.h"
#include "game/services/TMOnlineConfig.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"

namespace {

using ServiceFuzzCorpus = testsupport::AppFixture;

// Feeds each seed of the named corpus to parse and returns the number of seeds. An exception
// counts as a failure for that seed, and the replay goes on with the next. Callers check that the
// number is above 0, since a corpus without seeds would otherwise pass untested.
template <class F>
int ReplayEach(const std::string& corpus, F&& parse) {
    return testsupport::ForEachSeed("fuzz/services/corpus/" + corpus,
                                    [&](const std::string& text) { EXPECT_NO_THROW(parse(text)); });
}

}  // namespace

TEST_F(ServiceFuzzCorpus, SwitchRecordSeedsParseOrFallBackCleanly) {
    int seeds = ReplayEach("switch_record", [](const std::string& text) {
        EXPECT_TRUE(fuzzing::ParseSwitchRecordOnce(text)) << "a rejected record never stands";
        // Neither the manager nor a stored record may outlive its seed: an approved record left
        // behind could become the fall-back for a later one.
        EXPECT_EQ(Crashline::InterfaceManager::Instance(), nullptr) << "the fuzz manager is gone";
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("tm_interface_get"))
            << "every input starts from the same state";
    });
    EXPECT_GT(seeds, 0);
}

TEST_F(ServiceFuzzCorpus, OnlineParameterSeedsParseOrFallBackCleanly) {
    int seeds = ReplayEach("online_config", [](const std::string& text) {
        fuzzing::ParseOnlineConfigOnce(text);
        // Parameters left over from one seed would mix with those of the next.
        EXPECT_TRUE(Crashline::TMOnlineConfig::GetConfigParams().empty());
    });
    EXPECT_GT(seeds, 0);
}
