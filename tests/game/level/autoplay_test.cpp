// Every level of every mode, played by the automatic driver in a fresh App each: each must be
// won and reach its first cup. The table of results is printed at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/VehicleParent.h"
#include "engine/vehicle/Wheel.h"
#include "game/level/AutoPlayer.h"
#include "game/level/DiamondCreater.h"
#include "game/level/GameCanvas.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelLauncher.h"
#include "game/level/LevelManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

// Kept in step with the catalogue by AutoplayCatalogue.ListsEveryLevelPlayedHere.
const std::vector<std::string> kLevels = {
    "Story1",          "Story2",          "Story3",  "Story4",  "Story5",          "Story6",
    "Story7",          "Story8",          "Story9",  "Story10", "Story11",         "Story12",
    "Story13",         "Story14",         "Story15", "Time1",   "Time2",           "Time3",
    "Time4",           "Time5",           "Time6",   "Time7",   "Transportation1", "Transportation2",
    "Transportation3", "Transportation4", "Free1"};

std::vector<AutoPlayResult>& Table() {
    static std::vector<AutoPlayResult> rows;
    return rows;
}

/// The launch options belong to one test only.
class CleanLaunch : public testsupport::AppFixture {};

class Autoplay : public CleanLaunch, public testing::WithParamInterface<std::string> {
  protected:
    static void TearDownTestSuite() {
        std::printf("\n%-16s %-8s %12s %-16s %s\n", "level", "outcome", "score", "score text", "cups");
        for (const AutoPlayResult& r : Table())
            std::printf("%-16s %-8s %12.2f %-16s %d\n", r.level.c_str(), r.outcome.c_str(), r.score,
                        r.scoreText.c_str(), r.cups);
    }
};

TEST_P(Autoplay, WinsAndReachesTheFirstCup) {
    Options().level = GetParam();
    Options().autoplay = true;
    ASSERT_TRUE(LoadScene("cece"));
    // The autoplayer has its own limits of real time; this one only guards the test itself.
    RunUntil([] { return AutoPlayer::LastResult().done; }, 400);
    const AutoPlayResult& r = AutoPlayer::LastResult();
    ASSERT_TRUE(r.done) << GetParam() << ": no result";
    Table().push_back(r);
    EXPECT_TRUE(App().QuitRequested());
    EXPECT_EQ(r.level, GetParam());
    LevelUnit* unit = LevelManager::Instance()->currentUnit.Get();
    ASSERT_NE(unit, nullptr);
    if (unit->levelModel == LevelUnit::LevelModel::Free) {
        // Never over by itself: the driver ends it with what it collected, and no cups.
        auto* driver = engine::GameObject::FindObjectOfType<AutoPlayer>();
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(r.outcome, "ended");
        EXPECT_EQ(r.cups, 0);
        EXPECT_GE(r.diamonds, driver->freeDiamondGoal);
        EXPECT_EQ(r.score, static_cast<float>(r.diamonds));
        EXPECT_FALSE(LevelManager::Instance()->isOver);
        return;
    }
    EXPECT_EQ(r.outcome, "win") << GetParam() << " failed: " << r.failText;
    EXPECT_GE(r.cups, 1) << GetParam() << " scored " << r.scoreText;
    // The line reports what the results judged and stored for this first win.
    ASSERT_TRUE(GameCanvas::Over() && GameCanvas::Over()->shown);
    EXPECT_EQ(r.score, unit->BestIsTime() ? unit->BestTime() : std::max(0.0f, unit->BestScore()));
    EXPECT_EQ(r.cups, unit->BestCupLevel());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Autoplay, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Every car of the catalogue on every level it can be driven on (the cargo car also on the
// cargo levels); the first car is the one EveryLevel drives. One test per car, so ctest runs
// the cars side by side.
class AutoplayCar : public CleanLaunch, public testing::WithParamInterface<int> {};

TEST_P(AutoplayCar, WinsEveryLevelItCanBeDrivenOn) {
    ASSERT_TRUE(LoadScene("cece"));
    ASSERT_LT(GetParam(), static_cast<int>(CarConfig::Instance()->carInfoList.size()))
        << "the catalogue shrank";
    const bool cargoCar = CarConfig::Instance()->carInfoList[GetParam()]->useTransportation;
    for (const std::string& level : kLevels) {
        if (level.rfind("Transportation", 0) == 0 && !cargoCar) continue;
        SCOPED_TRACE(level);
        Restart();
        Options() = {};
        Options().level = level;
        Options().car = GetParam();
        Options().autoplay = true;
        ASSERT_TRUE(LoadScene("cece"));
        RunUntil([] { return AutoPlayer::LastResult().done; }, 400);
        const AutoPlayResult& r = AutoPlayer::LastResult();
        ASSERT_TRUE(r.done) << "no result";
        EXPECT_EQ(PlayerDataManager::DrivenCarID(),
                  GetParam());  // driven, not kept: the player owns none of them
        EXPECT_EQ(r.outcome, level == "Free1" ? "ended" : "win")
            << "car " << GetParam() << " failed: " << r.failText << " (" << r.scoreText << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCar, AutoplayCar, testing::Range(1, 9),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Car" + std::to_string(info.param);
                         });

using AutoplayCatalogue = CleanLaunch;

TEST_F(AutoplayCatalogue, AfterALevelStartedByNameTheMenuComesBackOnThatModesGrid) {
    Options().level = "Time2";
    ASSERT_TRUE(LoadScene("cece"));
    ASSERT_TRUE(LoadScene("MenuScene"));  // where the results' next and home buttons go
    RunFrames(2);
    engine::GameObject* grid = engine::GameObject::Find("TimeModelPanel");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->ActiveInHierarchy()) << "the time trials' grid, not the modes";
}

TEST_F(AutoplayCatalogue, ListsEveryLevelPlayedHere) {
    ASSERT_TRUE(LoadScene("cece"));
    LevelConfig* config = engine::GameObject::FindObjectOfType<LevelConfig>(true);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(LevelLauncher::ListKeys(*config), kLevels);
    EXPECT_GE(config->storyLevelList.size(), 12u);
    EXPECT_GE(config->timeLevelList.size(), 6u);
    EXPECT_GE(config->transportationLevelList.size(), 4u);
}

// A run builds only the level it plays; the rest are built, and numbered, when first asked for.
TEST_F(AutoplayCatalogue, ARunBuildsOnlyItsLevelAndLaterOnesAreNumberedWhenBuilt) {
    Options().level = "Story3";
    ASSERT_TRUE(LoadScene("cece"));
    LevelConfig* config = engine::GameObject::FindObjectOfType<LevelConfig>(true);
    ASSERT_NE(config, nullptr);
    ASSERT_NE(LevelConfig::currentLevelUnit.Get(), nullptr);
    EXPECT_EQ(LevelConfig::currentLevelUnit->LevelKey(), "Story3");
    EXPECT_EQ(LevelConfig::currentLevelUnit.Get(), config->storyLevelList[2].Get());
    size_t pending = 0;
    for (auto* list : {&config->storyLevelList, &config->timeLevelList, &config->transportationLevelList})
        for (const LevelRef& r : *list) pending += r.PendingPath().empty() ? 0 : 1;
    EXPECT_EQ(pending, config->storyLevelList.size() + config->timeLevelList.size() +
                           config->transportationLevelList.size() - 1);
    EXPECT_FALSE(config->freeLevel.PendingPath().empty());
    EXPECT_EQ(config->CountOf(LevelUnit::LevelModel::Time), config->timeLevelList.size());

    LevelUnit* time2 = config->timeLevelList[1].Get();
    ASSERT_NE(time2, nullptr);
    EXPECT_EQ(time2->LevelKey(), "Time2");
    EXPECT_EQ(config->FindByKey("Free1"), config->freeLevel.Get());
    EXPECT_EQ(config->FindByKey("Story99"), nullptr);
}

TEST_F(AutoplayCatalogue, ARunOverItsLimitIsGivenUpWithoutAVerdictOfTheLevel) {
    Options().level = "Story1";
    Options().autoplay = true;
    ASSERT_TRUE(LoadScene("cece"));
    auto* player = engine::GameObject::FindObjectOfType<AutoPlayer>();
    ASSERT_NE(player, nullptr);
    player->globalTimeLimit = 3;  // the course takes longer than this
    EXPECT_TRUE(RunUntil([] { return AutoPlayer::LastResult().done; }, 10));
    const AutoPlayResult& r = AutoPlayer::LastResult();
    EXPECT_EQ(r.outcome, "gaveup");
    EXPECT_EQ(r.failText, "");
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.scoreText, "");
    EXPECT_EQ(r.cups, 0);
    EXPECT_TRUE(App().QuitRequested());
    ASSERT_NE(LevelManager::Instance(), nullptr);
    EXPECT_FALSE(LevelManager::Instance()->isOver) << "the level itself decided nothing";
}

TEST_F(AutoplayCatalogue, AFailedRunReportsTheReasonTheResultsShowAndNoScore) {
    // A jump course whose clock runs out before the ramp: the results show the reason only.
    Options().level = "Story3";
    Options().autoplay = true;
    Options().autoplaySpeed = 0.2;
    ASSERT_TRUE(LoadScene("cece"));
    ASSERT_TRUE(RunUntil([] { return AutoPlayer::LastResult().done; }, 200));
    const AutoPlayResult& r = AutoPlayer::LastResult();
    EXPECT_EQ(r.outcome, "fail");
    EXPECT_EQ(r.failText, LevelManager::Instance()->failText);
    EXPECT_FALSE(r.failText.empty());
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.scoreText, "");
    EXPECT_EQ(r.cups, 0);
}

TEST_F(AutoplayCatalogue, ACarOnItsRoofOnALevelWithoutAClockIsRepairedAndDrivesOn) {
    Options().level = "Story1";  // no time limit
    Options().autoplay = true;
    ASSERT_TRUE(LoadScene("cece"));
    ASSERT_TRUE(RunUntil([] { return CarController::Instance() && GameCanvas::GamePanelActive(); }, 30));
    RunSeconds(1);
    CarController* first = CarController::Instance();
    engine::Transform* t = first->GetTransform();
    t->SetPositionAndRotation(t->Position() + engine::Vector3{0, 1.5f, 0},
                              engine::Quaternion::Euler(0, 0, 180));
    first->rig->SetVelocity({0, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return CarController::Instance() != first; }, 10)) << "no repair taken";
    EXPECT_GT(CarController::Instance()->GetTransform()->Up().y, 0.9f);
    ASSERT_TRUE(RunUntil([] { return AutoPlayer::LastResult().done; }, 200));
    EXPECT_EQ(AutoPlayer::LastResult().outcome, "win");
}

TEST_F(AutoplayCatalogue, APictureWantedLaterKeepsTheResultsOnScreenUntilThen) {
    Options().level = "Story1";
    Options().autoplay = true;
    Options().screenshot = "later.png";
    Options().screenshotAt = 45;
    ASSERT_TRUE(LoadScene("cece"));
    ASSERT_TRUE(RunUntil([] { return AutoPlayer::LastResult().done; }, 60));
    EXPECT_LT(engine::Time::UnscaledNow(), 44.0);
    EXPECT_FALSE(App().QuitRequested()) << "the results play on for the picture";
    EXPECT_TRUE(RunUntil([&] { return App().QuitRequested(); }, 40));
    EXPECT_GE(engine::Time::UnscaledNow(), 45.0);
}

TEST_F(AutoplayCatalogue, SameLevelPlayedTwiceGivesTheSameResult) {
    // The cups are set around the driver's result, so CI relies on runs being repeatable.
    AutoPlayResult first;
    for (int run = 0; run < 2; ++run) {
        if (run) Restart();
        Options().level = "Story8";
        Options().autoplay = true;
        ASSERT_TRUE(LoadScene("cece"));
        ASSERT_TRUE(RunUntil([] { return AutoPlayer::LastResult().done; }, 120));
        if (run == 0) first = AutoPlayer::LastResult();
    }
    const AutoPlayResult& second = AutoPlayer::LastResult();
    EXPECT_EQ(second.outcome, first.outcome);
    EXPECT_EQ(second.score, first.score);
    EXPECT_EQ(second.levelTime, first.levelTime);
}

TEST_F(AutoplayCatalogue, EveryCarSettlesAtALevelStartUndamaged) {
    // Cars differ in wheel size; none may start with its wheels in the ground and be thrown up.
    ASSERT_TRUE(LoadScene("cece"));
    const int cars = static_cast<int>(CarConfig::Instance()->carInfoList.size());
    ASSERT_GE(cars, 8);
    for (int id = 0; id < cars; ++id) {
        SCOPED_TRACE(id);
        Restart();
        Options() = {};
        Options().level = "Story1";
        PlayerDataManager::SetSelectCarID(id);
        ASSERT_TRUE(LoadScene("cece"));
        CarController* car = CarController::Instance();
        ASSERT_NE(car, nullptr);
        // The title card: the car hangs on its start point and drops onto its springs.
        const float placed = car->GetTransform()->Position().y;
        float highest = placed;
        for (int frame = 0; frame < 180; ++frame) {
            RunFrames(1);
            highest = std::max(highest, car->GetTransform()->Position().y);
        }
        EXPECT_LT(highest - placed, 0.2f) << "thrown up from its start point";
        EXPECT_EQ(car->GetGameObject()->Name(), CarConfig::Instance()->carInfoList[id]->fileName);
        EXPECT_FLOAT_EQ(car->vehicleParent->engine->health, 1.0f);
        for (auto& wheel : car->vehicleParent->wheels) EXPECT_TRUE(wheel->connected);
        EXPECT_FALSE(LevelManager::Instance()->isOver);
    }
}

TEST_F(AutoplayCatalogue, CargoLevelsTakeTheCargoCarWithItsLoadResting) {
    Options().level = "Transportation3";  // the tall stack
    ASSERT_TRUE(LoadScene("cece"));
    CarController* car = CarController::Instance();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(CarConfig::Instance()->CurrentCarInfo()->useTransportation);
    auto* hold = car->GetComponentInChildren<CarTransportationController>();
    ASSERT_NE(hold, nullptr);
    RunFrames(1);  // the car loads its cargo when it starts
    ASSERT_EQ(hold->goodsList.size(), 5u);
    RunSeconds(4);
    EXPECT_FLOAT_EQ(car->vehicleParent->engine->health, 1.0f) << "the load settling never damages the car";
    for (auto& item : hold->goodsList) {
        engine::Vector3 a = item->GetTransform()->Position(), b = hold->GetTransform()->Position();
        EXPECT_LT(engine::Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}), 0.8f);
    }
    EXPECT_FALSE(LevelManager::Instance()->isOver);

    // A car chosen on the command line carries the load when it can, and is refused when not.
    const int cargoCar = PlayerDataManager::SelectCarID();
    for (int chosen : {cargoCar, 0}) {
        SCOPED_TRACE(chosen);
        Restart();
        Options() = {};
        Options().level = "Transportation1";
        Options().car = chosen;
        const bool able = chosen == cargoCar;
        engine::Log::SetLevel(able ? engine::LogLevel::Info : engine::LogLevel::None);
        LoadScene("cece");
        RunFrames(2);
        engine::Log::SetLevel(engine::LogLevel::Info);
        EXPECT_EQ(LevelLauncher::ExitCode(), able ? 0 : LevelLauncher::kCarCannotCarry);
        EXPECT_EQ(App().QuitRequested(), !able);
        if (!able) continue;
        EXPECT_EQ(PlayerDataManager::DrivenCarID(), chosen);
        auto* held = CarController::Instance()->GetComponentInChildren<CarTransportationController>();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->goodsList.size(), 4u) << "the load is on the chosen car";
    }
}

TEST_F(AutoplayCatalogue, ResultLineCarriesEveryField) {
    AutoPlayResult r;
    r.level = "Story3";
    r.type = "CheckPoint";
    r.outcome = "fail";
    r.failText = "挑战超时";
    r.score = 12.5f;
    r.scoreText = "00:12.500";
    r.cups = 0;
    r.levelTime = 34.5f;
    EXPECT_EQ(
        AutoPlayer::ResultJson(r),
        R"({"cups":0,"diamonds":0,"failText":"挑战超时","level":"Story3","levelTime":34.5,"outcome":"fail",)"
        R"("score":12.5,"scoreText":"00:12.500","type":"CheckPoint"})");
}

}  // namespace
