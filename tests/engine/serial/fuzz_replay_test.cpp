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

namespace {

class SerialFuzzCorpus : public testsupport::AppFixture {};

TEST_F(SerialFuzzCorpus, EverySeedReadsOrFailsCleanly) {
    engine::Resources::LoadTemplate("Tests/Gate");  // cached templates are not leftovers
    const int zoos = serialtest::FieldZoo::alive;
    std::filesystem::path dir = std::filesystem::path(CRASHLINE_SOURCE_DIR) / "fuzz/serial/corpus";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string broken;
        EXPECT_TRUE(fuzzing::ReadSceneOnce(ss.str(), &broken)) << entry.path() << "\n" << broken;
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->RootCount(), 0) << entry.path();
        EXPECT_EQ(serialtest::FieldZoo::alive, zoos) << entry.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0) << "no corpus in " << dir;
}

}  // namespace
