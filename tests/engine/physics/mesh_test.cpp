// Mesh files for mesh colliders: both formats, and bad input refused with a reason.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/serial/Resources.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

// Runs short JSON and OBJ texts through the mesh parsers, checking counts for good input and a
// null mesh with a reason for bad input. A second test loads a mesh asset through Resources, then
// spawns a template and lets a ball roll on it to show that the shape works in the simulation.
struct MeshCase {
    const char* name;
    bool obj;
    const char* text;
    int vertices;  // -1: refused
    // Not compared for refused rows, where vertices is -1.
    int triangles;
};

// In the OBJ faces only the number before the first slash picks a vertex, so 3//3 and 4 mix
// freely. Negative indices count back from the latest vertex: with three read, -3 -2 -1 means 1 2
// 3.
const MeshCase kMeshCases[] = {
    {"json triangle", false, R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0,1,2]})", 3, 1},
    {"json hull without indices", false, R"({"vertices": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]]})", 4, 0},
    {"json index out of range", false, R"({"vertices": [[0,0,0]], "indices": [0,1,2]})", -1, 0},
    {"json index count not a multiple of three", false,
     R"({"vertices": [[0,0,0],[1,0,0]], "indices": [0,1]})", -1, 0},
    {"json vertex of two numbers", false, R"({"vertices": [[0,0]]})", -1, 0},
    {"json negative index", false, R"({"vertices": [[0,0,0]], "indices": [-1,0,0]})", -1, 0},
    {"json garbage", false, "{\"vertices\": [", -1, 0},
    {"obj quad fans into two triangles", true,
     "# quad\nv 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nf 1/1/1 2/2/2 3//3 4\n", 4, 2},
    {"obj negative indices", true, "v 0 0 0\nv 1 0 0\nv 0 0 1\nf -3 -2 -1\n", 3, 1},
    {"obj index out of range", true, "v 0 0 0\nf 1 2 3\n", -1, 0},
    {"obj bad vertex", true, "v 0 zero 0\n", -1, 0},
};

TEST(PhysicsMeshFiles, ParseOrRefuse) {
    for (const MeshCase& c : kMeshCases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so an earlier refusal's reason cannot satisfy a later check.
        std::string error;
        auto mesh = c.obj ? PhysicsMesh::FromObj(c.text, &error) : PhysicsMesh::FromJson(c.text, &error);
        if (c.vertices < 0) {
            EXPECT_EQ(mesh, nullptr);
            EXPECT_FALSE(error.empty());
            continue;
        }
        // Ends the whole test on a null mesh, since the lines below dereference it.
        ASSERT_NE(mesh, nullptr) << error;
        EXPECT_EQ(static_cast<int>(mesh->vertices.size()), c.vertices);
        EXPECT_EQ(mesh->TriangleCount(), c.triangles);
        // Holds for the hull too, which has four vertices and no triangles.
        EXPECT_TRUE(mesh->Valid());
    }
}

}  // namespace

namespace {

class PhysicsMeshAssets : public testsupport::AppFixture {};

TEST_F(PhysicsMeshAssets, RampTemplateLoadsItsMeshAndBallsRollDownIt) {
    auto mesh = Resources::Load<PhysicsMesh>("Tests/Physics/Ramp");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), 6u);
    // A closed triangular prism: two end triangles plus three sides of two each.
    EXPECT_EQ(mesh->TriangleCount(), 8);
    {
        Log::Capture quiet;
        EXPECT_EQ(Resources::Load<PhysicsMesh>("Tests/Physics/NoSuchMesh"), nullptr);
    }

    // The same path serves the mesh and the template; the requested type tells them apart.
    ASSERT_NE(Spawn("Tests/Physics/Ramp"), nullptr);
    physics_test::MakeGround();
    Rigidbody* ball = physics_test::MakeBall("Ball", {3, 3, 0}, 0.25f);
    RunSeconds(0.5f);
    EXPECT_GT(ball->GetTransform()->Position().y, 1.0f);  // caught by the slope, not the floor
    RunSeconds(3);
    // The test gives the ball no push from x = 3, so the slope has to carry it past zero.
    EXPECT_LT(ball->GetTransform()->Position().x, 0.0f);  // and rolled down it
}

}  // namespace
