// Rigid bodies: how they fall, rest, hold still and obey their constraint bits, on every
// ground shape; and that a run repeats exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsBodies : public testsupport::AppFixture {};

// One row of the table. A flag that is true switches on its check; a false one asserts nothing, so
// a row that sets none would pass whatever the body did.
struct BodyCase {
    const char* name;
    bool kinematic;
    int constraints;
    Vector3 start, velocity, angularVelocity;
    bool rests;     // ends at rest on the ground (box centre at y = 0.5)
    bool staysPut;  // never moves at all
    bool holdsXZ;   // x and z never leave their start
    bool turns;     // ends rotated away from its start
};

const BodyCase kBodyCases[] = {
    {"falls and rests", false, RigidbodyConstraints::None, {0, 3, 0}, {}, {}, true, false, false, false},
    {"kinematic stays put", true, RigidbodyConstraints::None, {0, 3, 0}, {}, {}, false, true, false, false},
    {"freeze X and Z settles, falls and turns",
     false,
     RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
     {1, 3, 2},
     {6, 0, -4},
     {0, 4, 0},
     true,
     false,
     true,
     true},
    {"freeze all hangs in the air",
     false,
     RigidbodyConstraints::FreezeAll,
     {0, 3, 0},
     {1, 1, 1},
     {1, 1, 1},
     false,
     true,
     true,
     false},
};

class BodyTable : public PhysicsBodies, public ::testing::WithParamInterface<BodyCase> {};

// Gives a box the row's settings, runs it for four seconds and then applies the checks its flags
// ask for. Position is sampled on every frame, while height, speed and rotation are judged at the
// end.
TEST_P(BodyTable, MovesAsItsSettingsSay) {
    const BodyCase& c = GetParam();
    MakeGround();
    Rigidbody* rb = MakeBox("Box", c.start);
    rb->SetIsKinematic(c.kinematic);
    rb->SetConstraints(c.constraints);
    // Well above the fastest starting spin in the table, 4 about Y, so the limit does not trim it.
    rb->maxAngularVelocity = 50;
    rb->SetVelocity(c.velocity);
    rb->SetAngularVelocity(c.angularVelocity);
    Transform* t = rb->GetTransform();
    Quaternion startRot = t->Rotation();

    float maxDrift = 0;
    for (int i = 0; i < 240; ++i) {  // 4 s
        RunFrames(1);
        Vector3 p = t->Position();
        // Keeps the worst sideways offset of the whole run, because a body that strayed and came
        // back would pass a check of the final position.
        maxDrift = std::max({maxDrift, std::abs(p.x - c.start.x), std::abs(p.z - c.start.z)});
    }
    Vector3 p = t->Position();
    if (c.rests) {
        EXPECT_NEAR(p.y, 0.5f, 0.05f);
        // Height alone could be met by a box just passing through 0.5, so it must also have almost
        // stopped.
        EXPECT_LT(rb->Velocity().Magnitude(), 0.05f);
    }
    if (c.staysPut) {
        // Compared exactly: a body that must not move should keep its very coordinates, and even
        // one small step of gravity would show.
        EXPECT_EQ(p.x, c.start.x);
        EXPECT_EQ(p.y, c.start.y);
        EXPECT_EQ(p.z, c.start.z);
    }
    if (c.holdsXZ) {
        // A single 1/60 s step at the row's 6 m/s would already drift 0.1 m, a thousand times this
        // limit.
        EXPECT_LT(maxDrift, 1e-4f);
    }
    if (c.turns) {
        EXPECT_GT(Quaternion::Angle(startRot, t->Rotation()), 10.0f);
    }
}

// Test names may hold only letters, digits and underscores, so "falls and rests" becomes
// "falls_and_rests". Names must also stay distinct after this replacement.
INSTANTIATE_TEST_SUITE_P(Bodies, BodyTable, ::testing::ValuesIn(kBodyCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Every static shape type as the floor; a ball dropped on it rests on its surface.
struct GroundCase {
    const char* name;
    std::function<void()> build;  // a floor whose surface is at y = 0 under the origin
};

// A flat 20 m square at y = 0 made of two triangles. Both are wound so that the cross product of
// their edges points to +Y, the side the ball lands on; take care to keep that order when editing
// the indices.
std::shared_ptr<PhysicsMesh> FloorMesh() {
    auto m = std::make_shared<PhysicsMesh>();
    m->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

// Runs the same drop over each floor in a scene of its own, so no earlier floor can hold the ball
// up. Every builder must put its surface at y = 0 under the origin, as the expected height is the
// ball's radius, 0.25.
TEST_F(PhysicsBodies, BallRestsOnEveryGroundShape) {
    std::vector<GroundCase> cases = {
        {"box", [] { MakeGround(); }},
        {"triangle mesh",
         [] { GameObject::Create("Floor")->AddComponent<MeshCollider>()->SetMesh(FloorMesh()); }},
        {"convex mesh",
         [] {
             auto* mc = GameObject::Create("Floor")->AddComponent<MeshCollider>();
             auto m = FloorMesh();
             // The four corners lie in one plane and enclose no volume. A point below them gives
             // the hull depth while its top stays at y = 0.
             m->vertices.push_back({0, -1, 0});
             mc->convex = true;
             mc->SetMesh(m);
         }},
        {"terrain",
         [] {
             GameObject* g = GameObject::Create("Terrain");
             // The terrain extends from its corner, so shifting it by half of its 20 m size puts
             // the origin at its middle.
             g->GetTransform()->SetPosition({-10, -1, -10});
             auto* tc = g->AddComponent<TerrainCollider>();
             // Three samples along each side make the 9 heights assigned below.
             tc->width = tc->length = 3;
             tc->heights.assign(9, 0.5f);
             tc->size = {20, 2, 20};  // 0.5 * 2 - 1 = surface at 0
         }},
        {"capsule lying along X",
         [] {
             GameObject* g = GameObject::Create("Log");
             // With a radius of 1, a centre at -1 puts the top line of the capsule at y = 0.
             g->GetTransform()->SetPosition({0, -1, 0});
             auto* cc = g->AddComponent<CapsuleCollider>();
             cc->radius = 1;
             cc->height = 20;
             cc->direction = 0;
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene(c.name);
        c.build();
        Rigidbody* ball = MakeBall("Ball", {0, 2, 0}, 0.25f);
        RunSeconds(3);
        EXPECT_NEAR(ball->GetTransform()->Position().y, 0.25f, 0.05f);
    }
}

TEST_F(PhysicsBodies, ChildCollidersFormOneCompoundAroundTheCentreOfMass) {
    MakeGround();
    // A dumbbell: two child spheres 2 m apart; the root has no collider of its own.
    GameObject* root = GameObject::Create("Dumbbell");
    root->GetTransform()->SetPosition({0, 3, 0});
    // Equal spheres at x = -1 and x = 1 balance, so the centre of mass must come out at x = 0 and
    // the dumbbell must land level.
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = GameObject::Create(x < 0 ? "Left" : "Right");
        end->GetTransform()->SetParent(root->GetTransform(), false);
        end->GetTransform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->radius = 0.5f;
    }
    auto* rb = root->AddComponent<Rigidbody>();
    RunSeconds(3);
    EXPECT_NEAR(rb->WorldCenterOfMass().x, 0.0f, 1e-3f);
    EXPECT_NEAR(root->GetTransform()->Position().y, 0.5f, 0.05f);  // both ends on the ground, level
    EXPECT_NEAR(root->GetTransform()->Find("Right")->Position().y, 0.5f, 0.05f);
    // The two child spheres belong to the root's single body; a count of 2 or more would mean they
    // were simulated apart.
    EXPECT_EQ(App().Get<PhysicsWorld>().Stats().dynamicBodies, 1);
}

// Follows one body through a chain of steps, each starting from the speed and place left by the
// one before, so their order matters. Gravity is off, which keeps y at 10 and leaves z as the
// forces set it.
TEST_F(PhysicsBodies, ForcesAndTeleports) {
    Rigidbody* rb = MakeBox("Box", {0, 10, 0});
    rb->SetUseGravity(false);
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    // Read before any frame has run: the change of velocity shows at once.
    EXPECT_NEAR(rb->Velocity().z, 2.0f, 1e-5f);
    rb->AddForce({0, 0, 3}, ForceMode::Impulse);  // 1 kg: +3 m/s
    EXPECT_NEAR(rb->Velocity().z, 5.0f, 1e-5f);
    RunSeconds(1);
    EXPECT_NEAR(rb->GetTransform()->Position().z, 5.0f, 0.1f);
    EXPECT_NEAR(rb->GetTransform()->Position().y, 10.0f, 1e-4f);

    // Moving the Transform in code teleports the body and keeps its speed.
    rb->GetTransform()->SetPosition({0, 10, -20});
    RunSeconds(1);
    // Speed is still 5 m/s, so one second takes it from -20 to -15. A teleport that reset the
    // speed would leave it at -20.
    EXPECT_NEAR(rb->GetTransform()->Position().z, -15.0f, 0.1f);

    // Off-centre impulse spins it; the point velocity sees the spin.
    rb->SetVelocity({});
    // The lever {0.5, 0, 0} crossed with the impulse {0, 0, 1} gives {0, -0.5, 0}, a spin about
    // -Y. That spin carries the +X edge towards +Z, so the edge moves faster than the centre.
    rb->AddForceAtPosition({0, 0, 1}, rb->WorldCenterOfMass() + Vector3{0.5f, 0, 0}, ForceMode::Impulse);
    EXPECT_GT(rb->AngularVelocity().Magnitude(), 0.1f);
    Vector3 edge = rb->WorldCenterOfMass() + Vector3{0.5f, 0, 0};
    EXPECT_GT(rb->GetPointVelocity(edge).z, rb->Velocity().z);
}

TEST_F(PhysicsBodies, KinematicMovePositionPushesDynamicBodies) {
    MakeGround();
    Rigidbody* pusher = MakeBox("Pusher", {-3, 0.5f, 0});
    pusher->SetIsKinematic(true);
    Rigidbody* box = MakeBox("Box", {0, 0.5f, 0});
    for (int i = 0; i < 120; ++i) {
        // The target is built from the current position, so each frame must run before the next
        // call or the steps would not add up. 120 steps of 0.05 m make 6 m, from -3 to about 3.
        pusher->MovePosition(pusher->GetTransform()->Position() + Vector3{0.05f, 0, 0});
        RunFrames(1);
    }
    EXPECT_GT(pusher->GetTransform()->Position().x, 1.5f);
    // Two boxes 1 m wide that touch have centres 1 m apart; 0.9 leaves room for slight overlap.
    EXPECT_GT(box->GetTransform()->Position().x, pusher->GetTransform()->Position().x + 0.9f);
}

TEST_F(PhysicsBodies, SleepsAndWakes) {
    MakeGround();
    // Starts exactly at its resting height, so there is no fall to settle before it can sleep.
    Rigidbody* rb = MakeBox("Box", {0, 0.5f, 0});
    RunSeconds(4);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 300, 0});
    // Checked before any frame runs, so the force itself must wake the body. At 300 N against a
    // weight of about 10 N, it also lifts the box clear within the three frames below.
    EXPECT_FALSE(rb->IsSleeping());
    RunFrames(3);
    EXPECT_GT(rb->GetTransform()->Position().y, 0.5f);
}

// Takes one body through having a child collider move, leave it and finally losing its Rigidbody,
// using rays to see what the physics world holds. A frame runs after each change and before its
// ray, so the change has had a chance to reach that world.
TEST_F(PhysicsBodies, CompoundFollowsItsChildCollidersWhenTheyMoveOrLeave) {
    GameObject* car = GameObject::Create("Car");
    auto* body = car->AddComponent<Rigidbody>();
    body->useGravity = false;
    GameObject* bumper = GameObject::Create("Bumper");
    bumper->GetTransform()->SetParent(car->GetTransform(), false);
    bumper->AddComponent<BoxCollider>();
    GameObject* roof = GameObject::Create("Roof");
    roof->GetTransform()->SetParent(car->GetTransform(), false);
    roof->GetTransform()->SetLocalPosition({0, 2, 0});
    roof->AddComponent<BoxCollider>();
    RunFrames(2);
    RaycastHit hit;
    // The ray runs along +Z at y = 0, so it meets the bumper and passes below the roof at y = 2.
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), bumper);

    // A child moved in code reshapes the body.
    bumper->GetTransform()->SetLocalPosition({0, 0, 3});
    RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    // The unit box is now centred at z = 3, so its near face is at 2.5.
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, body);

    // A child taken off the car becomes static geometry of its own.
    bumper->GetTransform()->SetParent(nullptr, true);
    RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(bumper->GetComponent<Collider>()->AttachedRigidbody(), nullptr);

    // The body losing its Rigidbody leaves its remaining collider static too.
    Object::DestroyImmediate(body);
    RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({0, 2, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), roof);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsBodies, BodyOnAChildOfABodyMovesOnlyByItsOwnPhysics) {
    // The child body is made first, so it is written before its parent after every step:
    // the parent's write must not drag it along a second time.
    GameObject* parent = GameObject::Create("Car");
    parent->GetTransform()->SetPosition({0, 10, 0});
    GameObject* child = GameObject::Create("Door");
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    child->GetTransform()->SetLocalPosition({-2, 0, 0});
    child->AddComponent<BoxCollider>();
    auto* childBody = child->AddComponent<Rigidbody>();
    childBody->useGravity = false;
    parent->AddComponent<BoxCollider>();
    auto* parentBody = parent->AddComponent<Rigidbody>();
    parentBody->useGravity = false;
    RunFrames(1);
    parentBody->SetVelocity({5, 0, 0});
    RunSeconds(1);
    EXPECT_NEAR(parent->GetTransform()->Position().x, 5.0f, 0.1f);
    // The child began at world x = -2. Dragged along with its parent it would end near 3; the
    // parent also moves away from it, so contact can't be what holds it.
    EXPECT_NEAR(child->GetTransform()->Position().x, -2.0f, 1e-3f);
}

// Same inputs, same world, twice: the final state hashes alike bit for bit.
void BuildPile() {
    MakeGround();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        // Spreads the bodies over four columns and two rows: i = 6 gives x = 1.2 and z = 0.7. Each
        // body starts 0.6 m higher than the last, so they land one after another and pile up.
        float x = static_cast<float>(i % 4) * 0.6f, z = static_cast<float>(i / 4 % 2) * 0.7f;
        Rigidbody* rb = i % 3 ? MakeBox("B" + std::to_string(i), {x, 1.0f + i * 0.6f, z}, {0.5f, 0.5f, 0.5f})
                              : MakeBall("S" + std::to_string(i), {x, 1.0f + i * 0.6f, z}, 0.3f);
        rb->SetAngularVelocity({0.1f * i, 0, 0});
        bodies.push_back(rb);
    }
    // Index 1 is a box, as only multiples of 3 are balls. Its hinge sits on the +X face, half of
    // the 0.5 m width from the centre, and turns about the vertical.
    auto* door = bodies[1]->GetGameObject()->AddComponent<HingeJoint>();
    door->anchor = {0.25f, 0, 0};
    door->axis = {0, 1, 0};
}

// Mixes the raw bits of each position and rotation, so the smallest difference changes the input,
// even 0.0 against -0.0. The result also depends on the order of the bodies.
uint64_t Hash(const std::vector<Rigidbody*>& bodies) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (Rigidbody* rb : bodies) {
        Vector3 p = rb->GetTransform()->Position();
        Quaternion q = rb->GetTransform()->Rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return h;
}

TEST_F(PhysicsBodies, SameInputsGiveTheSameFinalState) {
    uint64_t hashes[2];
    for (uint64_t& h : hashes) {
        // Both runs begin from a restarted app, so nothing left by the first can affect the
        // second.
        Restart();
        NewScene("Pile");
        BuildPile();
        RunSeconds(4);
        h = Hash(GameObject::FindObjectsOfType<Rigidbody>());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    // Reads the second run's world, which is still alive. Without contacts, equal hashes would say
    // little about the solver.
    EXPECT_GT(App().Get<PhysicsWorld>().Stats().touchingPairs, 10);  // the pile really collided
}

}  // namespace

TEST_F(PhysicsBodies, NonFiniteBodiesLeaveTheWorldWithOneWarningAndComeBackWhenFixed) {
    struct Case {
        const char* name;
        // One makes the body non-finite, the other puts it right; both work on the same live body.
        std::function<void(Rigidbody*)> spoil, mend;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"centre of mass past the float range",
         [&](Rigidbody* rb) {
             // The infinite value counts once automatic calculation is off. Mending switches that
             // back on and leaves the stored value as it is.
             rb->useAutoCenterOfMass = false;
             rb->centerOfMass = {0, inf, 0};
         },
         [](Rigidbody* rb) { rb->useAutoCenterOfMass = true; }},
        {"moved to NaN in code",
         [](Rigidbody* rb) {
             rb->GetTransform()->SetPosition({std::nanf(""), 3, 0});
         },
         [](Rigidbody* rb) {
             rb->GetTransform()->SetPosition({0, 3, 0});
         }},
        {"an infinite velocity",
         [&](Rigidbody* rb) {
             rb->SetVelocity({0, inf, 0});
         },
         [](Rigidbody* rb) {
             rb->SetVelocity({});
             rb->GetTransform()->SetPosition({0, 3, 0});
         }},
    };
    for (const Case& c : cases) {
        NewScene();
        MakeGround();
        Rigidbody* rb = MakeBox("Box", {0, 3, 0});
        RunFrames(2);
        // Capture begins after two ordinary frames and just before the damage, and is renewed for
        // each case, so the count covers this case alone.
        Log::Capture log;
        c.spoil(rb);
        RunSeconds(0.5f);
        // Cast at x = 5 and z = 5, clear of the box but over the 40 m ground, so a hit means the
        // rest of the world still works.
        EXPECT_TRUE(Physics::Raycast({5, 10, 5}, {0, -1, 0}, 20.0f)) << c.name;  // queries still answer
        // Half a second covers many frames, so exactly one warning means it is not repeated on
        // each of them.
        EXPECT_EQ(log.Count("not finite", LogLevel::Warning), 1u) << c.name;
        c.mend(rb);
        RunSeconds(2.0f);
        EXPECT_NEAR(rb->GetTransform()->Position().y, 0.5f, 0.05f) << c.name;  // falls and rests again
    }
}
