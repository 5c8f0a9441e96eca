// The shipped free level: however the player drives, the car stays in the open country.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "game/level/GameCanvas.h"
#include "game/level/GameStartPanel.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarInput.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

class FreeArea : public testsupport::AppFixture {};

TEST_F(FreeArea, FullThrottleInAnyDirectionEndsAtTheEdgeNotInTheVoid) {
    // Straight ahead, and turned towards the other three edges.
    for (float steer : {0.0f, 1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        ASSERT_TRUE(LoadScene("MenuScene"));
        RunFrames(1);
        LevelConfig::currentLevelUnit = LevelConfig::Instance()->FindByKey("Free1");
        ASSERT_TRUE(LoadScene("cece"));
        RunFrames(2);
        GameStartPanel* start = GameCanvas::Instance()->gameStartPanel.Get();
        ASSERT_TRUE(RunUntil([&] { return start->canStart; }, 10));
        start->StartButton();
        ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 20));
        float lowest = 1e9f, farthest = 0;
        for (int t = 0; t < 30 * 4; ++t) {
            CarController* car = CarController::Instance();
            ASSERT_NE(car, nullptr);
            car->carInput->accelValue = 1;
            car->carInput->steerValue = t < 4 ? steer : 0;  // turn for a second, then straight on
            RunSeconds(0.25f);
            engine::Vector3 p = CarController::Instance()->GetTransform()->Position();
            lowest = std::min(lowest, p.y);
            farthest = std::max({farthest, std::abs(p.x), std::abs(p.z)});
        }
        EXPECT_GT(lowest, -5.0f) << "the car fell out of the world";
        EXPECT_LT(farthest, 120.0f) << "the terrain ends 120 m out";
        EXPECT_GT(farthest, 100.0f) << "half a minute of full throttle reaches the edge";
    }
}

}  // namespace
