// Joints hold until the constraint force passes their break force, then break once.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsJoints : public testsupport::AppFixture {};

enum class Kind { Hinge, Fixed };

struct BreakCase {
    const char* name;
    Kind kind;
    bool toBody;     // linked to a second (kinematic) body rather than to the world
    Vector3 anchor;  // on the 2 kg part: it hangs on about 19.6 N
    float breakForce;
    float breakTorque;  // held by its side edge, 0.5 m from its centre: about 9.8 N*m
    bool breaks;
};

constexpr float kNever = Joint::Infinity;
const BreakCase kBreakCases[] = {
    {"hinge below break force holds", Kind::Hinge, false, {0, 1, 0}, 60.0f, kNever, false},
    {"hinge above break force breaks", Kind::Hinge, false, {0, 1, 0}, 10.0f, kNever, true},
    {"fixed joint to a body holds", Kind::Fixed, true, {0, 1, 0}, 60.0f, kNever, false},
    {"fixed joint to a body breaks", Kind::Fixed, true, {0, 1, 0}, 10.0f, kNever, true},
    {"weight hanging off the pivot is force, not torque", Kind::Fixed, false, {0, 1, 0}, kNever, 5.0f, false},
    {"fixed joint below break torque holds", Kind::Fixed, false, {-0.5f, 0, 0}, kNever, 20.0f, false},
    {"fixed joint above break torque breaks", Kind::Fixed, false, {-0.5f, 0, 0}, kNever, 5.0f, true},
};

class JointBreak : public PhysicsJoints, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(JointBreak, BreaksAtItsForce) {
    const BreakCase& c = GetParam();
    Rigidbody* frame = nullptr;
    if (c.toBody) {
        frame = MakeBox("Frame", {0, 6, 0});  // clear of the door, so a broken part falls free
        frame->SetIsKinematic(true);
    }
    // A door hanging with its hinge edge 0.5 m from its centre.
    Rigidbody* door = MakeBox("Door", {0, 4, 0}, {1, 2, 0.1f}, 2.0f);
    GameObject* g = door->GetGameObject();
    auto* rec = g->AddComponent<Recorder>();
    Joint* joint = c.kind == Kind::Hinge ? static_cast<Joint*>(g->AddComponent<HingeJoint>())
                                         : static_cast<Joint*>(g->AddComponent<FixedJoint>());
    joint->anchor = c.anchor;
    joint->axis = {0, 0, 1};
    joint->connectedBody = frame;
    joint->breakForce = c.breakForce;
    joint->breakTorque = c.breakTorque;
    int raised = 0;
    float raisedForce = 0;
    joint->onBreak.Add([&](float f) { ++raised, raisedForce = f; });

    RunSeconds(2);
    if (c.breaks) {
        EXPECT_EQ(rec->log, (std::vector<std::string>{"break"}));
        ASSERT_EQ(raised, 1);
        EXPECT_GT(rec->breaks[0], std::min(c.breakForce, c.breakTorque));
        EXPECT_EQ(raisedForce, rec->breaks[0]);
        EXPECT_EQ(g->GetComponent<Joint>(), nullptr);         // the joint component is gone
        EXPECT_LT(door->GetTransform()->Position().y, 0.0f);  // and the door fell
    } else {
        EXPECT_TRUE(rec->log.empty());
        EXPECT_EQ(raised, 0);
        ASSERT_NE(g->GetComponent<Joint>(), nullptr);
        EXPECT_NEAR(joint->CurrentForce().Magnitude(), 2.0f * 9.81f, 1.0f);
        EXPECT_LT(joint->CurrentTorque().Magnitude(), c.breakTorque);
        EXPECT_NEAR(door->GetTransform()->Position().y, 4.0f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Joints, JointBreak, ::testing::ValuesIn(kBreakCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(PhysicsJoints, HingeSwingsOnlyAboutItsAxisAndWithinItsLimits) {
    // A bonnet hinged along its back edge, pushed open; the limit stops it at 30 degrees.
    Rigidbody* lid = MakeBox("Lid", {0, 2, 0}, {1, 0.1f, 1});
    lid->SetUseGravity(false);
    auto* hinge = lid->GetGameObject()->AddComponent<HingeJoint>();
    hinge->anchor = {0, 0, -0.5f};
    hinge->axis = {1, 0, 0};
    hinge->useLimits = true;
    hinge->limits = {-30, 30, 0};
    RunFrames(2);
    lid->SetAngularVelocity({3, 1, 2});
    RunSeconds(2);
    EXPECT_LE(std::abs(hinge->Angle()), 31.5f);
    EXPECT_GT(std::abs(hinge->Angle()), 20.0f);
    Vector3 euler = lid->GetTransform()->EulerAngles();
    auto near0 = [](float deg) { return std::min(std::abs(deg), std::abs(deg - 360.0f)); };
    EXPECT_LT(near0(euler.y), 1.0f);
    EXPECT_LT(near0(euler.z), 1.0f);
    // The hinge edge stays where it was.
    Vector3 edge = lid->GetTransform()->TransformPoint({0, 0, -0.5f});
    EXPECT_NEAR((edge - Vector3{0, 2, -0.5f}).Magnitude(), 0.0f, 0.02f);
}

}  // namespace

namespace {

TEST_F(PhysicsJoints, HingeSpringPullsBackToItsTarget) {
    for (bool useSpring : {true, false}) {
        SCOPED_TRACE(useSpring ? "spring" : "no spring");
        NewScene(useSpring ? "Spring" : "Free");
        Rigidbody* door = MakeBox("Door", {0, 2, 0}, {1, 2, 0.1f});
        door->SetUseGravity(false);
        door->SetAngularDrag(0);
        auto* hinge = door->GetGameObject()->AddComponent<HingeJoint>();
        hinge->anchor = {-0.5f, 0, 0};
        hinge->axis = {0, 1, 0};
        hinge->useSpring = useSpring;
        hinge->spring = {20, 4, 0};
        RunFrames(2);
        door->AddForceAtPosition({0, 0, 2}, {0.5f, 2, 0}, ForceMode::Impulse);  // a kick at the free edge
        RunSeconds(0.2f);
        EXPECT_GT(std::abs(hinge->Angle()), 5.0f);  // swung open
        RunSeconds(5);
        if (useSpring) {
            EXPECT_LT(std::abs(hinge->Angle()), 2.0f);  // and came back shut
        } else {
            EXPECT_GT(std::abs(hinge->Angle()), 20.0f);  // keeps swinging
        }
    }
}

TEST_F(PhysicsJoints, JointToAnInactiveBodyHoldsOnTheWorldUntilItWakes) {
    Rigidbody* frame = MakeBox("Frame", {0, 6, 0});
    frame->SetIsKinematic(true);
    frame->GetGameObject()->SetActive(false);
    Rigidbody* door = MakeBox("Door", {0, 4, 0}, {1, 2, 0.1f});
    auto* hinge = door->GetGameObject()->AddComponent<HingeJoint>();
    hinge->anchor = {0, 1, 0};
    hinge->connectedBody = frame;
    RunSeconds(1);
    EXPECT_NEAR(door->GetTransform()->Position().y, 4.0f, 0.05f);

    // Once the frame is back, the door hangs on it and goes where it goes.
    frame->GetGameObject()->SetActive(true);
    RunFrames(2);
    for (int i = 1; i <= 60; ++i) {
        frame->MovePosition({i / 60.0f, 6, 0});
        RunFrames(1);
    }
    RunSeconds(1);
    EXPECT_NEAR(door->GetTransform()->TransformPoint(hinge->anchor).x, 1.0f, 0.05f);
    EXPECT_NEAR(door->GetTransform()->Position().y, 4.0f, 0.05f);
}

TEST_F(PhysicsJoints, TemplateConfiguresBodiesCollidersAndJoints) {
    GameObject* swing = Spawn("Tests/Physics/Swing");
    ASSERT_NE(swing, nullptr);
    GameObject* seat = swing->GetTransform()->Find("Seat")->GetGameObject();
    auto* seatBody = seat->GetComponent<Rigidbody>();
    auto* box = seat->GetComponent<BoxCollider>();
    auto* hinge = seat->GetComponent<HingeJoint>();
    ASSERT_TRUE(seatBody && box && hinge);
    EXPECT_EQ(seatBody->mass, 3.0f);
    EXPECT_EQ(seatBody->constraints,
              RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(box->material.dynamicFriction, 0.9f);
    EXPECT_EQ(hinge->limits.min, -45.0f);
    EXPECT_EQ(hinge->breakForce, 500.0f);
    EXPECT_EQ(hinge->breakTorque, Joint::Infinity);
    EXPECT_EQ(hinge->connectedBody.Get(), swing->GetComponent<Rigidbody>());
    EXPECT_EQ(box->AttachedRigidbody(), seatBody);  // its own body, not the frame's

    // Pushed, it swings on its 2 m rope within the limits; carried along when the frame moves.
    seatBody->SetVelocity({0, 0, 3});
    RunSeconds(1);
    EXPECT_GT(std::abs(hinge->Angle()), 5.0f);
    EXPECT_LE(std::abs(hinge->Angle()), 46.0f);
    EXPECT_NEAR(Vector3::Distance(seat->GetTransform()->Position(), {0, 4, 0}), 2.0f, 0.05f);
    auto* frame = swing->GetComponent<Rigidbody>();
    for (int i = 1; i <= 60; ++i) {
        frame->MovePosition({i / 60.0f, 4, 0});
        RunFrames(1);
    }
    RunFrames(2);
    EXPECT_NEAR(Vector3::Distance(seat->GetTransform()->Position(), {1, 4, 0}), 2.0f, 0.05f);
    EXPECT_NEAR(swing->GetTransform()->Position().x, 1.0f, 1e-5f);
}

}  // namespace
