// The car catalogue: ownership rules, the shipped catalogue's cars (structure, placement,
// driving, wrecking) and a picture of each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/vehicle/AutoDriver.h"
#include "engine/vehicle/DetachablePart.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/VehicleParent.h"
#include "engine/vehicle/Wheel.h"
#include "game/level/DiamondCreater.h"
#include "game/level/LevelManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarDamageController.h"
#include "game/vehicle/CarEngineSound.h"
#include "game/vehicle/CarInput.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::Vector3;
using BT = CarInfo::BuyType;

namespace {

// Gives each test an empty scene, with helpers to build a single catalogue entry by hand or to
// spawn the shipped catalogue.
class Catalogue : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
    }
    // The key matters beyond the name: it is part of the preference key that ownership is stored
    // under, so two entries sharing a key would also share their purchase.
    CarInfo* Entry(BT type, int value, const std::string& key, int videos = 0) {
        auto* info = engine::GameObject::Create(key)->AddComponent<CarInfo>();
        info->buyType = type;
        info->buyValue = value;
        info->carKey = key;
        info->videoTimes = videos;
        return info;
    }
    // Returns null if the catalogue cannot be spawned or has no CarConfig, so callers assert on it
    // before use. The object belongs to the current scene and does not outlast a NewScene.
    CarConfig* Shipped() {
        engine::GameObject* go = Spawn("Protos/CarCatalogue");
        return go ? go->GetComponent<CarConfig>() : nullptr;
    }
};

// One row of the ownership table: the price, the story level passed and the stored purchase flag
// go in, and owned is the expected answer.
struct OwnCase {
    BT type;
    int value;
    int storyPassed;
    bool flag;
    bool owned;
};

TEST_F(Catalogue, OwnershipFollowsTheBuyType) {
    const OwnCase cases[] = {
        {BT::Coins, 0, 0, false, true},  // the free starter
        {BT::Coins, 500, 0, false, false},
        {BT::Coins, 500, 0, true, true},
        {BT::Diamond, 0, 0, false, false},  // a Diamond car priced 0 is not free
        {BT::Diamond, 0, 0, true, true},
        {BT::ChallengeLevel, 10, 9, false, false},
        {BT::ChallengeLevel, 10, 10, false, true},  // earned by story progress, no flag needed
        {BT::ChallengeLevel, 10, 3, true, true},    // or bought earlier
        {BT::PlayDay, 3, 0, false, false},          // taken only through the garage's flag
        {BT::PlayDay, 3, 0, true, true},
        {BT::Lock, 0, 99, false, false},
        {BT::Lock, 0, 0, true, true},
    };
    int i = 0;
    for (const OwnCase& c : cases) {
        // Each row gets a key of its own, case0, case1 and so on, so a purchase stored by one row
        // cannot make a later row look owned.
        CarInfo* info = Entry(c.type, c.value, "case" + std::to_string(i++));
        // Story progress is shared by all entries, so it is set again for each row, including back
        // to 0.
        PlayerDataManager::SetStoryLevelPassed(c.storyPassed);
        // The flag is written only for rows that want it; the others rely on an unused key reading
        // as not bought.
        if (c.flag) info->SetIsCarHaveBuy(true);
        EXPECT_EQ(info->IsCarUnlock(), c.owned) << "case " << i - 1;
    }

    // Videos: reaching the count stores ownership; fewer leave the flag as it was.
    CarInfo* video = Entry(BT::Coins, 2000, "videoCar", 3);
    video->SetCarVideoTimes(2);
    EXPECT_FALSE(video->IsCarHaveBuy());
    video->SetCarVideoTimes(3);
    EXPECT_TRUE(video->IsCarHaveBuy());
    // Going back to 1 lowers the count but not the ownership, since the flag is only ever raised
    // by reaching videoTimes.
    video->SetCarVideoTimes(1);
    EXPECT_TRUE(video->IsCarHaveBuy());
    EXPECT_EQ(video->CarVideoTimes(), 1);
    // After the restart the value is read straight from the preferences, under the flag's name
    // followed by the car key, so it must have been stored and not merely held in the entry.
    Restart();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsCarHaveBuyvideoCar", 0), 1) << "stored at once";
}

TEST_F(Catalogue, SelectionCountsAndKeysOverTheShippedList) {
    CarConfig* config = Shipped();
    ASSERT_NE(config, nullptr);
    const int n = static_cast<int>(config->carInfoList.size());
    ASSERT_GE(n, 8);
    // Indexed by the enum's value, with one slot for each of the five buy types. A sixth type
    // needs a larger array, or the write below runs past the end.
    bool seen[5] = {};
    for (auto& info : config->carInfoList) seen[static_cast<int>(info->buyType)] = true;
    for (bool s : seen) EXPECT_TRUE(s) << "every buy type is in the catalogue";

    // A fresh install owns only the free starter; the cargo pickup needs story level 10.
    EXPECT_EQ(config->CurrentOwnCarCount(), 1);
    EXPECT_EQ(config->CurrentTransportationCarCount(), 0);
    // Level 10 is exactly the pickup's buyValue, so both counts rise by one with no purchase flag
    // set.
    PlayerDataManager::SetStoryLevelPassed(10);
    EXPECT_EQ(config->CurrentOwnCarCount(), 2);
    EXPECT_EQ(config->CurrentTransportationCarCount(), 1);

    PlayerDataManager::SetSelectCarID(1);
    EXPECT_EQ(config->CurrentCarKey(), config->carInfoList[1]->carKey);
    EXPECT_NE(config->CurrentCarProto(), nullptr);
    // n is one past the last index. The two lookups answer differently there: the prototype is
    // null, while the key falls back to that of the first car.
    PlayerDataManager::SetSelectCarID(n);
    EXPECT_EQ(config->CurrentCarProto(), nullptr);
    EXPECT_EQ(config->CurrentCarKey(), config->carInfoList[0]->carKey);
    // The pickup is expected at index 6 here and in the lines below, so reordering the catalogue
    // means changing this test.
    EXPECT_EQ(config->GetCarProto("pickup"), config->carInfoList[6]->CarProto());
    EXPECT_EQ(config->GetCarProto("no such car"), nullptr);
    const CarInfo* pickup = config->carInfoList[6].Get();
    EXPECT_EQ(pickup->showName, "猛禽皮卡");
    EXPECT_TRUE(pickup->useTransportation);
    EXPECT_EQ(pickup->buyType, BT::ChallengeLevel);
    EXPECT_EQ(pickup->buyValue, 10);
}

TEST_F(Catalogue, EveryCarIsBuiltAsTheGameExpects) {
    CarConfig* config = Shipped();
    ASSERT_NE(config, nullptr);
    for (auto& info : config->carInfoList) {
        SCOPED_TRACE(info->fileName);
        // The driving car and the showroom car are held to the same structure, since both are used
        // through a CarController.
        for (engine::GameObject* proto : {info->CarProto(), info->CarShowProto()}) {
            ASSERT_NE(proto, nullptr);
            engine::GameObject* car = engine::Instantiate(proto);
            auto* controller = car->GetComponent<CarController>();
            ASSERT_NE(controller, nullptr);
            auto* damage = controller->carDamageController.Get();
            auto* vp = controller->vehicleParent.Get();
            // Asserted together before going on, because the checks below follow these references
            // without testing them again.
            ASSERT_TRUE(damage && vp && controller->rig && controller->vehicleDamage);
            ASSERT_EQ(vp->wheels.size(), 4u);
            // Left front, right front, left rear, right rear.
            Vector3 p[4];
            // Positions are taken in the car's own space, so the sign of x gives the side and a
            // larger z means further forward, whichever way the car stands. The order matters to
            // code that picks a wheel by index.
            for (int i = 0; i < 4; ++i)
                p[i] = car->GetTransform()->InverseTransformPoint(vp->wheels[i]->GetTransform()->Position());
            EXPECT_LT(p[0].x, 0);
            EXPECT_GT(p[1].x, 0);
            EXPECT_LT(p[2].x, 0);
            EXPECT_GT(p[3].x, 0);
            EXPECT_GT(p[0].z, p[2].z);
            EXPECT_GT(p[1].z, p[3].z);
            EXPECT_NE(damage->motor.Get(), nullptr);
            EXPECT_EQ(damage->carFrontList.size(), 1u);
            EXPECT_EQ(damage->carLeftDoorList.size(), 1u);
            EXPECT_EQ(damage->carRightDoorList.size(), 1u);
            EXPECT_GE(damage->carBodyList.size(), 2u);
            for (auto& door : damage->carLeftDoorList) EXPECT_TRUE(door->hasHinge);
            for (auto& door : damage->carRightDoorList) EXPECT_TRUE(door->hasHinge);
            // Compared as two booleans, so it fails both ways: a cargo car without the controller,
            // and a controller on a car not marked for cargo. Inactive children are searched too.
            EXPECT_EQ(car->GetComponentInChildren<CarTransportationController>(true) != nullptr,
                      info->useTransportation);
            // A crash, a wheel knock and the boost are heard.
            EXPECT_TRUE(dynamic_cast<engine::AudioSource*>(vp->crashSnd.Get()));
            for (auto& wheel : vp->wheels)
                EXPECT_TRUE(dynamic_cast<engine::AudioSource*>(wheel->impactSnd.Get()));
            EXPECT_TRUE(dynamic_cast<engine::AudioSource*>(vp->engine->boostLoopSnd.Get()));
            // No wheel's outer side lies in the plane of the outer side of a body panel beside
            // it: the two faces would fight for the same depth and the tyre flicker through.
            for (auto* part : car->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                // Parts of the wheels are skipped as panels; a wheel compared with itself would
                // have a distance of 0 and fail.
                if (part->GetComponentInParent<engine::vehicle::Wheel>(true)) continue;
                engine::Bounds b = part->WorldBounds();
                for (auto& wheel : vp->wheels)
                    for (auto* piece : wheel->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                        engine::Bounds t = piece->WorldBounds();
                        // Beside means that the two boxes overlap in both height and length. A
                        // panel wholly above, below, ahead of or behind the tyre cannot share its
                        // outer face.
                        bool beside = t.Min().y < b.Max().y && t.Max().y > b.Min().y &&
                                      t.Min().z < b.Max().z && t.Max().z > b.Min().z;
                        bool right = t.center.x > 0;
                        // The outer side is the largest x on the right and the smallest on the
                        // left. A tyre face at 0.900 next to a panel at 0.9005 is only 0.0005 away
                        // and fails; at 0.902 it passes.
                        float face = right ? t.Max().x : t.Min().x, side = right ? b.Max().x : b.Min().x;
                        if (beside) {
                            EXPECT_GT(std::fabs(face - side), 0.001f)
                                << piece->GetGameObject()->Name() << " of " << wheel->GetGameObject()->Name()
                                << " and " << part->GetGameObject()->Name();
                        }
                    }
            }
            engine::Object::DestroyImmediate(car);
        }
    }
}

/// A flat test course: a floor, and a wall across the road when asked for.
void BuildCourse(float wallZ) {
    auto* floor = engine::GameObject::Create("Floor");
    // The floor is 1 thick and centred at -0.5, so its top lies at y 0. It is 400 long around z
    // 100 and reaches from -100 to 300, leaving road behind the start and beyond the wall.
    floor->GetTransform()->SetPosition({0, -0.5f, 100});
    floor->GetTransform()->SetLocalScale({200, 1, 400});
    floor->AddComponent<engine::BoxCollider>();
    // Zero or less means no wall. The wall is 2 deep, so for a wallZ of 90 its near face is at 89,
    // and it is 40 wide so that a car drifting off line still hits it.
    if (wallZ > 0) {
        auto* wall = engine::GameObject::Create("Wall");
        wall->GetTransform()->SetPosition({0, 2, wallZ});
        wall->GetTransform()->SetLocalScale({40, 4, 2});
        wall->AddComponent<engine::BoxCollider>();
    }
}

/// Places a car as the level does: the anchor raised by the car's WheelDistence.
engine::GameObject* PlaceCar(engine::GameObject* proto, Vector3 anchor) {
    engine::GameObject* car = engine::Instantiate(proto);
    // The lift is the height of the car's origin above its wheels. Adding it to the anchor brings
    // the wheel centres, not the origin, to the anchor's height.
    float lift = car->GetComponent<CarController>()->WheelDistence();
    car->GetTransform()->SetPosition(anchor + Vector3::Up() * lift);
    return car;
}

// Runs each car through two scenes: first an open course for setting down, driving and engine
// sound, then a wall for the crash and the failed level. A new scene for each part keeps damage
// and leftovers of one run out of the next.
TEST_F(Catalogue, EveryCarStandsDrivesAndWrecksOnTheTestCourse) {
    CarConfig* config = Shipped();
    ASSERT_NE(config, nullptr);
    // Prototypes and names are copied out first, because NewScene in the loop replaces the scene
    // that holds the catalogue. config must not be used after that.
    std::vector<engine::GameObject*> protos;
    std::vector<std::string> names;
    for (auto& info : config->carInfoList) {
        protos.push_back(info->CarProto());
        names.push_back(info->fileName);
    }
    for (size_t i = 0; i < protos.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_NE(protos[i], nullptr);

        // Placed at a wheel's height above the road, the car sets down on all four wheels.
        NewScene();
        BuildCourse(0);
        // The radius comes from the prototype because the anchor height is needed before there is
        // a car. The extra 0.02 leaves a small gap, so the wheels do not start inside the floor
        // and get pushed out.
        float radius = protos[i]->GetComponentInChildren<engine::vehicle::Wheel>(true)->radius;
        engine::GameObject* car = PlaceCar(protos[i], {0, radius + 0.02f, 0});
        auto* controller = car->GetComponent<CarController>();
        EXPECT_NEAR(controller->vehicleParent->wheels[0]->GetTransform()->Position().y, radius + 0.02f, 1e-3);
        // The highest point is tracked over all 90 frames, since a bounce could be over by the
        // time the car has come to rest.
        float highest = -1e9f;
        for (int f = 0; f < 90; ++f) {
            RunFrames(1);
            highest = std::max(highest, car->GetTransform()->Position().y);
        }
        EXPECT_EQ(controller->vehicleParent->groundedWheels, 4);
        EXPECT_LT(highest, 0.35f) << "it must not bounce up when set down";
        EXPECT_GT(car->GetTransform()->Up().y, 0.99f);

        // The automatic driver takes it down the road and round a bend.
        auto* driver = car->AddComponent<engine::vehicle::AutoDriver>();
        // The route runs straight for 35, swings 18 to the right by z 55 and straightens out to z
        // 80.
        driver->Follow({{0, 0, 35}, {18, 0, 55}, {18, 0, 80}});
        auto* hum = car->GetComponentInChildren<CarEngineSound>(true);
        ASSERT_TRUE(hum && hum->source);
        float highestPitch = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                // The pitch is sampled on each poll because the car slows down towards the end,
                // and the last value alone would miss the revs.
                highestPitch = std::max(highestPitch, hum->source->pitch);
                return driver->Brain().Finished();
            },
            40));
        // Finished() only says that the run has ended; the state tells whether it ended by
        // arriving.
        EXPECT_EQ(driver->Brain().State(), engine::vehicle::AutoDriverState::Arrived);
        // The goal borrows the car's own height, so only the distance along the ground counts.
        EXPECT_LT(
            Vector3::Distance(car->GetTransform()->Position(), {18, car->GetTransform()->Position().y, 80}),
            4.0f);
        EXPECT_GT(car->GetTransform()->Up().y, 0.9f) << "still on its wheels";
        EXPECT_TRUE(hum->source->IsPlaying()) << "the motor hums";
        EXPECT_GT(highestPitch, hum->minPitch + 0.2f) << "and revs up with the rpm";
        // The engine is killed directly instead of by a crash, so the silence can be put down to
        // its health alone.
        controller->vehicleParent->engine->health = 0;
        RunFrames(1);
        EXPECT_FALSE(hum->source->IsPlaying()) << "a dead motor is silent";
        engine::Object::DestroyImmediate(car);

        // Flat out into a wall as hard as the jump-and-wreck levels make it count, it is
        // wrecked and the story level fails.
        NewScene();
        BuildCourse(90);
        auto* unitObject = engine::GameObject::Create("Level");
        // The level object stays inactive, so the unit is there for the manager to refer to but
        // does not start up and spawn a car of its own.
        unitObject->SetActive(false);
        auto* unit = unitObject->AddComponent<LevelUnit>();
        auto* lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        lm->currentUnit = unit;
        car = PlaceCar(protos[i], {0, radius + 0.02f, 0});
        // This car was placed by hand and not by the level, so it is registered here as the
        // current one before the crash has to be counted.
        CarController::SetNew(car->GetComponent<CarController>());
        car->GetComponent<CarController>()->vehicleDamage->damageFactor = 2.0f;
        driver = car->AddComponent<engine::vehicle::AutoDriver>();
        driver->settings.cruiseSpeed = 40;
        driver->settings.timeLimit = 40;
        // The goal lies far behind the wall at 90, so the driver has no reason to slow down before
        // it hits.
        driver->DriveTo({0, 0, 200});
        EXPECT_TRUE(RunUntil([&] { return lm->isOver; }, 40));
        EXPECT_EQ(lm->failText, "车辆损毁");
        // The level could be over for another reason, so the motor's health is checked too: it has
        // to be down to a fifth or less.
        EXPECT_LE(car->GetComponent<CarDamageController>()->MotorHealth(), 0.2f);
        engine::Object::DestroyImmediate(car);
        // The manager is removed along with its car, so the next one starts the loop with neither
        // left from this crash.
        engine::Object::DestroyImmediate(lm->GetGameObject());
    }
}

// Checks how the stored selection, the catalogue and the start point come together in CreateCar:
// which car is made, how high it stands and which way it faces.
TEST_F(Catalogue, LevelSpawnsTheSelectedCarWithItsWheelsAtTheStartPoint) {
    CarConfig* config = Shipped();
    ASSERT_NE(config, nullptr);
    auto* start = engine::GameObject::Create("StartPoint")->GetTransform();
    start->SetPosition({5, 0.6f, 10});
    start->SetEulerAngles({0, 90, 0});
    auto* unitObject = engine::GameObject::Create("Level");
    unitObject->SetActive(false);  // built by hand: no car of its own at creation
    auto* unit = unitObject->AddComponent<LevelUnit>();
    unit->startPoint = start;
    auto* lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // The test car is the fallback that CreateCar takes when the selection has no prototype.
    lm->testCar = engine::Resources::LoadTemplate("Protos/Car/Hatchback");

    const int n = static_cast<int>(config->carInfoList.size());
    // Two ordinary indices and n, which is one past the end and so leads to the test car.
    for (int id : {3, 6, n}) {
        SCOPED_TRACE(id);
        PlayerDataManager::SetSelectCarID(id);
        CarController* car = unit->CreateCar();
        ASSERT_NE(car, nullptr);
        const std::string expected =
            id < n ? config->carInfoList[id]->fileName : "Hatchback";  // past the end: the test car
        EXPECT_EQ(car->GetGameObject()->Name(), expected);
        Vector3 wheel = car->vehicleParent->wheels[0]->GetTransform()->Position();
        // The start point gives the height of the wheels, not of the car's origin, so the car must
        // have been raised by its wheel distance. The ground level itself plays no part here.
        EXPECT_NEAR(wheel.y, 0.6f, 1e-3) << "the wheels stand at the start point's height";
        EXPECT_NEAR(car->GetTransform()->EulerAngles().y, 90.0f, 1e-2);
        EXPECT_NEAR(car->GetTransform()->Position().x, 5.0f, 1e-3);
        // Removed at once, so the next car is not created on top of this one.
        engine::Object::DestroyImmediate(car->GetGameObject());
    }
}

TEST_F(Catalogue, DisplayCarRevsOnItsStandWithoutMoving) {
    engine::GameObject* car = Spawn("Protos/CarShow/Sports");
    ASSERT_NE(car, nullptr);
    car->GetTransform()->SetPosition({0, 0.6f, 0});
    auto* controller = car->GetComponent<CarController>();
    // Full throttle is set once and left on for two seconds; the car may drift less than a
    // thousandth of a unit, so the wheels must not be able to push it along.
    controller->carInput->accelValue = 1;
    RunSeconds(2.0f);
    EXPECT_LT(Vector3::Distance(car->GetTransform()->Position(), {0, 0.6f, 0}), 1e-3f);
    EXPECT_NE(car->GetTransform()->Find("Stand"), nullptr);
}

TEST_F(Catalogue, PowerAndMassBarsFollowTheTuning) {
    CarConfig* config = Shipped();
    ASSERT_NE(config, nullptr);
    // Puts the bars shown to the player next to the values that the physics uses, so the two can
    // be compared across cars.
    struct Car {
        std::string name;
        CarAttribute bars;
        float torque, mass;
    };
    std::vector<Car> cars;
    for (auto& info : config->carInfoList) {
        engine::GameObject* proto = info->CarProto();
        ASSERT_NE(proto, nullptr);
        // Torque and mass are read from the prototype itself, inactive children included, so no
        // car has to be spawned.
        cars.push_back({info->fileName, info->carAttribute,
                        proto->GetComponentInChildren<engine::vehicle::GasMotor>(true)->maxTorque,
                        proto->GetComponent<engine::Rigidbody>()->mass});
        EXPECT_FALSE(info->carAttribute.specialTitle.empty()) << info->fileName;
    }
    for (const Car& a : cars)
        for (const Car& b : cars) {
            // Only a strictly longer bar makes a demand. Cars with equal bars may differ in
            // torque, and a car compared with itself asks for nothing. As the loops go through
            // both orders of a pair, the reverse case needs no branch of its own.
            if (a.bars.power > b.bars.power) {
                EXPECT_GT(a.torque, b.torque) << a.name << " vs " << b.name;
            }
            if (a.bars.mass > b.bars.mass) {
                EXPECT_GT(a.mass, b.mass) << a.name << " vs " << b.name;
            }
        }
}

// The picture of each car in a lit scene. With CRASHLINE_CAR_SHOTS set the pictures are
// written to docs/cars/ (the catalogue's contact sheet); otherwise to a temporary folder.
class CarPictures : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
        // The settings are handed over before the test asks for a backend, so the backend comes up
        // offscreen and at this size. The size also fixes how many pixels the coverage check
        // counts.
        engine::RenderSettings s;
        s.width = 960;
        s.height = 540;
        s.offscreen = true;
        s.shadowMapSize = 1024;
        s.shadowDistance = 30;
        App().Get<engine::RenderService>().Configure(s);
    }
};

TEST_F(CarPictures, EveryCarIsVisibleInTheGameScene) {
    {
        // Log output is captured only inside this block, where a machine without a graphics
        // context may complain; messages from the pictures themselves still come through.
        engine::Log::Capture quiet;
        if (App().Get<engine::RenderService>().EnsureBackend() != engine::RenderBackendKind::Offscreen)
            GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    testsupport::TempDir tmp;
    std::filesystem::path out = std::getenv("CRASHLINE_CAR_SHOTS")
                                    ? std::filesystem::path(CRASHLINE_SOURCE_DIR) / "docs" / "cars"
                                    : tmp.Path();
    std::filesystem::create_directories(out);

    auto* ground = engine::GameObject::Create("Ground");
    // As on the test course, a cube 1 high centred at -0.5 has its top at y 0, where the cars are
    // placed.
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->GetTransform()->SetLocalScale({80, 1, 80});
    ground->AddComponent<engine::MeshFilter>()->primitive = "Cube";
    ground->AddComponent<engine::MeshRenderer>()->sharedMaterials = {
        engine::Asset<engine::Material>("Materials/CarStand")};
    auto* sun = engine::GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();
    auto* camObject = engine::GameObject::Create("Camera");
    camObject->AddComponent<engine::Camera>()->fieldOfView = 40;

    // The catalogue is read as a template, so no copy of it joins the scene being photographed.
    engine::GameObject* catalogue = engine::Resources::LoadTemplate("Protos/CarCatalogue");
    ASSERT_NE(catalogue, nullptr);
    auto& rs = App().Get<engine::RenderService>();
    for (auto& info : catalogue->GetComponent<CarConfig>()->carInfoList) {
        SCOPED_TRACE(info->fileName);
        engine::GameObject* car = engine::Instantiate(info->CarProto());
        car->GetComponent<CarController>()->rig->isKinematic = true;  // posed, not dropped
        ASSERT_NE(car, nullptr);
        car->GetTransform()->SetPosition({0, 0, 0});
        car->GetTransform()->SetEulerAngles({0, 0, 0});
        camObject->GetTransform()->SetPosition({-6.5f, 3.0f, 7.5f});
        // Aims 0.8 above the ground, at about the middle of a car's height, from in front and to
        // one side.
        camObject->GetTransform()->LookAt(Vector3{0, 0.8f, 0});
        std::string shot = (out / (info->fileName + ".png")).string();
        // The request is served by the next frame drawn, so the frame has to run before the file
        // is looked for.
        rs.RequestScreenshot(shot);
        RunFrames(1);
        EXPECT_TRUE(std::filesystem::exists(shot));
        // The pixels are read from the frame that shows the car, before it is hidden. The second
        // picture differs only in the missing car, so any changed pixel belongs to the car or its
        // shadow.
        std::vector<uint8_t> withCar = rs.ReadPixels();
        car->SetActive(false);
        RunFrames(1);
        std::vector<uint8_t> without = rs.ReadPixels();
        ASSERT_EQ(withCar.size(), without.size());
        size_t changed = 0;
        // Each pixel is four bytes, and the fourth is left out of the sum. The bytes widen to int
        // before the subtraction, so a negative difference is kept for abs. A total above 30 over
        // the three channels counts as changed, which leaves out slight noise.
        for (size_t p = 0; p + 3 < withCar.size(); p += 4)
            if (std::abs(withCar[p] - without[p]) + std::abs(withCar[p + 1] - without[p + 1]) +
                    std::abs(withCar[p + 2] - without[p + 2]) >
                30)
                ++changed;
        // size / 4 is the number of pixels, and a twentieth of that is 5 percent: 960 * 540 =
        // 518400 pixels, so more than 25920 must have changed.
        EXPECT_GT(changed, withCar.size() / 4 / 20) << "the car covers a good part of the picture";
        engine::Object::DestroyImmediate(car);
    }
}

}  // namespace
