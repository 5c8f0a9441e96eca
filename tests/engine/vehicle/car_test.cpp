// The test car on the test ground: driving, turning, braking, the ramp jump, wall damage,
// the door health rule, the follow camera and determinism. Everything here runs the real
// physics world on the JSON templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/AutoDriver.h"
#include "engine/vehicle/CameraControl.h"
#include "engine/vehicle/DetachablePart.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/GearboxTransmission.h"
#include "engine/vehicle/RampDemo.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleParent.h"
#include "engine/vehicle/Wheel.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace engine::vehicle;

namespace {

class CarTest : public testsupport::AppFixture {
  protected:
    /// Fresh ground and car; the car stands at `at` facing +Z (or turned by `rot`) and settles.
    void Build(Vector3 at, Quaternion rot = Quaternion::Identity()) {
        NewScene();
        ground = Spawn("Tests/Vehicle/TestGround");
        car = Spawn("Tests/Vehicle/TestCar");
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(car, nullptr);
        car->GetTransform()->SetPositionAndRotation(at, rot);
        vp = car->GetComponent<VehicleParent>();
        damage = car->GetComponent<VehicleDamage>();
        ASSERT_NE(vp, nullptr);
        ASSERT_NE(damage, nullptr);
        RunSeconds(1.0f);
    }
    void Pedals(float accel, float brake, float steer) {
        vp->SetAccel(accel);
        vp->SetBrake(brake);
        vp->SetSteer(steer);
    }
    float Heading() const {
        Vector3 f = car->GetTransform()->Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    float Upright() const { return car->GetTransform()->Up().y; }
    DetachablePart* Part(const std::string& name) const {
        Transform* t = car->GetTransform()->Find(name);
        return t ? t->GetComponent<DetachablePart>() : nullptr;
    }

    GameObject* ground = nullptr;
    GameObject* car = nullptr;
    VehicleParent* vp = nullptr;
    VehicleDamage* damage = nullptr;
};

// A lane of open floor away from the ramp and the wall.
const Vector3 kOpenLane{-60, 0.1f, -90};

}  // namespace

TEST_F(CarTest, TemplateHasFourWheelsInOrderAMotorAndItsParts) {
    Build(kOpenLane);
    ASSERT_EQ(vp->wheels.size(), 4u);
    const char* order[] = {"WheelLF", "WheelRF", "WheelLR", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        Wheel* w = vp->wheels[static_cast<size_t>(i)].Get();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetSuspension()->GetGameObject()->Name(), order[i]);
        EXPECT_EQ(w->GetSuspension()->steered, i < 2);
        EXPECT_EQ(w->GetSuspension()->driven, i >= 2);
    }
    ASSERT_NE(vp->engine.Get(), nullptr);
    EXPECT_FLOAT_EQ(vp->engine->health, 1.0f);
    EXPECT_EQ(damage->Parts().size(), 5u);
    EXPECT_TRUE(Part("LeftDoor")->hasHinge);
    EXPECT_TRUE(Part("RightDoor")->hasHinge);
    // Resting on its springs: four wheels down, level, not sinking.
    EXPECT_EQ(vp->groundedWheels, 4);
    EXPECT_GT(Upright(), 0.99f);
    EXPECT_LT(vp->velMag, 0.2f);
}

TEST_F(CarTest, PassesTwentyMetresPerSecondOnFlatGround) {
    Build(kOpenLane);
    Pedals(1, 0, 0);
    EXPECT_TRUE(RunUntil([&] { return vp->velMag > 20.0f; }, 12.0f)) << "speed " << vp->velMag;
    EXPECT_EQ(vp->groundedWheels, 4);
    EXPECT_GT(Upright(), 0.95f);
    EXPECT_NEAR(Heading(), 0.0f, 3.0f);  // straight on without steering
}

TEST_F(CarTest, GearboxShiftsUpOneGearAtATimeFlatOut) {
    // The motor's rpm eases towards the wheels' after a shift; shifting on it would go from
    // second straight to top, and the car would bog down at every change.
    Build(kOpenLane);
    GearboxTransmission* box = vp->engine->transmission.Get();
    ASSERT_NE(box, nullptr);
    Pedals(1, 0, 0);
    int gear = box->currentGear, changes = 0;
    RunUntil(
        [&] {
            if (box->currentGear != gear) {
                EXPECT_EQ(box->currentGear, gear + 1) << "from gear " << gear;
                gear = box->currentGear;
                ++changes;
            }
            return false;
        },
        12.0f);
    EXPECT_GE(changes, 2);
}

TEST_F(CarTest, TurnsBothWays) {
    struct Case {
        float steer;
        float sign;
    } cases[] = {{1.0f, 1.0f}, {-1.0f, -1.0f}};
    for (const Case& c : cases) {
        Build(kOpenLane);
        Pedals(1, 0, 0);
        RunSeconds(3.0f);
        float before = Heading();
        Pedals(0.5f, 0, c.steer);
        RunSeconds(2.0f);
        float turned = Heading() - before;
        EXPECT_GT(turned * c.sign, 45.0f) << "steer " << c.steer << " turned " << turned;
        EXPECT_GT(Upright(), 0.8f);
    }
}

TEST_F(CarTest, SlidesUnderHardSteeringAtSpeedWithoutRolling) {
    Build(kOpenLane);
    Pedals(1, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return vp->velMag > 22.0f; }, 15.0f));
    Pedals(0.6f, 0, 1);
    int slidingSteps = 0;
    float lowest = 1.0f;
    RunUntil(
        [&] {
            int sliding = 0;
            for (auto& w : vp->wheels) sliding += w->GetSuspension()->sliding ? 1 : 0;
            slidingSteps += sliding >= 2 ? 1 : 0;
            lowest = std::min(lowest, Upright());
            return false;
        },
        2.0f);
    EXPECT_GT(slidingSteps, 30);  // of 120 frames
    EXPECT_GT(lowest, 0.9f);
    EXPECT_EQ(vp->groundedWheels, 4);
}

TEST_F(CarTest, BrakesToAStop) {
    Build(kOpenLane);
    Pedals(1, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return vp->velMag > 20.0f; }, 12.0f));
    Vector3 from = car->GetTransform()->Position();
    Pedals(0, 1, 0);
    EXPECT_TRUE(RunUntil([&] { return std::fabs(vp->forwardSpeed) < 0.3f; }, 8.0f)) << vp->forwardSpeed;
    float distance = Vector3::Distance(from, car->GetTransform()->Position());
    EXPECT_LT(distance, 60.0f);
    EXPECT_GT(distance, 15.0f);  // brakes, not a wall
    EXPECT_GT(Upright(), 0.95f);
}

TEST_F(CarTest, StopsInTheSameDistanceOnASmallTileAndOnAHugeSlab) {
    // The wheels ride on rays; if they landed off the surface by an error that grows with the
    // ground's size, the same stop would come out longer on a big level's slab.
    struct Ground {
        float size;
        Vector3 centre;  // the car brakes away from the middle of the big one
    };
    float stops[2] = {};
    const Ground grounds[] = {{50, {0, -0.5f, 0}}, {600, {170, -0.5f, 230}}};
    for (int i = 0; i < 2; ++i) {
        NewScene();
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform()->SetPosition(grounds[i].centre);
        floor->GetTransform()->SetLocalScale({grounds[i].size, 1, grounds[i].size});
        floor->AddComponent<BoxCollider>();
        car = Spawn("Tests/Vehicle/TestCar");
        ASSERT_NE(car, nullptr);
        car->GetTransform()->SetPosition({0, 0.1f, -20});
        vp = car->GetComponent<VehicleParent>();
        Pedals(0, 1, 0);
        RunSeconds(1.0f);
        auto* body = car->GetComponent<Rigidbody>();
        body->SetVelocity(car->GetTransform()->Forward() * 15.0f);
        Vector3 from = car->GetTransform()->Position();
        ASSERT_TRUE(RunUntil([&] { return body->Velocity().Magnitude() < 0.05f; }, 10.0f));
        EXPECT_EQ(vp->groundedWheels, 4) << grounds[i].size;
        stops[i] = Vector3::Distance(from, car->GetTransform()->Position());
    }
    EXPECT_GT(stops[0], 8.0f);
    EXPECT_LT(stops[0], 40.0f);
    EXPECT_NEAR(stops[1], stops[0], 0.03f) << "stops of " << stops[0] << " m and " << stops[1] << " m";
}

TEST_F(CarTest, AutoDriverJumpsTheRampAndLandsUpright) {
    Build({0, 0.1f, 0});
    Transform* start = ground->GetTransform()->Find("RampStart");
    Transform* takeoff = ground->GetTransform()->Find("Takeoff");
    auto* driver = car->AddComponent<AutoDriver>();
    driver->Jump(start->Position(), takeoff->Position());
    int landingEvents = 0;
    damage->collisionEvent.Add([&](const VehicleHit& hit) { landingEvents += hit.landing ? 1 : 0; });

    // Grounded wheel counts per step, with repeats squeezed out: 4 ... 0 ... 4.
    std::vector<int> phases;
    auto record = [&] {
        int g = vp->groundedWheels == 4 ? 4 : (vp->groundedWheels == 0 ? 0 : -1);
        if (g >= 0 && (phases.empty() || phases.back() != g)) phases.push_back(g);
        return driver->Brain().HasLanded();
    };
    ASSERT_TRUE(RunUntil(record, 25.0f)) << AutoDriverStateName(driver->Brain().State());
    RunUntil(
        [&] {
            record();
            return false;
        },
        3.0f);
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases[0], 4);
    EXPECT_NE(std::find(phases.begin(), phases.end(), 0), phases.end());
    EXPECT_EQ(phases.back(), 4);
    EXPECT_GT(Upright(), 0.9f);
    EXPECT_GT(driver->Brain().LandingPoint().z, takeoff->Position().z + 10.0f);
    EXPECT_GE(landingEvents, 1);
    // Touching down on the springs and the belly is no crash.
    EXPECT_FLOAT_EQ(vp->engine->health, 1.0f);
}

TEST_F(CarTest, WallHitRaisesTheCollisionEventAndWearsTheMotor) {
    Build({30, 0.1f, 5});
    std::vector<VehicleHit> hits;
    damage->collisionEvent.Add([&](const VehicleHit& hit) { hits.push_back(hit); });
    Pedals(1, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return damage->lastHit.damaging; }, 10.0f));
    EXPECT_FALSE(hits.empty());
    EXPECT_LT(vp->engine->health, 1.0f);
    EXPECT_GT(hits.back().strength, 8.0f);
    // Sparks fly from the contact and the crash sound plays.
    auto* sparks = dynamic_cast<ParticleSystem*>(vp->crashSparks.Get());
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(sparks->IsAlive());
    EXPECT_LT(Vector3::Distance(sparks->GetTransform()->Position(), hits.back().point), 0.01f);
    auto* crash = dynamic_cast<AudioSource*>(vp->crashSnd.Get());
    ASSERT_NE(crash, nullptr);
    EXPECT_TRUE(crash->IsPlaying());
    // The ground under the car never hurt it on the way.
    for (size_t i = 0; i + 1 < hits.size(); ++i) EXPECT_FALSE(hits[i].damaging);
}

TEST_F(CarTest, WhatHitsTheCarCountsWithItsMassAndTheFaceItStruck) {
    // A crate thrown at the car's side hurts it far less than something heavier at the
    // same speed: the crash costs the car the speed it loses.
    struct Throw {
        float mass;
        bool hurts;
    };
    for (Throw t : {Throw{40, false}, Throw{4000, true}}) {
        Build(kOpenLane);
        GameObject* crate = GameObject::Create("Crate");
        crate->GetTransform()->SetPosition(car->GetTransform()->Position() + Vector3{-4, 0.9f, 0});
        crate->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        auto* body = crate->AddComponent<Rigidbody>();
        body->mass = t.mass;
        body->useGravity = false;
        body->SetVelocity({15, 0, 0});
        int before = damage->hitCount;
        ASSERT_TRUE(RunUntil([&] { return damage->hitCount > before; }, 2.0f)) << t.mass;
        RunSeconds(0.5f);
        if (t.hurts)
            EXPECT_LT(vp->engine->health, 1.0f) << t.mass << " kg";
        else
            EXPECT_EQ(vp->engine->health, 1.0f) << t.mass << " kg";
    }
    EXPECT_EQ(damage->MassShare(nullptr), 1.0f) << "the static world counts in full";

    // A fast ram is already deep in the other body when the contact is seen, and the solver
    // may push out along the shallow side (here: down, out of the bottom face). The face the
    // point came in through is the one struck.
    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition({0, 1, 10});
    auto* box = target->AddComponent<BoxCollider>();
    box->size = {2, 1, 4};  // near face at z = 8, bottom at y = 0.5
    ContactPoint deep;
    deep.point = {0, 0.55f, 8.4f};
    deep.normal = {0, -1, 0};
    deep.separation = -0.4f;
    deep.otherCollider = box;
    Vector3 face = damage->StruckFace(deep, {0, 0, 25});
    EXPECT_NEAR(face.z, -1.0f, 1e-4f);
    EXPECT_NEAR(face.y, 0.0f, 1e-4f);
    // Pushed in slowly, the point was inside two steps ago too: the solver's normal stands.
    Vector3 slow = damage->StruckFace(deep, {0, 0, 0.5f});
    EXPECT_NEAR(slow.y, -1.0f, 1e-4f);
}

TEST_F(CarTest, HitsBelowTheIgnoreHeightDoNoDamageUntilItIsLowered) {
    Build(kOpenLane);
    VehicleHit low;
    low.point = car->GetTransform()->TransformPoint({0, 0.1f, 1.0f});
    low.normal = {0, 1, 0};
    low.strength = 20.0f;
    damage->ApplyHit(low);
    EXPECT_FALSE(damage->lastHit.damaging);
    EXPECT_FLOAT_EQ(vp->engine->health, 1.0f);
    damage->collisionIgnoreHeight = -100.0f;
    damage->ApplyHit(low);
    EXPECT_TRUE(damage->lastHit.damaging);
    EXPECT_LT(vp->engine->health, 1.0f);
}

TEST_F(CarTest, DoorHealthIsSetOnceAtItsFirstDetach) {
    Build(kOpenLane);
    DetachablePart* left = Part("LeftDoor");
    DetachablePart* right = Part("RightDoor");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(left->health, 1.0f);

    // A moderate hit leaves the left door hanging on its hinge; a hard one tears the right off.
    left->TakeHit(left->looseStrength + 1.0f, 0.0f);
    right->TakeHit(right->breakStrength + 1.0f, 0.0f);
    EXPECT_TRUE(left->hanging);
    EXPECT_NE(left->joint.Get(), nullptr);
    EXPECT_FLOAT_EQ(left->health, 0.5f);
    EXPECT_TRUE(right->Free());
    EXPECT_FLOAT_EQ(right->health, 0.0f);

    // The hanging door swings on the moving car, then a yank breaks the hinge: still 0.5.
    Pedals(1, 0, 0);
    RunSeconds(1.0f);
    EXPECT_TRUE(left->hanging);
    auto* body = left->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] {
            body->AddForce({-left->hingeBreakForce * 3.0f, 0, 0});
            return !left->hanging;
        },
        3.0f));
    EXPECT_FLOAT_EQ(left->health, 0.5f);
    // Nothing raises it again.
    left->TakeHit(100.0f, 0.0f);
    left->Loosen();
    EXPECT_FLOAT_EQ(left->health, 0.5f);
    EXPECT_FLOAT_EQ(right->health, 0.0f);
}

TEST_F(CarTest, FollowCameraTrailsTheCarAndStaysOutOfWalls) {
    Build({30, 0.1f, 30});
    GameObject* cam = GameObject::Create("FollowCamera");
    auto* follow = cam->AddComponent<CameraControl>();
    follow->target = car->GetTransform();
    follow->Initialize();
    Vector3 carPos = car->GetTransform()->Position();
    EXPECT_LT(cam->GetTransform()->Position().z, carPos.z - 4.0f);  // behind
    EXPECT_GT(cam->GetTransform()->Position().y, carPos.y + 1.5f);  // above

    // A camera without a target takes the one the game registers (its car singleton).
    GameObject* other = GameObject::Create("SecondCamera");
    CameraControl::targetProvider = [this] { return car->GetTransform(); };
    auto* adopted = other->AddComponent<CameraControl>();
    EXPECT_EQ(adopted->target.Get(), car->GetTransform());
    EXPECT_TRUE(adopted->initialized);

    // Turn the car round with its back to the wall (at z = 39.5): the camera stops short.
    car->GetTransform()->SetPositionAndRotation({30, 0.1f, 36}, Quaternion::Euler(0, 180, 0));
    RunFrames(2);
    follow->Initialize();
    EXPECT_LT(cam->GetTransform()->Position().z, 39.5f);
}

TEST_F(CarTest, SameInputScriptGivesTheSameFinalState) {
    auto run = [&] {
        Build(kOpenLane);
        // 20 s: launch, sweep right, brake, back up, then a hard left at speed.
        struct Step {
            float until, accel, brake, steer;
        } script[] = {{5, 1, 0, 0}, {8, 1, 0, 0.6f}, {10, 0, 1, 0}, {12, 0, 1, -0.5f}, {20, 1, 0, -1}};
        double start = Time::Now();
        for (const Step& s : script) {
            Pedals(s.accel, s.brake, s.steer);
            while (Time::Now() - start < s.until) RunFrames(1);
        }
        return vp->StateHash();
    };
    uint64_t first = run();
    Restart();
    uint64_t second = run();
    EXPECT_EQ(first, second);
    // The hash follows the state: a few more frames of driving change it.
    RunFrames(5);
    EXPECT_NE(second, vp->StateHash());
}

TEST_F(CarTest, RampDemoSceneLogsWhereTheCarLanded) {
    Log::Capture capture;
    ASSERT_TRUE(LoadScene("VehicleTest"));
    auto* demo = GameObject::FindObjectOfType<RampDemo>();
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(RunUntil([&] { return demo->landed; }, 30.0f));
    EXPECT_TRUE(capture.Contains("landed at x="));
    EXPECT_TRUE(capture.Contains("jump distance"));
    EXPECT_GT(demo->jumpDistance, 10.0f);
}

TEST_F(CarTest, HardHitsNearAWheelJamItsSuspensionOrTearItOff) {
    struct Case {
        float strength;
        bool jammed, connected;
    } cases[] = {{5.0f, false, true}, {11.0f, true, true}, {25.0f, false, false}};
    for (const Case& c : cases) {
        Build(kOpenLane);
        Wheel* lf = vp->wheels[VehicleParent::LeftFront].Get();
        VehicleHit hit;
        hit.point = lf->GetTransform()->Position() + car->GetTransform()->Right() * -0.3f +
                    car->GetTransform()->Up() * 0.4f;
        hit.normal = car->GetTransform()->Right();
        hit.strength = c.strength;
        damage->ApplyHit(hit);
        EXPECT_EQ(lf->GetSuspension()->jammed, c.jammed) << c.strength;
        EXPECT_EQ(lf->connected, c.connected) << c.strength;
        // The far wheels are untouched either way.
        EXPECT_TRUE(vp->wheels[VehicleParent::RightRear]->connected);
        EXPECT_FALSE(vp->wheels[VehicleParent::RightRear]->GetSuspension()->jammed);
        RunSeconds(1.0f);
        // A torn-off wheel carries nothing any more (the car sags onto that corner).
        EXPECT_EQ(lf->GetSuspension()->grounded, c.connected) << c.strength;
        if (c.connected) {
            EXPECT_EQ(vp->groundedWheels, 4) << c.strength;
        }
        if (!c.connected) {
            ASSERT_NE(lf->looseWheel.Get(), nullptr);
            EXPECT_NE(lf->looseWheel->GetComponent<Rigidbody>(), nullptr);
        }
    }
}

TEST_F(CarTest, CanRollOver) {
    Build(kOpenLane);
    // A hard sideways roll (a kerb strike at speed) is more than the air leveller undoes.
    auto* body = car->GetComponent<Rigidbody>();
    body->SetVelocity({0, 4, 0});
    body->SetAngularVelocity(car->GetTransform()->Forward() * 9.0f);
    float lowest = 1.0f;
    RunUntil(
        [&] {
            lowest = std::min(lowest, Upright());
            return false;
        },
        2.0f);
    EXPECT_LT(lowest, -0.5f);
}

TEST_F(CarTest, DentsStayOnTheCarThatWasHit) {
    Build(kOpenLane);
    GameObject* other = Spawn("Tests/Vehicle/TestCar");
    ASSERT_NE(other, nullptr);
    other->GetTransform()->SetPosition(kOpenLane + Vector3{10, 0, 0});
    auto bodyMesh = [](GameObject* c) {
        return c->GetTransform()->Find("Body")->GetComponent<MeshFilter>()->GetMesh();
    };
    std::vector<Vector3> before = bodyMesh(car)->vertices;

    VehicleHit hit;
    hit.point = car->GetTransform()->TransformPoint({0.7f, 0.9f, 1.95f});  // the body's front corner
    hit.normal = -car->GetTransform()->Forward();
    hit.strength = 18.0f;
    damage->ApplyHit(hit);

    std::vector<Vector3> after = bodyMesh(car)->vertices;
    ASSERT_EQ(after.size(), before.size());
    bool dented = false;
    for (size_t i = 0; i < after.size(); ++i) dented = dented || !(after[i] == before[i]);
    EXPECT_TRUE(dented);
    // The other car and the shared primitive keep their shape.
    EXPECT_NE(bodyMesh(car), bodyMesh(other));
    std::vector<Vector3> untouched = bodyMesh(other)->vertices;
    for (size_t i = 0; i < untouched.size(); ++i) EXPECT_TRUE(untouched[i] == before[i]) << i;
}

TEST_F(CarTest, AutoDriverFollowsPointsAndBacksOffAWall) {
    // Round a bend of waypoints and stop at the last one.
    Build(kOpenLane);
    auto* driver = car->AddComponent<AutoDriver>();
    Vector3 last = kOpenLane + Vector3{30, 0, 80};
    driver->Follow({kOpenLane + Vector3{0, 0, 40}, kOpenLane + Vector3{20, 0, 65}, last});
    ASSERT_TRUE(RunUntil([&] { return driver->Brain().Finished(); }, 40.0f));
    EXPECT_EQ(driver->Brain().State(), AutoDriverState::Arrived);
    Vector3 at = car->GetTransform()->Position();
    EXPECT_LT(Vector3(at.x - last.x, 0, at.z - last.z).Magnitude(), driver->settings.arriveRadius + 1.0f);
    RunSeconds(3.0f);
    EXPECT_LT(vp->velMag, 1.0f);

    // A goal behind the wall: it hits the wall, backs off and tries again.
    Build({30, 0.1f, 30});
    driver = car->AddComponent<AutoDriver>();
    driver->settings.timeLimit = 12.0f;
    driver->DriveTo({30, 0, 60});
    float furthestBack = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            furthestBack = std::min(furthestBack, vp->forwardSpeed);
            return driver->Brain().Finished();
        },
        20.0f));
    EXPECT_GE(driver->Brain().Retries(), 1);
    EXPECT_LT(furthestBack, -0.5f);  // really drove backwards
    EXPECT_EQ(driver->Brain().State(), AutoDriverState::GaveUp);
}

TEST_F(CarTest, ItsOwnLoosePartsAndWheelsNeverHurtIt) {
    Build(kOpenLane);
    DetachablePart* front = Part("Front");
    ASSERT_NE(front, nullptr);
    front->TearOff();
    Wheel* lf = vp->wheels[VehicleParent::LeftFront].Get();
    lf->Detach();
    ASSERT_NE(lf->looseWheel.Get(), nullptr);
    Collider* stranger = ground->GetComponentInChildren<Collider>();
    struct Case {
        const char* what;
        Collider* other;
        bool hurts;
    } cases[] = {{"its torn-off front", front->GetComponentInChildren<Collider>(), false},
                 {"its loose wheel", lf->looseWheel->GetComponent<Collider>(), false},
                 {"anything else", stranger, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.other, nullptr);
        const float health = vp->engine->health;
        const int hits = damage->hitCount;
        Collision hit;
        hit.collider = c.other;
        hit.relativeVelocity = {0, 0, -30};
        hit.contacts.push_back(ContactPoint{car->GetTransform()->TransformPoint({0, 0.9f, 1.8f}),
                                            {0, 0, -1},
                                            -0.01f,
                                            car->GetComponentInChildren<Collider>(),
                                            c.other});
        damage->OnCollisionEnter(hit);
        EXPECT_EQ(vp->engine->health < health, c.hurts);
        EXPECT_EQ(damage->hitCount > hits, c.hurts) << "not even a hit for the game";
    }
}

TEST_F(CarTest, ACarWithANonFiniteCentreOfMassIsLeftOutAndTheFramesGoOn) {
    NewScene();
    ground = Spawn("Tests/Vehicle/TestGround");
    car = Spawn("Tests/Vehicle/TestCar");
    ASSERT_NE(car, nullptr);
    car->GetTransform()->SetPosition(kOpenLane);
    auto* rb = car->GetComponent<Rigidbody>();
    rb->useAutoCenterOfMass = false;
    rb->centerOfMass = Vector3{0, static_cast<float>(1e308), 0};  // what a float makes of it: infinity
    Log::Capture log;
    RunSeconds(0.5f);  // the wheels' ray queries sync the world every step
    EXPECT_EQ(log.Count("not finite", LogLevel::Warning), 1u);
    EXPECT_EQ(car->GetTransform()->Position(), kOpenLane);
    rb->centerOfMass = Vector3{0, 0.2f, 0};
    RunSeconds(1.0f);
    EXPECT_EQ(car->GetComponent<VehicleParent>()->groundedWheels, 4);
}
