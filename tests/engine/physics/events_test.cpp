// Trigger and contact messages: who hears them, how often, and what they carry; and the
// layer collision matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsEvents : public testsupport::AppFixture {
  protected:
    // A gate trigger at the origin and a body flying through it along X without gravity; the
    // body's only collider sits on a child object.
    void BuildGateRun() {
        gate = GameObject::Create("Gate");
        auto* box = gate->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1, 4, 4};
        gateRec = gate->AddComponent<Recorder>();

        car = GameObject::Create("Car");
        car->GetTransform()->SetPosition({-4, 0, 0});
        body = car->AddComponent<Rigidbody>();
        body->useGravity = false;
        carRec = car->AddComponent<Recorder>();
        shell = GameObject::Create("Shell");
        shell->GetTransform()->SetParent(car->GetTransform(), false);
        shell->AddComponent<SphereCollider>()->radius = 0.5f;
        shellRec = shell->AddComponent<Recorder>();
        body->SetVelocity({4, 0, 0});
    }
    GameObject *gate = nullptr, *car = nullptr, *shell = nullptr;
    Rigidbody* body = nullptr;
    Recorder *gateRec = nullptr, *carRec = nullptr, *shellRec = nullptr;
};

TEST_F(PhysicsEvents, TriggerEntersAndExitsOnceEachOnBothSidesAndTheBody) {
    BuildGateRun();
    RunSeconds(1);  // halfway: inside
    EXPECT_EQ(gateRec->log, (std::vector<std::string>{"enter:Shell"}));
    RunSeconds(2);  // through and out
    EXPECT_EQ(gateRec->log, (std::vector<std::string>{"enter:Shell", "exit:Shell"}));
    EXPECT_EQ(shellRec->log, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    // Found through the ancestors: the body's object hears its child collider's messages.
    EXPECT_EQ(carRec->log, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    EXPECT_EQ(gateRec->triggerOthers[0]->AttachedRigidbody(), body);
    EXPECT_GT(car->GetTransform()->Position().x, 7.0f);  // triggers never push
}

TEST_F(PhysicsEvents, LeavingTheWorldInsideATriggerExitsToTheLivingSide) {
    struct Case {
        const char* name;
        void (*leave)(GameObject* car, GameObject* shell);
    };
    const Case cases[] = {
        {"body object deactivated", [](GameObject* car, GameObject*) { car->SetActive(false); }},
        {"collider disabled",
         [](GameObject*, GameObject* shell) { shell->GetComponent<Collider>()->SetEnabled(false); }},
        {"body object destroyed", [](GameObject* car, GameObject*) { Object::Destroy(car); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene(c.name);
        BuildGateRun();
        body->SetVelocity({});
        car->GetTransform()->SetPosition({0, 0, 0});
        RunFrames(3);
        ASSERT_EQ(gateRec->Count("enter:"), 1);
        c.leave(car, shell);
        RunFrames(3);
        EXPECT_EQ(gateRec->Count("exit:"), 1);
        RunFrames(10);
        EXPECT_EQ(gateRec->log.size(), 2u);
    }
}

TEST_F(PhysicsEvents, ContactCarriesImpulseRelativeVelocityAndPoints) {
    GameObject* ground = MakeGround();
    auto* groundRec = ground->AddComponent<Recorder>();
    Rigidbody* ball = MakeBall("Ball", {0, 5.5f, 0}, 0.5f, 2.0f);  // falls 5 m: ~9.9 m/s at impact
    auto* ballRec = ball->GetGameObject()->AddComponent<Recorder>();
    RunSeconds(2);

    ASSERT_EQ(ballRec->Count("hit:"), 1);
    ASSERT_EQ(groundRec->Count("hit:"), 1);
    const Collision& onBall = ballRec->hits[0];
    const Collision& onGround = groundRec->hits[0];
    float speed = std::sqrt(2 * 9.81f * 5.0f);

    EXPECT_EQ(onBall.gameObject, ground);
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_EQ(onGround.rigidbody, ball);
    EXPECT_EQ(onGround.gameObject, ball->GetGameObject());
    // The ball was coming down at the speed of the fall, measured before the solver stopped it.
    EXPECT_NEAR(onBall.relativeVelocity.y, -speed, 0.5f);
    EXPECT_NEAR(onGround.relativeVelocity.y, speed, 0.5f);
    // The ground pushed the ball up with about its momentum; the ground got the opposite.
    EXPECT_GT(onBall.impulse.y, 0.7f * 2.0f * speed);
    EXPECT_NEAR(onGround.impulse.y, -onBall.impulse.y, 1e-4f);
    ASSERT_GT(onBall.ContactCount(), 0);
    EXPECT_NEAR(onBall.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onBall.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_EQ(onBall.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    EXPECT_NEAR(onGround.GetContact(0).normal.y, -1.0f, 1e-3f);

    // Resting contact does not repeat the enter; lifting it off ends the contact once.
    ball->GetTransform()->SetPosition({0, 3, 0});
    RunFrames(5);
    EXPECT_EQ(ballRec->log, (std::vector<std::string>{"hit:Ground", "leave:Ground"}));
}

TEST_F(PhysicsEvents, LayerMatrixDecidesWhoCollides) {
    const int vehicles = Layers::NameToLayer("Vehicles");
    ASSERT_EQ(vehicles, 8);
    MakeGround();
    Rigidbody* car = MakeBox("Car", {0, 2, 0});
    car->GetGameObject()->SetLayer(vehicles);
    Rigidbody* crate = MakeBox("Crate", {3, 2, 0});

    Physics::IgnoreLayerCollision(vehicles, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, vehicles));  // symmetric
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));
    RunSeconds(1);
    EXPECT_LT(car->GetTransform()->Position().y, -1.0f);  // fell through the ground
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.5f, 0.05f);

    // Changing the matrix applies to pairs already touching.
    Physics::IgnoreLayerCollision(vehicles, 0, false);
    car->GetTransform()->SetPosition({0, 1, 0});
    car->SetVelocity({});
    RunSeconds(1);
    EXPECT_NEAR(car->GetTransform()->Position().y, 0.5f, 0.05f);
    Physics::IgnoreLayerCollision(0, 0);
    RunSeconds(1);
    EXPECT_LT(crate->GetTransform()->Position().y, -1.0f);

    // Moving a resting body's collider to an ignored layer at run time drops it through.
    Physics::IgnoreLayerCollision(9, 0);
    car->GetGameObject()->SetLayer(9);
    RunSeconds(1);
    EXPECT_LT(car->GetTransform()->Position().y, -1.0f);
}

TEST_F(PhysicsEvents, IgnoredColliderPairPassesThroughWhileOthersStillHit) {
    GameObject* ground = MakeGround();
    Rigidbody* ghost = MakeBall("Ghost", {0, 1, 0});
    Rigidbody* ball = MakeBall("Ball", {3, 1, 0});
    Physics::IgnoreCollision(ghost->GetComponent<Collider>(), ground->GetComponent<Collider>());
    RunSeconds(1);
    EXPECT_LT(ghost->GetTransform()->Position().y, -1.0f);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.05f);
}

}  // namespace
