// Rays, sphere casts and overlaps: what they hit, and what they must not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsQueries : public testsupport::AppFixture {
  protected:
    // Along +Z from the origin: a trigger at z = 3, a static wall at z = 5 (front face 4.5),
    // a car body with a child collider at z = 10 on the "Vehicles" layer.
    void SetUp() override {
        AppFixture::SetUp();
        trigger = GameObject::Create("Zone");
        trigger->GetTransform()->SetPosition({0, 0, 3});
        auto* tb = trigger->AddComponent<BoxCollider>();
        tb->isTrigger = true;
        wall = GameObject::Create("Wall");
        wall->GetTransform()->SetPosition({0, 0, 5});
        wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
        car = GameObject::Create("Car");
        car->SetLayer(Layers::NameToLayer("Vehicles"));
        car->GetTransform()->SetPosition({0, 0, 10});
        body = car->AddComponent<Rigidbody>();
        body->useGravity = false;
        GameObject* shell = GameObject::Create("Shell");
        shell->SetLayer(car->Layer());
        shell->GetTransform()->SetParent(car->GetTransform(), false);
        shell->AddComponent<BoxCollider>()->size = {2, 1, 4};  // back face at z = 8
    }
    GameObject *trigger = nullptr, *wall = nullptr, *car = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(PhysicsQueries, RaycastFindsTheNearestSolidHit) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));  // direction need not be unit
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider->GetGameObject(), wall);
    EXPECT_EQ(hit.rigidbody, nullptr);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));        // nothing up there
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));        // no direction
}

TEST_F(PhysicsQueries, MasksAndTriggersChooseWhatCounts) {
    uint32_t vehicles = Layers::GetMask({"Vehicles"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, vehicles));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    EXPECT_EQ(hit.collider->GetGameObject()->Name(), "Shell");
    EXPECT_EQ(hit.rigidbody, body);  // a child collider reports its body
    EXPECT_EQ(hit.transform, car->GetTransform());

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->GetGameObject(), trigger);

    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);  // wall then car, nearest first, no trigger
    EXPECT_EQ(all[0].collider->GetGameObject(), wall);
    EXPECT_EQ(all[1].rigidbody, body);
}

TEST_F(PhysicsQueries, SphereCastAndOverlap) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);  // the sphere's front reaches the wall 0.5 m early
    EXPECT_EQ(hit.collider->GetGameObject(), wall);
    // A ray past the wall's side misses; a fat sphere along it does not.
    EXPECT_FALSE(Physics::Raycast({2.3f, 0, 0}, {0, 0, 1}, 7.0f));
    EXPECT_TRUE(Physics::SphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 7.0f));

    auto near = Physics::OverlapSphere({0, 0, 4.2f}, 1.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->GetGameObject(), wall);
    near = Physics::OverlapSphere({0, 0, 4.2f}, 1.5f, Physics::AllLayers, QueryTriggerInteraction::Collide);
    EXPECT_EQ(near.size(), 2u);
    EXPECT_FALSE(Physics::CheckSphere({0, 10, 0}, 1.0f));

    Bounds b = wall->GetComponent<Collider>()->GetBounds();
    EXPECT_NEAR(b.Min().z, 4.5f, 0.05f);
    EXPECT_NEAR(b.Max().x, 2.0f, 0.05f);
    EXPECT_NEAR(wall->GetComponent<Collider>()->ClosestPoint({0, 0, 0}).z, 4.5f, 1e-4f);
}

TEST_F(PhysicsQueries, QueriesSeeBodiesWhereTheyAreNow) {
    car->GetTransform()->SetPosition({0, 0, 20});  // moved in code, before any step
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 12.0f, 1e-3f);
    car->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 6}, {0, 0, 1}));
}

TEST_F(PhysicsQueries, TerrainGridRunsFromItsCornerOverXAndZ) {
    // Two samples across X, three along Z; it rises 4 m over its 20 m length.
    GameObject* g = GameObject::Create("Terrain");
    g->GetTransform()->SetPosition({100, 0, 100});
    auto* terrain = g->AddComponent<HeightfieldCollider>();
    terrain->width = 2;
    terrain->length = 3;
    terrain->heights = {0, 0, 0.5f, 0.5f, 1, 1};
    terrain->size = {10, 4, 20};
    struct Probe {
        float x, z, y;
    };
    for (Probe p : {Probe{105, 105, 1}, Probe{102, 115, 3}, Probe{109, 101, 0.2f}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({p.x, 50, p.z}, {0, -1, 0}, hit)) << p.x << "," << p.z;
        EXPECT_NEAR(hit.point.y, p.y, 1e-3f);
        EXPECT_NEAR(terrain->SampleHeight({p.x, 0, p.z}), p.y, 1e-4f);
    }
    EXPECT_FALSE(Physics::Raycast({99, 50, 105}, {0, -1, 0}));  // just off its X edge
}

TEST_F(PhysicsQueries, DownwardRaysLandOnTheTopOfAGroundSlabOfAnySize) {
    // Level grounds are single boxes hundreds of metres across; a wheel's ray must find the top
    // face where it is, not a few centimetres off it, wherever on the slab it is cast.
    struct Slab {
        float size;
        float top;
    };
    for (Slab s : {Slab{50, -40}, Slab{600, -60}, Slab{2000, -80}}) {
        GameObject* g = GameObject::Create("Slab");
        g->GetTransform()->SetPosition({30, s.top - 0.5f, -45});
        g->GetTransform()->SetLocalScale({s.size, 1, s.size * 0.9f});
        g->AddComponent<BoxCollider>();
        float worst = 0;
        for (float u = -0.45f; u <= 0.45f; u += 0.05f)
            for (float v = -0.4f; v <= 0.4f; v += 0.1f) {
                Vector3 from{30 + u * s.size, s.top + 0.62f, -45 + v * s.size * 0.9f};
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast(from, {0, -1, 0}, hit, 1.0f))
                    << s.size << " at " << u << "," << v;
                worst = std::max(worst, std::fabs(hit.point.y - s.top));
                EXPECT_NEAR(hit.distance, 0.62f, 1e-3f);
                EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
            }
        EXPECT_LT(worst, 1e-3f) << "slab of " << s.size << " m";
        // A ray that starts inside the slab does not see it, whether it ends inside or below.
        EXPECT_FALSE(Physics::Raycast({30, s.top - 0.2f, -45}, {0, -1, 0}, 0.1f));
        EXPECT_FALSE(Physics::Raycast({30, s.top - 0.2f, -45}, {0, -1, 0}, 5.0f));
    }
}

}  // namespace
