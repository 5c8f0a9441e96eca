// The shipped free level: however the player drives, the car stays in the open country.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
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

TEST_F(FreeArea, FullThrottleTowardsAnyEdgeStopsThereNotInTheVoid) {
    // From 108 m out (a run-up short of the wall) towards each of the four edges of the 240 m terrain.
    struct Run {
        float x, z, yaw;
    };
    for (Run run : {Run{0, 108, 0}, Run{108, 0, 90}, Run{0, -108, 180}, Run{-108, 0, 270}}) {
        SCOPED_TRACE(run.yaw);
        ASSERT_TRUE(LoadScene("MenuScene"));
        RunFrames(1);
        LevelConfig::currentLevelUnit = LevelConfig::Instance()->FindByKey("Free1");
        ASSERT_TRUE(LoadScene("cece"));
        RunFrames(2);
        // The car waits frozen for the start: put it out there, facing the edge.
        engine::Transform* t = CarController::Instance()->GetTransform();
        t->SetPosition({run.x, 16, run.z});
        t->SetRotation(engine::Quaternion::Euler(0, run.yaw, 0));
        GameStartPanel* start = GameCanvas::Instance()->gameStartPanel.Get();
        ASSERT_TRUE(RunUntil([&] { return start->canStart; }, 10));
        start->StartButton();
        ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 20));
        float lowest = 1e9f, farthest = 0;
        for (int k = 0; k < 10 * 4; ++k) {
            CarController::Instance()->carInput->accelValue = 1;
            RunSeconds(0.25f);
            engine::Vector3 p = CarController::Instance()->GetTransform()->Position();
            lowest = std::min(lowest, p.y);
            farthest = std::max({farthest, std::abs(p.x), std::abs(p.z)});
        }
        EXPECT_GT(lowest, -5.0f) << "the car fell out of the world";
        EXPECT_LT(farthest, 120.0f) << "the terrain ends 120 m out";
        EXPECT_GT(farthest, 112.0f) << "full throttle reaches the edge";
    }
}

}  // namespace
