// The damage model over a real catalogue car: part groups, the weighted total, the damage
// score and the wreck rule that fails a level.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/vehicle/DetachablePart.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/Wheel.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelUnit.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarDamageController.h"
#include "game/vehicle/CarHealthPane.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::vehicle::DetachablePart;

namespace {

class Damage : public testsupport::AppFixture {
  protected:
    // The base SetUp clears the engine state and builds the App, so the scene has to be created
    // after it.
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
    }
    CarDamageController* SpawnCar(const char* path = "Protos/Car/Hatchback") {
        engine::GameObject* car = Spawn(path);
        EXPECT_NE(car, nullptr);
        // A missing template is only recorded as a failure here, because ASSERT_* cannot be used
        // in a function that returns a value. The null result lets the caller stop with its own
        // ASSERT.
        return car ? car->GetComponent<CarDamageController>() : nullptr;
    }
    // Gives null both when no child has that name and when the child is not detachable; the
    // controller itself must not be null.
    static DetachablePart* Part(CarDamageController* d, const char* name) {
        engine::Transform* t = d->GetTransform()->Find(name);
        return t ? t->GetGameObject()->GetComponent<DetachablePart>() : nullptr;
    }
    /// A level controller whose current level has the given mode (no level is built).
    LevelManager* MakeLevel(LevelUnit::LevelModel model) {
        auto* unitObject = engine::GameObject::Create("Level");
        unitObject->SetActive(false);  // keeps the unit from spawning a car of its own
        auto* unit = unitObject->AddComponent<LevelUnit>();
        unit->levelModel = model;
        auto* lmObject = engine::GameObject::Create("LevelManager");
        auto* lm = lmObject->AddComponent<LevelManager>();
        lm->currentUnit = unit;
        return lm;
    }
};

TEST_F(Damage, UndamagedCarIsWholeAndItsDiagramGreen) {
    CarDamageController* d = SpawnCar();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->TotalHealthValue(), 1.0f);
    EXPECT_FLOAT_EQ(d->DamageScore(), 0.0f);
    ASSERT_EQ(d->suspensionList.size(), 4u);
    for (PartType t :
         {PartType::Body, PartType::Motor, PartType::CarFont, PartType::LeftDoor, PartType::RightDoor,
          PartType::LFWheel, PartType::RFWheel, PartType::LRWheel, PartType::RRWheel}) {
        EXPECT_FLOAT_EQ(d->GetPartHealth(t), 1.0f) << static_cast<int>(t);
    }

    auto* unitObject = engine::GameObject::Create("Diagram");
    auto* image = unitObject->AddComponent<engine::ui::Image>();
    auto* unit = unitObject->AddComponent<CarHealthPartUnit>();
    unit->partType = PartType::LeftDoor;
    RunFrames(1);
    // Both colours checked in this test fit red = 1 - health and green = health: health 1 gives
    // (0, 1, 0) and health 0.5 gives (0.5, 0.5, 0).
    EXPECT_EQ(image->color, (engine::Color{0, 1, 0, 1}));
    Part(d, "LeftDoor")->Loosen();
    // The image takes its new colour during a frame, so one has to run between the damage and the
    // check.
    RunFrames(1);
    EXPECT_EQ(image->color, (engine::Color{0.5f, 0.5f, 0, 1})) << "a hanging door shows olive";
}

TEST_F(Damage, PartsWheelsAndMotorLowerTheirGroupsAndTheTotal) {
    CarDamageController* d = SpawnCar();
    ASSERT_NE(d, nullptr);
    const float parts = static_cast<float>(d->detachablePartList.size());
    ASSERT_GE(parts, 5.0f);

    // A door left hanging counts 0.5, and stays 0.5 when the hinge later gives way.
    DetachablePart* door = Part(d, "LeftDoor");
    // Stops here if the door is missing, since the next line dereferences it, or if it has no
    // hinge to hang from.
    ASSERT_TRUE(door && door->hasHinge);
    door->Loosen();
    EXPECT_FLOAT_EQ(d->GetPartHealth(PartType::LeftDoor), 0.5f);
    door->TearOff();
    EXPECT_FLOAT_EQ(d->GetPartHealth(PartType::LeftDoor), 0.5f);
    // One part at 0.5 and the rest at 1 average (parts - 0.5) / parts; with 10 parts that would be
    // 9.5 / 10 = 0.95.
    EXPECT_FLOAT_EQ(d->DetachableHealth(), (parts - 0.5f) / parts);
    // A door torn off at once counts 0.
    Part(d, "RightDoor")->TearOff();
    EXPECT_FLOAT_EQ(d->GetPartHealth(PartType::RightDoor), 0.0f);
    EXPECT_FLOAT_EQ(d->GetPartHealth(PartType::Body), 1.0f) << "doors are not body parts";

    // A torn wheel costs 1/29 of the total, a jammed one half of that.
    CarDamageController* fresh = SpawnCar();
    // Starts from an undamaged car, so the doors broken above stay out of the fractions below.
    // Index 0 of suspensionList is the LFWheel part and index 3 the RRWheel part.
    fresh->suspensionList[0]->wheel->Detach();
    EXPECT_FLOAT_EQ(fresh->GetPartHealth(PartType::LFWheel), 0.0f);
    EXPECT_NEAR(fresh->TotalHealthValue(), 28.0f / 29.0f, 1e-6);
    fresh->suspensionList[3]->Jam();
    EXPECT_FLOAT_EQ(fresh->GetPartHealth(PartType::RRWheel), 0.5f);
    // The torn wheel takes 1 and the jammed one 0.5 from the 29 shares: 29 - 1 - 0.5 = 27.5.
    EXPECT_NEAR(fresh->TotalHealthValue(), 27.5f / 29.0f, 1e-6);
    EXPECT_FLOAT_EQ(fresh->WheelHealth(4), 0.0f) << "no fifth wheel";

    // A dead motor costs 5/29.
    CarDamageController* dead = SpawnCar();
    dead->motor->health = 0;
    EXPECT_NEAR(dead->TotalHealthValue(), 24.0f / 29.0f, 1e-6);
    // The score is 1000 times the lost share: 1000 * (1 - 24/29) = 5000/29, about 172.4. A float
    // of that size cannot hold steps of 1e-6, hence the wider tolerance.
    EXPECT_NEAR(dead->DamageScore(), 5000.0f / 29.0f, 1e-3);
}

// The marked roof stays in detachablePartList but enters none of the four body and door lists.
// Tearing it off therefore lowers DetachableHealth and leaves the Body and Motor values at 1.
TEST_F(Damage, MotorMarkedPartCountsOnlyInTheBodyAverage) {
    // Mark the roof as a motor part before the damage model gathers its groups.
    engine::GameObject* proto = engine::Resources::LoadTemplate("Protos/Car/Hatchback");
    ASSERT_NE(proto, nullptr);
    engine::GameObject* copy = engine::Instantiate(proto);
    ASSERT_NE(copy, nullptr);
    engine::GameObject* roof = copy->GetTransform()->Find("RoofPanel")->GetGameObject();
    copy->SetActive(false);
    roof->AddComponent<CarPartMark>()->partType = PartType::Motor;
    // The controller that came with the car was there before the mark, so it is replaced. It goes
    // at once, not at a later frame, so that the car never carries two of them.
    engine::Object::DestroyImmediate(copy->GetComponent<CarDamageController>());
    auto* d = copy->AddComponent<CarDamageController>();
    copy->SetActive(true);
    const size_t groups = d->carBodyList.size() + d->carFrontList.size() + d->carLeftDoorList.size() +
                          d->carRightDoorList.size();
    EXPECT_EQ(groups + 1, d->detachablePartList.size()) << "the marked roof is in no group";
    roof->GetComponent<DetachablePart>()->TearOff();
    EXPECT_FLOAT_EQ(d->GetPartHealth(PartType::Body), 1.0f);
    EXPECT_FLOAT_EQ(d->GetPartHealth(PartType::Motor), 1.0f) << "the motor group is the motor's health";
    EXPECT_LT(d->DetachableHealth(), 1.0f);
}

// One row of the wreck table: the health given to the player's motor, the mode of the level, and
// whether the level must then be over.
struct WreckCase {
    float motorHealth;
    LevelUnit::LevelModel model;
    bool fails;
};

TEST_F(Damage, WreckRuleFailsStoryLevelsOnlyForThePlayersCar) {
    // The rows pin the limit from both sides: 0.2 still fails a Story level and 0.21 does not.
    // Free goes on even with a dead motor, while Transportation fails as Story does.
    const WreckCase cases[] = {
        {0.2f, LevelUnit::LevelModel::Story, true},          {0.21f, LevelUnit::LevelModel::Story, false},
        {0.2f, LevelUnit::LevelModel::Free, false},          {0.0f, LevelUnit::LevelModel::Free, false},
        {0.0f, LevelUnit::LevelModel::Transportation, true},
    };
    for (const WreckCase& c : cases) {
        NewScene();
        LevelManager* lm = MakeLevel(c.model);
        // The order of the two spawns matters: the car that registers first becomes the player's,
        // and the sedan after it is a target.
        CarDamageController* mine = SpawnCar();
        CarDamageController* target = SpawnCar("Protos/Car/Sedan");
        ASSERT_TRUE(mine && target);
        EXPECT_TRUE(mine->isMine);
        EXPECT_FALSE(target->isMine) << "a second car is a target, not the player's";
        target->motor->health = 0;  // a dead target never fails the level
        mine->motor->health = c.motorHealth;
        RunFrames(2);
        EXPECT_EQ(lm->isOver, c.fails)
            << "health " << c.motorHealth << " model " << static_cast<int>(c.model);
        if (c.fails) {
            EXPECT_EQ(lm->failText, "车辆损毁");
        }
        // No frame runs before the next row, so the objects are destroyed at once. A car left
        // alive would still be registered, and the next row's first car would not become the
        // player's.
        engine::Object::DestroyImmediate(mine->GetGameObject());
        engine::Object::DestroyImmediate(target->GetGameObject());
        engine::Object::DestroyImmediate(lm->GetGameObject());
    }
}

TEST_F(Damage, RepairedCarRegisteredLaterIsThePlayersCar) {
    LevelManager* lm = MakeLevel(LevelUnit::LevelModel::Story);
    CarDamageController* old = SpawnCar();
    CarDamageController* fresh = SpawnCar();  // spawned while the old car is still registered
    EXPECT_FALSE(fresh->isMine);
    // SetNew hands the player's role to the new car, and the old one goes with the next frame. The
    // level must survive this exchange.
    CarController::SetNew(fresh->GetComponent<CarController>());
    engine::Object::Destroy(old->GetGameObject());
    RunFrames(1);
    EXPECT_TRUE(fresh->isMine);
    EXPECT_FALSE(lm->isOver);
    // 0.1 lies below the 0.2 limit, so the level ends only if the wreck rule now follows the new
    // car.
    fresh->motor->health = 0.1f;
    RunFrames(1);
    EXPECT_TRUE(lm->isOver);
}

TEST_F(Damage, DebugKeysSlowTheGameAndRestoreIt) {
    SpawnCar();
    engine::Input::Script().PressKey(engine::KeyCode::T);
    RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
    // T is released in the same step, so Y is the only one of the two keys held when the next
    // frame reads them.
    engine::Input::Script().ReleaseKey(engine::KeyCode::T).PressKey(engine::KeyCode::Y);
    RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
