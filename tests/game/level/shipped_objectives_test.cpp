// The shipped destruction levels as a player meets them: what stands, stands until the car
// comes, and the cups ask for what the level holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/level/CheckPointManager.h"
#include "game/level/GameCanvas.h"
#include "game/level/GameText.h"
#include "game/level/JumpObjectives.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelUnit.h"
#include "game/level/OverPanel.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

// Options is reset on both sides of each test, so a level chosen in one test cannot carry over
// into the next.
class ShippedObjectives : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        Options() = {};
    }
    void TearDown() override {
        Options() = {};
        AppFixture::TearDown();
    }
    /// The keys of the story levels whose objective is a number of things knocked over.
    std::vector<std::string> DestroyCountLevels() {
        // Needs a loaded scene: with no LevelConfig to be found, the result is simply empty, so
        // callers have to check its size.
        std::vector<std::string> out;
        LevelConfig* config = engine::GameObject::FindObjectOfType<LevelConfig>(true);
        if (!config) return out;
        // Keys count from one and follow the position in the full list, so index 0 gives "Story1"
        // and skipped units still use up their number.
        for (size_t i = 0; i < config->storyLevelList.size(); ++i)
            if (LevelUnit* unit = config->storyLevelList[i].Get();
                unit && unit->GetComponentInChildren<CheckPointManagerDestroyCount>(true))
                out.push_back("Story" + std::to_string(i + 1));
        return out;
    }
};

TEST_F(ShippedObjectives, NothingFallsBeforeTheCarArrivesAndAnUntouchedSetScoresNothing) {
    ASSERT_TRUE(LoadScene("cece"));
    std::vector<std::string> levels = DestroyCountLevels();
    // An empty list would let the loop below pass without testing a single level.
    ASSERT_GE(levels.size(), 4u);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        Restart();
        // Set before the load so that the scene comes up with this level. The keys are plain
        // strings, so they stay usable while scenes are reloaded.
        Options().level = level;
        ASSERT_TRUE(LoadScene("cece"));
        LevelManager* lm = LevelManager::Instance();
        ASSERT_NE(lm, nullptr);
        LevelUnit* unit = lm->currentUnit.Get();
        ASSERT_NE(unit, nullptr);
        CheckPointManagerDestroyCount* m = unit->checkPointManagerDestroyCount.Get();
        ASSERT_NE(m, nullptr);
        // The car is through the gate but stops short: the set settles on its own for the whole
        // verdict window.
        RunSeconds(2);
        // Starts the verdict directly, with no car driven into the set, so anything counted must
        // have fallen by itself. The wait allows 2 more than checkOverTime.
        m->BeginJump();
        ASSERT_TRUE(RunUntil([&] { return m->isFinish; }, m->checkOverTime + 2));
        EXPECT_EQ(m->DestroyCount(), 0);
        EXPECT_TRUE(lm->isOver);
        EXPECT_FALSE(lm->isWin);
        EXPECT_EQ(lm->failText, GameText::FailObjective);
        // The panel is polled separately because it may appear after isOver is set; its score and
        // cups are read only once it is shown.
        ASSERT_TRUE(RunUntil([] { return GameCanvas::Over() && GameCanvas::Over()->shown; }, 10));
        EXPECT_EQ(GameCanvas::Over()->resultScore, 0.0f);
        EXPECT_EQ(GameCanvas::Over()->resultCups, 0);
    }
}

TEST_F(ShippedObjectives, EveryLevelsFirstCupAsksAtLeastForTheWinAndNoCupForMoreThanItHolds) {
    ASSERT_TRUE(LoadScene("cece"));
    LevelConfig* config = engine::GameObject::FindObjectOfType<LevelConfig>(true);
    ASSERT_NE(config, nullptr);
    int checked = 0;
    for (auto* list : {&config->storyLevelList, &config->timeLevelList, &config->transportationLevelList})
        for (auto& ref : *list) {
            LevelUnit* unit = ref.Get();
            ASSERT_NE(unit, nullptr);
            SCOPED_TRACE(unit->levelName);
            ++checked;
            const auto& cups = unit->cupInfos;
            // Here a lower score is better, so thresholds must strictly fall: 30, 25, 20 passes
            // with a limit of 30, while 30, 25, 25 fails. A unit without a manager, or with
            // another specialType, goes on to the rising checks.
            if (unit->GetComponentInChildren<CheckPointManager>(true) &&
                unit->GetComponentInChildren<CheckPointManager>(true)->specialType ==
                    CheckPointManager::SpecialType::None) {
                // Times: each cup faster than the one before, the first inside the limit.
                EXPECT_GT(cups[0].score, cups[1].score);
                EXPECT_GT(cups[1].score, cups[2].score);
                EXPECT_GT(cups[2].score, 0);
                if (unit->isTimeLimit) {
                    EXPECT_LE(cups[0].score, unit->timeLimit);
                }
                continue;
            }
            EXPECT_LT(cups[0].score, cups[1].score);
            EXPECT_LT(cups[1].score, cups[2].score);
            EXPECT_GT(cups[0].score, 0);
            // Since cups rise, checking the two ends bounds the middle one. With winDestroyCount 4
            // and 10 entries in destroyList, cups of 4, 7, 10 pass; a first cup of 3 or a last of
            // 11 fails.
            if (auto* m = unit->GetComponentInChildren<CheckPointManagerDestroyCount>(true)) {
                EXPECT_GE(cups[0].score, m->winDestroyCount) << "the first cup below the win";
                EXPECT_LE(cups[2].score, static_cast<float>(m->destroyList.size()))
                    << "a cup for more than stands";
            }
        }
    // Guards against empty or shortened lists, which would otherwise pass unnoticed.
    EXPECT_GE(checked, 20);
}

}  // namespace
