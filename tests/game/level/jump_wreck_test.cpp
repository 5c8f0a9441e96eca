// The jump-and-wreck levels with every car of the catalogue: however tough a car is built,
// the automatic driver's run over the jump into the wall or tower wrecks it, so these levels
// stay what their title says for every car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/level/AutoPlayer.h"
#include "game/level/JumpObjectives.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelUnit.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarDamageController.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

class JumpWreck : public testsupport::AppFixture {};

TEST_F(JumpWreck, EveryCarIsWreckedByEveryJumpAndWreckLevel) {
    ASSERT_TRUE(LoadScene("cece"));
    LevelConfig* config = engine::GameObject::FindObjectOfType<LevelConfig>(true);
    CarConfig* cars = engine::GameObject::FindObjectOfType<CarConfig>(true);
    ASSERT_NE(config, nullptr);
    ASSERT_NE(cars, nullptr);
    std::vector<std::string> levels;
    for (size_t i = 0; i < config->storyLevelList.size(); ++i)  // story levels are keyed Story1, Story2, ...
        if (LevelUnit* unit = config->storyLevelList[i].Get();
            unit && unit->GetComponentInChildren<CheckPointManagerJump>(true))
            levels.push_back("Story" + std::to_string(i + 1));
    const int carCount = static_cast<int>(cars->carInfoList.size());
    ASSERT_GE(levels.size(), 2u);
    ASSERT_GE(carCount, 2);

    for (const std::string& level : levels)
        for (int car = 0; car < carCount; ++car) {
            SCOPED_TRACE(level + " with car " + std::to_string(car));
            Restart();
            Options().level = level;
            Options().car = car;
            Options().autoplay = true;
            ASSERT_TRUE(LoadScene("cece"));
            ASSERT_TRUE(RunUntil([] { return AutoPlayer::LastResult().done; }, 120));
            EXPECT_EQ(AutoPlayer::LastResult().outcome, "win");
            CarController* player = CarController::Instance();
            ASSERT_NE(player, nullptr);
            ASSERT_NE(player->carDamageController.Get(), nullptr);
            EXPECT_LE(player->carDamageController->MotorHealth(), 0.2f)
                << player->GetGameObject()->Name() << " came through " << AutoPlayer::LastResult().scoreText;
        }
}

}  // namespace
