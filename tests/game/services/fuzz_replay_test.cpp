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

// Returns how many seeds were replayed. Callers check that it is above zero, since a missing or
// empty corpus would otherwise pass without testing anything.
template <class F>
int ReplayEach(const std::string& corpus, F&& parse) {
    // The macro turns an exception into a failure of that one seed, so the remaining seeds are
    // still replayed.
    return testsupport::ForEachSeed("fuzz/services/corpus/" + corpus,
                                    [&](const std::string& text) { EXPECT_NO_THROW(parse(text)); });
}

}  // namespace

TEST_F(ServiceFuzzCorpus, SwitchRecordSeedsParseOrFallBackCleanly) {
    int seeds = ReplayEach("switch_record", [](const std::string& text) {
        EXPECT_TRUE(fuzzing::ParseSwitchRecordOnce(text)) << "a rejected record never stands";
        EXPECT_EQ(Crashline::InterfaceManager::Instance(), nullptr) << "the fuzz manager is gone";
        // A stored record serves as the fall-back for a rejected one, so a key left behind would
        // make the result of a seed depend on the seeds before it.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("tm_interface_get"))
            << "every input starts from the same state";
    });
    EXPECT_GT(seeds, 0);
}

TEST_F(ServiceFuzzCorpus, OnlineParameterSeedsParseOrFallBackCleanly) {
    int seeds = ReplayEach("online_config", [](const std::string& text) {
        fuzzing::ParseOnlineConfigOnce(text);
        EXPECT_TRUE(Crashline::TMOnlineConfig::GetConfigParams().empty());
    });
    EXPECT_GT(seeds, 0);
}

TEST_F(ServiceFuzzCorpus, HostileAnswersAreRefusedBeforeAnythingWalksThem) {
    engine::GameObject* go = engine::GameObject::Create("HostileInterface");
    // The object stays inactive until the component is disabled, so waking it does not start the
    // manager's own record sequence; records then come in through SetInterface alone.
    go->SetActive(false);
    auto* im = go->AddComponent<Crashline::InterfaceManager>();
    im->SetEnabled(false);
    go->SetActive(true);
    int seeds = testsupport::ForEachHostileJson([&](const std::string& name, const std::string& text) {
        EXPECT_TRUE(fuzzing::ParseSwitchRecordOnce(text));
        fuzzing::ParseOnlineConfigOnce(text);
        // Every hostile seed goes through the fuzz steps above, but the refusal checks apply just
        // to seeds that all service readers turn down.
        if (!testsupport::RefusedByEveryServiceReader(name)) return;
        // Made anew for each seed, so a warning from an earlier one cannot satisfy the checks
        // below.
        engine::Log::Capture log;
        im->SetInterface(text);
        // Compared with a freshly built record: a refused text must leave the default status, not
        // a half-read value.
        EXPECT_EQ(im->tmInterface().market_reviwed_status,
                  Crashline::TamselInterface().market_reviwed_status);
        EXPECT_TRUE(log.Contains("switch record refused", engine::LogLevel::Warning));
        EXPECT_FALSE(Crashline::TMOnlineConfig::LoadFromText(text));
        EXPECT_TRUE(log.Contains("online parameters refused", engine::LogLevel::Warning));
        EXPECT_TRUE(Crashline::TMOnlineConfig::GetConfigParams().empty());
    });
    EXPECT_GT(seeds, 0) << "the build wrote the hostile seeds";
    engine::Object::DestroyImmediate(go);
}
