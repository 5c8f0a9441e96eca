// The scene fuzzer's seed corpus, replayed through the fuzzer's own parse step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/Resources.h"
#include "fuzz/serial/FuzzScene.h"
#include "tests/engine/serial/TestComponents.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"

namespace {

class SerialFuzzCorpus : public testsupport::AppFixture {};

TEST_F(SerialFuzzCorpus, EverySeedReadsOrFailsCleanly) {
    // Must come before the count below, as any FieldZoo in the cached template stays alive and
    // would look like a leak.
    engine::Resources::LoadTemplate("Tests/Gate");  // cached templates are not leftovers
    const int zoos = serialtest::FieldZoo::alive;
    // Whether a seed parses or is refused, it must leave no root object in the scene and no extra
    // FieldZoo alive. Checking after each seed shows which one left something behind.
    int seeds = testsupport::ForEachSeed("fuzz/serial/corpus", [&](const std::string& text) {
        std::string broken;
        EXPECT_TRUE(fuzzing::ReadSceneOnce(text, &broken)) << broken;
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->RootCount(), 0);
        EXPECT_EQ(serialtest::FieldZoo::alive, zoos);
    });
    EXPECT_GT(seeds, 0) << "no corpus in fuzz/serial/corpus";
}

}  // namespace
