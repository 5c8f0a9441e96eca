// The rules of a run: the checkpoint course, outcomes, the level clock, jump distance, the
// destruction verdict's real-time window, cargo loss, diamonds, keys and score strings, and
// the launcher's handling of the launch options. Small scenes written inline.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Resources.h"
#include "engine/serial/SceneFile.h"
#include "engine/vehicle/VehicleDamage.h"
#include "game/common/GameTool.h"
#include "game/level/AutoPlayer.h"
#include "game/level/CheckPointManager.h"
#include "game/level/DiamondCreater.h"
#include "game/level/GameCanvas.h"
#include "game/level/JumpObjectives.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelLauncher.h"
#include "game/level/LevelManager.h"
#include "game/level/OverScorePane.h"
#include "game/profile/PlayerDataManager.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::GameObject;

namespace {

// The run controller, the canvas it talks to, a car (kinematic, so it stays put without
// ground) and a crate that is not a car. The level goes after it, ids from 100.
const char* kStage = R"(
 {"name": "LevelManager", "id": 1, "components": [{"type": "LevelManager", "id": 2}]},
 {"name": "Canvas", "id": 3, "components": [{"type": "GameCanvas", "id": 4, "gamePanel": {"ref": 6}, "overPanel": {"ref": 10}}],
  "children": [
   {"name": "GamePanel", "id": 5, "components": [{"type": "GamePanel", "id": 6, "hudPane": {"ref": 8}}],
    "children": [{"name": "HudPane", "id": 7, "components": [{"type": "HudPane", "id": 8}]}]},
   {"name": "OverPanel", "id": 9, "active": false, "components": [{"type": "OverPanel", "id": 10}]}]},
 {"name": "Car", "id": 11, "position": [0, 0.5, -20], "components": [
   {"type": "Rigidbody", "id": 12, "isKinematic": true}, {"type": "BoxCollider", "id": 13}, {"type": "CarController", "id": 14}]},
 {"name": "Crate", "id": 15, "position": [20, 0.5, 0], "components": [
   {"type": "Rigidbody", "id": 16, "isKinematic": true}, {"type": "BoxCollider", "id": 17}]}
)";

// The id serves as the object's id and as part of its name. The components carry no ids because
// nothing refers to them. std::to_string writes z as "10.000000", which is a valid JSON number.
std::string Gate(int id, double z) {
    return R"({"name": "Gate)" + std::to_string(id) + R"(", "id": )" + std::to_string(id) +
           R"(, "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [{"type": "CheckPoint"}, {"type": "BoxCollider", "isTrigger": true, "size": [10, 5, 2]}]})";
}

// Ids 102 to 104 are the gates at z = 10, 20 and 30, all ahead of the car at z = -20. The time
// limit is off so that the clock cannot end a run about gates. `special` is pasted in as it is and
// must be a name the scene reader knows.
std::string ThreeGateCourse(const std::string& special) {
    return R"({"name": "Level", "id": 100, "components": [{"type": "LevelUnit", "isTimeLimit": false}],
      "children": [{"name": "Course", "id": 101, "components": [{"type": "CheckPointManager", "specialType": ")" +
           special + R"("}], "children": [)" + Gate(102, 10) + "," + Gate(103, 20) + "," + Gate(104, 30) +
           "]}]}";
}

class LevelRules : public testsupport::AppFixture {
  protected:
    /// The stage plus `level` (one object) in a fresh scene; the level becomes the running one.
    LevelUnit* Stage(const std::string& level) {
        // Starting from a new scene lets a test call Stage again in a loop without objects of the
        // last case remaining.
        NewScene("Stage");
        std::string text =
            std::string(R"({"objects": [)") + kStage + (level.empty() ? "" : "," + level) + "]}";
        // The stage's LevelManager has no template to build: its warning is expected.
        engine::Log::SetLevel(engine::LogLevel::Error);
        bool ok = engine::LoadSceneText(text, "stage.json");
        engine::Log::SetLevel(engine::LogLevel::Info);
        EXPECT_TRUE(ok);
        lm = LevelManager::Instance();
        // The level is found by name, so a level text must call its object "Level"; otherwise the
        // unit stays null and null is returned.
        GameObject* go = GameObject::Find("Level");
        LevelUnit* unit = go ? go->GetComponent<LevelUnit>() : nullptr;
        // Set before the first frame runs, so that whatever the components do in that frame
        // already sees the running level.
        if (lm) lm->currentUnit = unit;
        RunFrames(1);  // first frames: the course picks its first gate
        return unit;
    }
    // Tests hand these colliders straight to OnTriggerEnter, so a gate can be passed without
    // driving. The crate's stands for any body that is not the car.
    engine::Collider* CarCollider() { return GameObject::Find("Car")->GetComponent<engine::Collider>(); }
    engine::Collider* CrateCollider() { return GameObject::Find("Crate")->GetComponent<engine::Collider>(); }
    // The flags follow the order of the course's own list, not that of the scene.
    std::vector<bool> GatesActive(CheckPointManager& m) {
        std::vector<bool> out;
        for (auto& g : m.checkPointList) out.push_back(g->GetGameObject()->ActiveSelf());
        return out;
    }

    // Renewed by each Stage. After a test loads another scene itself it must ask
    // LevelManager::Instance() instead.
    LevelManager* lm = nullptr;
};

TEST_F(LevelRules, ThreeGateCourseOpensOneGateAtATimeAndTheThirdPassWins) {
    LevelUnit* unit = Stage(ThreeGateCourse("None"));
    ASSERT_TRUE(unit && lm);
    // The level text names no type; it follows from the manager found below the level and that
    // manager's special type.
    EXPECT_EQ(unit->levelType, LevelUnit::LevelType::CheckPoint);
    CheckPointManager& course = *unit->checkPointManager;
    EXPECT_EQ(GatesActive(course), (std::vector<bool>{true, false, false}));

    CheckPoint* first = course.checkPointList[0].Get();
    first->OnTriggerEnter(CarCollider());
    EXPECT_EQ(GatesActive(course), (std::vector<bool>{false, true, false}));

    CheckPoint* second = course.checkPointList[1].Get();
    second->OnTriggerEnter(CrateCollider());
    EXPECT_EQ(GatesActive(course), (std::vector<bool>{false, true, false}))
        << "a body that is not a car changes nothing";
    EXPECT_FALSE(lm->isOver);

    second->OnTriggerEnter(CarCollider());
    EXPECT_FALSE(lm->isOver);
    course.checkPointList[2]->OnTriggerEnter(CarCollider());
    EXPECT_EQ(GatesActive(course), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(lm->isOver);
    EXPECT_TRUE(lm->isWin);
}

TEST_F(LevelRules, JumpCourseStopsTheClockAtTheLastGateAndWaitsForTheTakeOff) {
    LevelUnit* unit = Stage(ThreeGateCourse("JumpDistence"));
    ASSERT_TRUE(unit && lm);
    EXPECT_EQ(unit->levelType, LevelUnit::LevelType::CheckPointJumpDistence);
    CheckPointManager& course = *unit->checkPointManager;
    // Passing the gates in list order is enough, because each pass opens the next gate.
    for (auto& g : course.checkPointList) g->OnTriggerEnter(CarCollider());
    EXPECT_TRUE(course.waitJump);
    EXPECT_TRUE(lm->stopTime);
    EXPECT_FALSE(lm->isOver) << "the jump decides, not the last gate";
    EXPECT_FALSE(GameCanvas::Hud()->GetGameObject()->ActiveSelf()) << "the car runs on without input";
    float clock = lm->gameTime;
    RunSeconds(1);
    // Exact equality is right here: a stopped clock adds nothing, so no rounding can creep in.
    EXPECT_FLOAT_EQ(lm->gameTime, clock);

    // Height does not count: 10 m lower and 30 m further along scores 30.
    course.jumpStartPos = {5, 10, 40};
    // The steps of 18 and 24 along the ground give a distance of 30, as 324 + 576 = 900; counting
    // the height as well would give about 31.6.
    CarController::Instance()->GetTransform()->SetPosition({5 + 18, 0, 40 + 24});
    EXPECT_NEAR(course.JumpDistence(), 30.0f, 1e-4f);
    // For this type of level the score is the jump distance itself.
    EXPECT_NEAR(lm->LevelScore(), 30.0f, 1e-4f);
    EXPECT_EQ(unit->GetScoreString(12.9f), "12m") << "truncated, not rounded";
}

TEST_F(LevelRules, FirstOutcomeWinsAndLaterOnesChangeNothing) {
    struct Case {
        const char* name;
        bool winFirst;
        const char* then;
        bool expectWin;
        const char* expectText;
    };
    // In the first case the text stays "挑战超时", the value a level holds before any failure, which
    // shows that the late GameFail did not even replace the text.
    for (const Case& c : {Case{"win then fail", true, "车辆损毁", true, "挑战超时"},
                          Case{"fail then win", false, "货掉了", false, "货掉了"}}) {
        SCOPED_TRACE(c.name);
        Stage(ThreeGateCourse("None"));
        ASSERT_TRUE(lm);
        ASSERT_FALSE(lm->isOver) << "each case runs in a fresh scene";
        if (c.winFirst) {
            lm->GameWin();
            lm->GameFail(c.then);
        } else {
            lm->GameFail(c.then);
            lm->GameWin();
            // A second failure with another reason must not overwrite the first reason either.
            lm->GameFail("挑战超时");
        }
        EXPECT_TRUE(lm->isOver);
        EXPECT_EQ(lm->isWin, c.expectWin);
        EXPECT_EQ(lm->failText, c.expectText);
        // The results panel is raised a little after the outcome, so some time has to pass before
        // it is checked.
        RunSeconds(0.2f);
        OverPanel* over = GameCanvas::Over();
        EXPECT_TRUE(over->shown);
        EXPECT_EQ(over->isWin, c.expectWin) << "the results show the first outcome";
    }
}

TEST_F(LevelRules, WreckAndLostCargoFailOnlyUntilTheObjectiveTakesOver) {
    Stage(ThreeGateCourse("None"));
    ASSERT_TRUE(lm);
    // A stopped clock is the sign that the final objective has taken over. From then on a wreck
    // may be the very aim of the level, so neither event may fail it.
    lm->stopTime = true;
    lm->CarDestroy();
    lm->GoodsLost();
    EXPECT_FALSE(lm->isOver);
    // The same event with the clock running again does fail the level, so the calls above were
    // held back by the clock and not by anything else.
    lm->stopTime = false;
    lm->GoodsLost();
    EXPECT_TRUE(lm->isOver);
    EXPECT_EQ(lm->failText, "货掉了");
}

TEST_F(LevelRules, TimeLimitFailsOnlyWhenEnabledAndOnlyWhileTheGamePanelIsUp) {
    // Used as a format string with one %s for the limit flag, so any other percent sign added to
    // it would have to be doubled.
    const char* level =
        R"({"name": "Level", "id": 100, "components": [{"type": "LevelUnit", "timeLimit": 2, "isTimeLimit": %s}]})";
    char text[256];
    std::snprintf(text, sizeof text, level, "false");
    LevelUnit* unit = Stage(text);
    ASSERT_TRUE(unit && lm);
    // Fifteen times the limit of 2 s, which is present in the level but switched off.
    RunSeconds(30);
    EXPECT_FALSE(lm->isOver) << "no limit, however long the clock runs";
    EXPECT_GT(lm->gameTime, 29.0f);
    // With about 30 s gone against a limit of 2 the time left reads 0, not -28.
    EXPECT_FLOAT_EQ(lm->liftTime(), 0.0f);
    // Lower times are better, so the largest float works as "none yet": any real run beats it
    // without a special case.
    EXPECT_EQ(unit->BestTime(), FLT_MAX) << "no time stored yet reads as the largest float";
    EXPECT_EQ(unit->BestTime(), 3.4028235e38f);

    std::snprintf(text, sizeof text, level, "true");
    Stage(text);
    ASSERT_TRUE(lm);
    // The clock depends on this panel being active, which is how a run waits behind the start
    // screen.
    GameCanvas::Instance()->gamePanel->GetGameObject()->SetActive(false);
    float clock = lm->gameTime;
    RunSeconds(3);
    EXPECT_FALSE(lm->isOver) << "the clock stands while the game panel is down";
    EXPECT_FLOAT_EQ(lm->gameTime, clock);
    GameCanvas::Instance()->gamePanel->GetGameObject()->SetActive(true);
    // Just over the limit of 2 s. The 3 s spent with the panel down must not have counted, or the
    // level would already have failed.
    RunSeconds(2.1f);
    EXPECT_TRUE(lm->isOver);
    EXPECT_FALSE(lm->isWin);
    EXPECT_EQ(lm->failText, "挑战超时");
}

TEST_F(LevelRules, DestroyVerdictComesAfterTenRealSecondsInSlowMotionAndInPause) {
    // Three bricks to topple, none falls: the verdict fails the level once the window is over.
    const char* level = R"({"name": "Level", "id": 100, "components": [{"type": "LevelUnit"}], "children": [
      {"name": "Bricks", "id": 101, "components": [{"type": "CheckPointManagerDestroyCount", "id": 102,
        "destroyList": [{"ref": 111}]}], "children": [
        {"name": "Brick", "id": 110, "position": [0, 0, 40], "components": [{"type": "DestroyObjectController", "id": 111}]}]}]})";
    // A window counted in game time would last 20 real seconds at 0.5 and a million at 0.00001, so
    // both scales would show the mistake. The second stands for a pause.
    for (float scale : {0.5f, 0.00001f}) {
        SCOPED_TRACE(scale);
        LevelUnit* unit = Stage(level);
        ASSERT_TRUE(unit && lm);
        ASSERT_EQ(unit->levelType, LevelUnit::LevelType::OtherDestroyCount);
        CheckPointManagerDestroyCount& m = *unit->checkPointManagerDestroyCount;
        m.BeginJump();
        EXPECT_TRUE(lm->stopTime);
        // Set after BeginJump, so that the scale under test is the one in force during the wait.
        engine::Time::SetTimeScale(scale);
        // RunSeconds counts real time whatever the scale: 9.8 s is just short of the window and
        // the next 0.4 s carries it to 10.2 s.
        RunSeconds(9.8f);
        EXPECT_FALSE(m.isFinish);
        RunSeconds(0.4f);
        EXPECT_TRUE(m.isFinish);
        EXPECT_TRUE(lm->isOver);
        EXPECT_EQ(lm->failText, "未完成任务目标");
        EXPECT_EQ(unit->GetScoreString(lm->LevelScore()), "撞倒0块砖");
    }
}

TEST_F(LevelRules, CargoIsLostBySlidingAwayNotByMovingUpOrDown) {
    struct Case {
        engine::Vector3 offset;
        bool lost;
    };
    // The limit is 3 m measured along the ground from the stack. The last case shows that height
    // is left out: its full distance is about 3.26 m, but only 2.9 m of that is sideways, so the
    // box is kept.
    for (const Case& c : {Case{{3.1f, 0, 0}, true}, Case{{0, 0, -3.1f}, true}, Case{{0, 4, 0}, false},
                          Case{{0, -1.5f, 2.9f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y << "," << c.offset.z);
        Stage(
            R"({"name": "Level", "id": 100, "components": [{"type": "LevelUnit", "isTimeLimit": false}], "children": [
          {"name": "Stack", "id": 101, "components": [{"type": "LevelTransportationPoint"}], "children": [
            {"name": "Box", "id": 102, "position": [0, 2, 0], "components": [
              {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]}]}]})");
        ASSERT_TRUE(lm);
        auto* truck = CarController::Instance()->GetGameObject()->AddComponent<CarTransportationController>();
        RunFrames(1);  // loads the stack onto the truck
        ASSERT_EQ(truck->goodsList.size(), 1u);
        engine::Transform* box = truck->goodsList[0]->GetTransform();
        // The whole stack is hung on the truck with its boxes still inside it, so the box's
        // grandparent is the truck.
        EXPECT_EQ(box->Parent()->Parent(), truck->GetTransform());
        // The offset counts from the stack, which moves with the truck, so driving alone never
        // adds to it.
        box->SetPosition(box->Parent()->Position() + c.offset);
        RunFrames(2);
        EXPECT_EQ(lm->isOver, c.lost);
        if (c.lost) {
            EXPECT_EQ(lm->failText, "货掉了");
        }
    }
}

TEST_F(LevelRules, TakenDiamondsStayTakenAndTheDefaultKeyIsShared) {
    // Builds a creater with three spots at x = 0, 10 and 20 and sets no key, so every level made
    // with it uses the default one.
    auto level = [](const char* name, int id) {
        std::string spots;
        for (int i = 0; i < 3; ++i)
            spots +=
                std::string(i ? "," : "") + R"({"name": "Spot", "position": [)" + std::to_string(i * 10) +
                R"(, 1, 0], "components": [{"type": "MeshFilter", "primitive": "Sphere"}, {"type": "MeshRenderer"}]})";
        return std::string(R"({"name": ")") + name + R"(", "id": )" + std::to_string(id) +
               R"(, "components": [{"type": "DiamondCreater", "diamondProto": {"asset": "Protos/Vocab/Diamond"}}], "children": [)" +
               spots + "]}";
    };
    const std::string level1 =
        std::string(R"({"name": "Level", "id": 100, "components": [{"type": "LevelUnit"}], "children": [)") +
        level("Diamonds", 101) + "]}";
    LevelUnit* unit = Stage(level1);
    ASSERT_TRUE(unit && unit->diamondCreater);
    DiamondCreater* creater = unit->diamondCreater.Get();
    ASSERT_EQ(creater->diamondList.size(), 3u);
    EXPECT_EQ(creater->GotDiamondCount(), 0);
    // The index picks the middle diamond, so a mix-up between an index and a count would show in
    // the checks after the restart.
    creater->diamondList[1]->OnTriggerEnter(CrateCollider());
    EXPECT_EQ(creater->GotDiamondCount(), 0) << "only the car takes diamonds";
    creater->diamondList[1]->OnTriggerEnter(CarCollider());
    EXPECT_EQ(creater->GotDiamondCount(), 1);
    EXPECT_EQ(PlayerDataManager::Diamonds(), 1);

    Restart();
    // The same level text is loaded again after the restart, so only stored data can make the
    // diamond count as taken.
    unit = Stage(level1);
    ASSERT_TRUE(unit && unit->diamondCreater);
    creater = unit->diamondCreater.Get();
    EXPECT_EQ(creater->GotDiamondCount(), 1) << "taken in an earlier play";
    EXPECT_FALSE(creater->diamondList[1]->GetGameObject()->ActiveSelf());
    // Loading a level with a taken diamond hides it but does not pay for it a second time.
    EXPECT_EQ(PlayerDataManager::Diamonds(), 1);

    // Another level whose creater keeps the default key: diamond 0 taken there is taken here.
    GameObject* other = GameObject::Find("Level");
    // This adds to the running scene instead of replacing it, so the first creater is still alive
    // for the check below. The id 200 keeps clear of those already in use.
    engine::LoadSceneText(std::string(R"({"objects": [)") + level("OtherDiamonds", 200) + "]}", "other.json");
    RunFrames(1);
    DiamondCreater* second = GameObject::Find("OtherDiamonds")->GetComponent<DiamondCreater>();
    ASSERT_NE(other, nullptr);
    // Diamond 1 was taken in the first level and is hidden here as well, since both creaters store
    // under the same key.
    EXPECT_FALSE(second->diamondList[1]->GetGameObject()->ActiveSelf());
    second->diamondList[0]->GetDiamond();
    // The first creater learns of it without a reload, so it reads the shared record each time
    // rather than a copy from its start.
    EXPECT_TRUE(creater->GetDiamondIsGet(0));
    EXPECT_EQ(PlayerDataManager::Diamonds(), 2);
}

TEST_F(LevelRules, LevelKeysAndScoreStrings) {
    using LM = LevelUnit::LevelModel;
    using LT = LevelUnit::LevelType;
    struct Case {
        LM model;
        int id;
        LT type;
        float value;
        const char* key;
        const char* score;
        const char* ui;
    };
    // Gives the run controller and the canvas but no level; the unit under test is made by hand
    // below.
    Stage("");
    engine::Log::SetLevel(engine::LogLevel::Error);  // the bare units have no car to spawn
    GameObject* go = GameObject::Create("Unit");
    auto* unit = go->AddComponent<LevelUnit>();
    auto* count = go->AddComponent<CheckPointManagerDestroyCount>();
    engine::Log::SetLevel(engine::LogLevel::Info);
    // The manager was added after the unit, so the link is set by hand. The case that counts
    // bricks depends on it.
    unit->checkPointManagerDestroyCount = count;
    // The key comes from model and id, and the score's form from the type alone. Values are cut,
    // not rounded: 517.9 gives 517, 7.9 gives 7 and 0.5 gives 0.
    for (const Case& c : {
             Case{LM::Story, 1, LT::CheckPoint, 75.5f, "Story1", "01:15.500", "01:15.500内完成"},
             Case{LM::Time, 3, LT::CheckPointTimeLimit, 125.25f, "Time3", "02:05.250", "02:05.250内完成"},
             Case{LM::Story, 12, LT::CheckPointJumpDistence, 12.9f, "Story12", "12m", "飞跃12m"},
             Case{LM::Transportation, 2, LT::JumpDamage, 517.9f, "Transportation2", "517分", "获得517分"},
             Case{LM::Story, 6, LT::OtherDamage, 0.5f, "Story6", "0分", "获得0分"},
             Case{LM::Story, 5, LT::OtherDestroyCount, 7.9f, "Story5", "撞倒7块砖", "撞倒7块砖"},
             Case{LM::Free, 1, LT::Other, 0, "Free1", "0分", "获得0分"},
         }) {
        unit->levelModel = c.model;
        unit->levelID = c.id;
        unit->levelType = c.type;
        EXPECT_EQ(unit->LevelKey(), c.key);
        EXPECT_EQ(unit->GetScoreString(c.value), c.score) << c.key;
        EXPECT_EQ(unit->GetScoreUIString(c.value), c.ui) << c.key;
    }
    // Minutes run on past 59 because there is no field for hours: 3725 = 62 * 60 + 5. A negative
    // time is shown as zero and not as dashes.
    for (auto [t, text] :
         std::vector<std::pair<float, const char*>>{{0, "00:00.000"},
                                                    {75.5f, "01:15.500"},
                                                    {125.25f, "02:05.250"},
                                                    {3725, "62:05.000"},
                                                    // The carry out of the seconds goes to the minutes; no
                                                    // time yet and broken numbers read as dashes.
                                                    {59.9996f, "01:00.000"},
                                                    {59.9994f, "00:59.999"},
                                                    {-1.0f, "00:00.000"},
                                                    {3.4028235e38f, "--:--.---"},
                                                    {std::numeric_limits<float>::quiet_NaN(), "--:--.---"},
                                                    {std::numeric_limits<float>::infinity(), "--:--.---"}})
        EXPECT_EQ(GameTool::TimeToString(t), text);
}

TEST_F(LevelRules, ALevelsCupsCountWithTimesLowerAndScoresHigher) {
    Stage("");
    engine::Log::SetLevel(engine::LogLevel::Error);
    auto* unit = GameObject::Create("Unit")->AddComponent<LevelUnit>();
    engine::Log::SetLevel(engine::LogLevel::Info);
    unit->levelType = LevelUnit::LevelType::CheckPointTimeLimit;
    // Cups are listed from the easiest to the hardest, so times fall along the list. A time of 22
    // meets 30 and 25 but not 20 and earns two; exactly 30 still earns the first.
    unit->cupInfos = {CupInfo{30, 50}, CupInfo{25, 50}, CupInfo{20, 80}};
    for (auto [score, cups] : std::vector<std::pair<float, int>>{{31, 0}, {30, 1}, {22, 2}, {19.5f, 3}})
        EXPECT_EQ(CupJudge::ForLevel(*unit, score).cupLevel, cups) << "time " << score;
    // The type alone turns the comparison round. The list now rises, and 29 passes 10 and 20 but
    // not 30.
    unit->levelType = LevelUnit::LevelType::CheckPointJumpDistence;
    unit->cupInfos = {CupInfo{10, 50}, CupInfo{20, 50}, CupInfo{30, 80}};
    for (auto [score, cups] : std::vector<std::pair<float, int>>{{9.9f, 0}, {10, 1}, {29, 2}, {31, 3}})
        EXPECT_EQ(CupJudge::ForLevel(*unit, score).cupLevel, cups) << "distance " << score;
}

TEST_F(LevelRules, LauncherPicksTheLevelAndCarFromTheLaunchOptions) {
    Options().level = "Time3";
    Options().car = 2;
    // Ownership is a stored flag under "IsCarHaveBuy" plus the car's key. It has to be set before
    // the scene loads, because the launcher decides about the car during loading.
    engine::PlayerPrefs::SetInt("IsCarHaveBuy" + std::string("sports"), 1);  // car 2, owned
    ASSERT_TRUE(LoadScene("cece"));
    EXPECT_EQ(LevelLauncher::ExitCode(), 0);
    // An owned car given as an option becomes the player's stored selection; the next test shows
    // the other case.
    EXPECT_EQ(PlayerDataManager::SelectCarID(), 2);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    ASSERT_NE(LevelManager::Instance()->currentUnit.Get(), nullptr);
    EXPECT_EQ(LevelManager::Instance()->currentUnit->LevelKey(), "Time3");
    EXPECT_EQ(LevelManager::Instance()->currentUnit->levelType, LevelUnit::LevelType::CheckPointTimeLimit);
    ASSERT_NE(CarController::Instance(), nullptr) << "the car stands at the start";
    EXPECT_FALSE(App().QuitRequested());
}

TEST_F(LevelRules, ACarTheCatalogueHasButThePlayerDoesNotOwnIsDrivenOnceAndNotKept) {
    Options().level = "Story1";
    Options().car = 8;  // the locked concept car
    // A choice other than 0, which is what an untouched selection reads, so that a reset could not
    // pass for a choice that was kept.
    PlayerDataManager::SetSelectCarID(1);
    ASSERT_TRUE(LoadScene("cece"));
    EXPECT_EQ(LevelLauncher::ExitCode(), 0);
    auto* cars = engine::GameObject::FindObjectOfType<CarConfig>(true);
    ASSERT_NE(cars, nullptr);
    EXPECT_EQ(cars->CurrentCarKey(), "concept");     // what drives
    EXPECT_EQ(PlayerDataManager::SelectCarID(), 1);  // what the player chose stays
    ASSERT_NE(CarController::Instance(), nullptr);
}

TEST_F(LevelRules, LauncherRefusesACarTheCatalogueDoesNotHave) {
    std::vector<std::string> errors;
    // The sink holds a reference to `errors`, so it must be removed before that vector goes out of
    // scope.
    int sink = engine::Log::AddSink([&](const engine::Log::Line& l) {
        if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
    });
    Options().level = "Story1";
    Options().car = 99;
    // The result of the load is not checked, since a refusal is expected; the exit code and the
    // quit request are what count.
    LoadScene("cece");
    RunFrames(1);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(LevelLauncher::ExitCode(), LevelLauncher::kUnknownCar);
    EXPECT_TRUE(App().QuitRequested());
    // The refused number must not reach the stored selection, or the next start would meet it
    // again.
    EXPECT_EQ(PlayerDataManager::SelectCarID(), 0);
    ASSERT_EQ(errors.size(), 1u);
    // The range in the message follows the catalogue, so adding or removing a car changes this
    // text.
    EXPECT_NE(errors[0].find("car 99 is not in the catalogue; cars are 0 to 8"), std::string::npos)
        << errors[0];
}

TEST_F(LevelRules, LauncherRejectsAnUnknownLevelListingTheValidKeys) {
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](const engine::Log::Line& l) {
        if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
    });
    Options().level = "Story99";
    LoadScene("cece");
    RunFrames(1);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(LevelLauncher::ExitCode(), LevelLauncher::kUnknownLevel);
    EXPECT_TRUE(App().QuitRequested());
    // Exactly one error: the refusal must not set off further errors from a game scene without a
    // level.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Story99"), std::string::npos);
    // Looking for two keys together checks their order and separator; Free1 below shows that the
    // other level lists are included.
    EXPECT_NE(errors[0].find("Story1, Story2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Free1"), std::string::npos) << errors[0];
}

// ---- the jump and destruction objectives -----------------------------------------------------

const char* kJumpLevel = R"({"name": "Level", "id": 100, "components": [{"type": "LevelUnit"}], "children": [
  {"name": "Jump", "id": 101, "components": [{"type": "CheckPointManagerJump"}], "children": [
    {"name": "JumpGate", "id": 102, "position": [0, 0, 40], "components": [
      {"type": "CheckPointJump"}, {"type": "BoxCollider", "isTrigger": true}]}]}]})";

TEST_F(LevelRules, AJumpIsWonWhenTheCarRestsOrAfterTwentyGameSecondsThatIsFortyReal) {
    // The gate halves the time scale, so 20 game seconds last 40 real ones. The bounds 39.5 and
    // 40.3 enclose that moment.
    struct Case {
        const char* what;
        float speed;      // m/s the car keeps after the gate
        float notBefore;  // real s
        float by;         // real s
    } cases[] = {{"the car stops at the gate", 0, 0, 0.05f}, {"the car never rests", 5, 39.5f, 40.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelUnit* unit = Stage(kJumpLevel);
        ASSERT_TRUE(unit && lm);
        ASSERT_EQ(unit->levelType, LevelUnit::LevelType::JumpDamage);
        CheckPointManagerJump& m = *unit->checkPointManagerJump;
        engine::Rigidbody* body = CarController::Instance()->rig.Get();
        // The stage's car is kinematic and would ignore a velocity, so it is freed first. Gravity
        // goes off because there is no ground. In the resting case it stays kinematic and is at
        // rest from the start.
        if (c.speed > 0) {
            body->SetIsKinematic(false);
            body->SetUseGravity(false);
            body->SetVelocity({c.speed, 0, 0});
        }
        auto* gate = GameObject::Find("JumpGate")->GetComponent<CheckPointJump>();
        gate->OnTriggerEnter(CrateCollider());
        EXPECT_FALSE(m.isJump) << "only the car passes a gate";
        gate->OnTriggerEnter(CarCollider());
        EXPECT_TRUE(m.isJump);
        EXPECT_FALSE(gate->GetGameObject()->ActiveSelf()) << "a gate is passed once";
        EXPECT_TRUE(lm->stopTime);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
        // The resting case has no lower bound, as its jump may end in the very next frames.
        if (c.notBefore > 0) {
            RunSeconds(c.notBefore);
            EXPECT_FALSE(m.isFinish);
        }
        // Runs only the remainder: 0.8 s in the long case, 0.05 s in the short one.
        RunSeconds(c.by - c.notBefore);
        EXPECT_TRUE(m.isFinish);
        EXPECT_TRUE(lm->isOver && lm->isWin) << "once through the gate a jump level is won";
    }
}

TEST_F(LevelRules, OnlyBricksDownAtTheVerdictCountAndABrickRightedAgainStillCounts) {
    const char* level = R"({"name": "Level", "id": 100, "components": [{"type": "LevelUnit"}], "children": [
      {"name": "Bricks", "id": 101, "components": [{"type": "CheckPointManagerDestroyCount", "id": 102, "winDestroyCount": 3,
        "destroyList": [{"ref": 111}, {"ref": 113}, {"ref": 115}]}], "children": [
        {"name": "Tipped", "id": 110, "position": [0, 0, 40], "rotation": [0, 30, 0], "components": [{"type": "DestroyObjectController", "id": 111}]},
        {"name": "Pushed", "id": 112, "position": [3, 0, 40], "components": [
          {"type": "DestroyObjectController", "id": 113, "destroyType": "Move", "destroyValue": 1}]},
        {"name": "Late", "id": 114, "position": [6, 0, 40], "rotation": [0, 30, 0], "components": [{"type": "DestroyObjectController", "id": 115}]}]}]})";
    // Both rounds last 11 s in all. Only the moment at which the third brick falls differs, 10.5 s
    // or 1 s after the start of a window of ten.
    for (bool late : {true, false}) {
        SCOPED_TRACE(late ? "the third falls after the window" : "all three fall in time");
        LevelUnit* unit = Stage(level);
        ASSERT_TRUE(unit && lm);
        CheckPointManagerDestroyCount& m = *unit->checkPointManagerDestroyCount;
        m.BeginJump();
        engine::Transform* tipped = GameObject::Find("Tipped")->GetTransform();
        tipped->SetRotation(engine::Quaternion::Euler(60, 20, 10));
        // The tilt has to last a frame or more for the brick's controller to see it before it is
        // undone.
        RunFrames(2);
        tipped->SetRotation(engine::Quaternion::Euler(0, 30, 0));  // righted again
        // Moved 1.5 m, from z = 40 to 41.5, which is beyond its destroyValue of 1; this brick
        // counts by distance and not by tilt.
        GameObject::Find("Pushed")->GetTransform()->SetPosition({3, 0, 41.5f});
        RunSeconds(late ? 10.5f : 1.0f);
        GameObject::Find("Late")->GetTransform()->SetRotation(engine::Quaternion::Euler(70, 30, 0));
        RunSeconds(late ? 0.5f : 10.0f);
        EXPECT_TRUE(m.isFinish);
        EXPECT_EQ(lm->isWin, !late);
        // On a win the text keeps its starting value, because GameFail was never called.
        EXPECT_EQ(lm->failText, late ? "未完成任务目标" : "挑战超时");
    }
}

TEST_F(LevelRules, AnUndamagedTargetFailsTheLevelAfterItsWindow) {
    LevelUnit* unit = Stage(
        R"({"name": "Level", "id": 100, "components": [{"type": "LevelUnit"}], "children": [
          {"name": "Targets", "id": 101, "components": [{"type": "CheckPointManagerOtherDestroy"}]}]})");
    ASSERT_TRUE(unit && lm);
    GameObject* target = Spawn("Protos/Vocab/TargetCar");
    ASSERT_NE(target, nullptr);
    target->GetTransform()->SetPosition({30, 5, 30});  // nothing to land on: it falls untouched
    CheckPointManagerOtherDestroy& m = *unit->checkPointManagerOtherDestroy;
    // The level text lists no targets, so the spawned one is entered by hand, and before
    // BeginJump, so that it is in the list when the window opens.
    m.destroyList = {target->GetComponent<DestroyBodyController>()};
    m.BeginJump();
    // Just past the window of ten real seconds.
    RunSeconds(10.3f);
    EXPECT_TRUE(m.isFinish);
    EXPECT_FALSE(lm->isWin);
    EXPECT_EQ(lm->failText, "未损坏目标");
    EXPECT_FLOAT_EQ(m.TotalCurrentScore(), 0);
}

TEST_F(LevelRules, FrozenBodiesWaitHiddenUntilTheCarComesNear) {
    Stage(R"({"name": "Level", "id": 100, "components": [{"type": "LevelUnit"}], "children": [
      {"name": "Tower", "id": 101, "components": [{"type": "RigidBodyTiggerController", "startHide": true}], "children": [
        {"name": "Crate1", "id": 102, "position": [0, 3, 60], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
        {"name": "Near", "id": 103, "position": [0, 0, 50], "components": [
          {"type": "RigidBodyTigger"}, {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true}]}]}]})");
    // The crate is already switched off at this point, so it is reached through its parent's
    // transform and not by a search through the scene.
    engine::Transform* crateT = GameObject::Find("Level/Tower")->GetTransform()->Find("Crate1");
    GameObject* crate = crateT ? crateT->GetGameObject() : nullptr;
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->ActiveSelf());
    // The level text leaves the crate's body dynamic, so a kinematic one here shows that the
    // controller has frozen it.
    EXPECT_TRUE(crate->GetComponent<engine::Rigidbody>()->isKinematic);
    auto* near = GameObject::Find("Level/Tower/Near")->GetComponent<RigidBodyTigger>();
    near->OnTriggerEnter(CrateCollider());
    EXPECT_FALSE(crate->ActiveSelf()) << "only the car releases them";
    near->OnTriggerEnter(CarCollider());
    EXPECT_TRUE(crate->ActiveSelf());
    EXPECT_FALSE(crate->GetComponent<engine::Rigidbody>()->isKinematic);
    // The trigger's own body lies under the same tower, so the release has to pass it over; set
    // free, it would fall.
    EXPECT_TRUE(GameObject::Find("Level/Tower/Near")->GetComponent<engine::Rigidbody>()->isKinematic)
        << "the trigger itself stays put";
}

// ---- a real car on a floor: the final jump's waiting and a repair in the air --------------------

class RealCar : public LevelRules {
  protected:
    /// The stage's car is replaced by the catalogue's first car, standing on a floor (or in the air).
    CarController* Drive(const std::string& level, bool floor) {
        // Loads a new scene and renews `lm`, so pointers from an earlier Drive in the same test
        // are stale after this.
        Stage(level);
        if (floor) {
            GameObject* g = GameObject::Create("Floor");
            g->GetTransform()->SetPosition({0, -0.5f, 0});
            // The box is 1 m thick and centred at -0.5, which puts its top at height 0.
            g->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
        }
        lm->testCar = engine::Resources::LoadTemplate("Protos/Car/Hatchback");
        CarController* car = lm->currentUnit->CreateCar();
        // Makes the new car the registered one, so that the level's checks follow it and not the
        // stage's box.
        CarController::SetNew(car);
        // Over a floor the car starts slightly above and settles; without one it starts high
        // enough to stay in the air while the gates are passed.
        car->GetTransform()->SetPosition({0, floor ? 0.6f : 30.0f, 0});
        RunSeconds(1);
        return car;
    }
    // A real car carries its colliders on child objects, so a gate has to recognise the car from
    // one of those.
    engine::Collider* Body(CarController* car) { return car->GetComponentInChildren<engine::Collider>(); }
};

TEST_F(RealCar, AJumpCourseWhoseCarNeverTakesOffOrNeverLandsFailsWithAReason) {
    CarController* car = Drive(ThreeGateCourse("JumpDistence"), true);
    CheckPointManager& course = *lm->currentUnit->checkPointManager;
    for (auto& g : course.checkPointList) g->OnTriggerEnter(Body(car));
    ASSERT_TRUE(course.waitJump);
    // Half a second short of the stall limit; the second that follows ends half a second past it.
    RunSeconds(CheckPointManager::kStallTime - 0.5f);
    EXPECT_FALSE(lm->isOver) << "a moment's stop is not the end";
    RunSeconds(1);
    EXPECT_TRUE(lm->isOver);
    EXPECT_FALSE(lm->isWin);
    EXPECT_EQ(lm->failText, CheckPointManager::kNoTakeOffText);
    EXPECT_FALSE(course.isJump);

    // Nor can a flight past the end of the level, which never hits anything.
    car = Drive(ThreeGateCourse("JumpDistence"), false);
    // A new reference is needed, since `course` belongs to the scene that the second Drive
    // replaced.
    CheckPointManager& over = *lm->currentUnit->checkPointManager;
    for (auto& g : over.checkPointList) g->OnTriggerEnter(Body(car));
    // The take-off is noticed by the course during a frame, not by the gate, so frames have to
    // pass first.
    RunFrames(2);
    ASSERT_TRUE(over.isJump);
    EXPECT_TRUE(RunUntil([&] { return lm->isOver; }, 6));
    EXPECT_FALSE(lm->isWin);
    EXPECT_EQ(lm->failText, CheckPointManager::kFellOutText);
}

TEST_F(RealCar, ARepairInTheAirHandsTheJumpToTheNewCar) {
    // The jump-distance course: the first hit of the new car ends the jump.
    CarController* car = Drive(ThreeGateCourse("JumpDistence"), false);
    CheckPointManager& course = *lm->currentUnit->checkPointManager;
    for (auto& g : course.checkPointList) g->OnTriggerEnter(Body(car));
    RunFrames(2);
    ASSERT_TRUE(course.isJump);
    lm->RepairCar();
    CarController* fresh = CarController::Instance();
    ASSERT_NE(fresh, car);
    EXPECT_FALSE(lm->isOver);
    // The hit is raised on the new car alone. Had the course gone on listening to the old one, the
    // jump would never end.
    fresh->vehicleDamage->collisionEvent.Invoke(engine::vehicle::VehicleHit{});
    EXPECT_TRUE(lm->isOver && lm->isWin);

    // The wreck-it jump and the level's damage factor: both stay with the new car.
    car = Drive(kJumpLevel, false);
    // Set after the first car was made, so the repaired car can only have it from the level and
    // not as a copy from the old car.
    lm->currentUnit->damageFactor = 2.5f;
    GameObject::Find("JumpGate")->GetComponent<CheckPointJump>()->OnTriggerEnter(Body(car));
    lm->RepairCar();
    fresh = CarController::Instance();
    ASSERT_NE(fresh, car);
    // Passing the gate put this height on the old car, and the gate is not passed again, so the
    // repair itself has to carry it over.
    EXPECT_FLOAT_EQ(fresh->vehicleDamage->collisionIgnoreHeight, CheckPointManagerJump::kJumpIgnoreHeight);
    EXPECT_FLOAT_EQ(fresh->vehicleDamage->damageFactor, 2.5f);
}

TEST_F(LevelRules, ALevelNoListNumberedStoresNoRecords) {
    LevelUnit* unit = Stage(ThreeGateCourse("None"));
    ASSERT_TRUE(unit);
    // No level list holds this unit, so it was never numbered. Its records would fall under
    // "Story0", a key shared by every such level.
    ASSERT_EQ(unit->levelID, 0);
    engine::Log::Capture quiet;
    unit->SetBestTime(12);
    unit->SetBestCupLevel(2);
    unit->SetHistoryBestPath("1.000;0,0,0;0,0,0,1");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("BestTimeStory0"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("BestCupLevelStory0"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("HistoryBestPathStory0"));

    // The game scene started without a choice plays its own level under that level's real key.
    Options() = {};
    // The chosen level is a static and outlives scenes, so it is cleared along with the options to
    // make this a start without a choice.
    LevelConfig::currentLevelUnit = nullptr;
    ASSERT_TRUE(LoadScene("cece"));
    ASSERT_NE(LevelManager::Instance()->currentUnit.Get(), nullptr);
    EXPECT_EQ(LevelManager::Instance()->currentUnit->LevelKey(), "Story1");
}

}  // namespace
