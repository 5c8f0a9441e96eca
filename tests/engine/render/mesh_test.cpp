/*
 * Checks the geometry of meshes from every source used here: built-in shapes, height grids, OBJ
 * text, content files and the Terrain component. ExpectWellFormed is the shared test of winding,
 * normals and index range, and FaceNormal supplies the geometric normal it compares against. The
 * later fixtures run a whole app, because loading by path, MeshFilter and Terrain need content
 * files or a scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Here tri is a position in the index array, not a triangle number, so callers step by 3. The
// result is not normalised; its length is twice the triangle's area.
Vector3 FaceNormal(const Mesh& m, size_t tri) {
    const auto& v = m.vertices;
    uint32_t a = m.indices[tri], b = m.indices[tri + 1], c = m.indices[tri + 2];
    return Vector3::Cross(v[b] - v[a], v[c] - v[a]);
}

// Every triangle is clockwise seen from the side its vertex normals point to, normals are
// unit length, and (for closed shapes) every face points away from an interior point.
void ExpectWellFormed(const Mesh& m, const Vector3* interior) {
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (const Vector3& n : m.normals) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
    // ASSERT leaves this function at the first bad index, before the loop below uses it to read
    // the vertex and normal arrays.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    int checked = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vector3 f = FaceNormal(m, t);
        // A triangle with almost no area has no reliable direction to test. Skipped ones are not
        // counted, so a mesh made of nothing else fails the final check.
        if (f.SqrMagnitude() < 1e-12f) continue;  // pole slivers
        // The sum of the three corner normals is enough because only the sign of the dot product
        // matters.
        Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        EXPECT_GT(Vector3::Dot(f, n), 0) << "triangle " << t / 3 << " winds against its normals";
        if (interior) {
            Vector3 centroid =
                (m.vertices[m.indices[t]] + m.vertices[m.indices[t + 1]] + m.vertices[m.indices[t + 2]]) /
                3.0f;
            EXPECT_GT(Vector3::Dot(f, centroid - *interior), 0) << "triangle " << t / 3 << " faces inwards";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(MeshPrimitives, BoundsAndOutwardClockwiseFaces) {
    // The extents are half sizes, so a {2, 3, 4} box expects {1, 1.5, 2}. The interior point is
    // used only for closed shapes; open ones have no inside.
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 center, extents;
        bool closed;
        Vector3 interior;
    };
    // The short capsule asks for a height of 0.4, less than its diameter of 1, so its bounds must
    // be those of the full sphere.
    const Case cases[] = {
        {"unit box", Mesh::Box(), {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true, {0, 0, 0}},
        {"sized box", Mesh::Box({2, 3, 4}), {0, 0, 0}, {1, 1.5f, 2}, true, {0, 0, 0}},
        {"sphere", Mesh::Sphere(0.5f), {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true, {0, 0, 0}},
        {"cylinder", Mesh::Cylinder(0.5f, 2), {0, 0, 0}, {0.5f, 1, 0.5f}, true, {0, 0, 0}},
        {"capsule", Mesh::Capsule(0.5f, 2), {0, 0, 0}, {0.5f, 1, 0.5f}, true, {0, 0, 0}},
        {"short capsule is a sphere",
         Mesh::Capsule(0.5f, 0.4f),
         {0, 0, 0},
         {0.5f, 0.5f, 0.5f},
         true,
         {0, 0, 0}},
        {"plane", Mesh::Plane(10, 4), {0, 0, 0}, {5, 0, 5}, false, {}},
        {"quad", Mesh::Quad(), {0, 0, 0}, {0.5f, 0.5f, 0}, false, {}},
        // The ramp's solid centroid sits a third of the way up and towards the high end.
        {"wedge", Mesh::Wedge({2, 1, 4}), {0, 0.5f, 0}, {1, 0.5f, 2}, true, {0, 0.3f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.mesh);
        const Bounds& b = c.mesh->GetBounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.center[i], c.center[i], 1e-4f);
            EXPECT_NEAR(b.extents[i], c.extents[i], 1e-4f);
        }
        ExpectWellFormed(*c.mesh, c.closed ? &c.interior : nullptr);
    }
}

TEST(MeshPrimitives, FlatShapesFaceTheirDocumentedSide) {
    auto plane = Mesh::Plane(), quad = Mesh::Quad();
    for (const Vector3& n : plane->normals) EXPECT_EQ(n, Vector3::Up());
    for (const Vector3& n : quad->normals) EXPECT_EQ(n, Vector3::Back());
    // The ramp climbs towards +z, so its slope faces up and back (towards -z).
    auto wedge = Mesh::Wedge({1, 1, 1});
    // With equal height and depth the slope normal is about (0, 0.71, -0.71), which clears both
    // 0.5 limits, while the normals of upright or level faces do not.
    bool slopeFound = false;
    for (const Vector3& n : wedge->normals)
        if (n.y > 0.5f && n.z < -0.5f) slopeFound = true;
    EXPECT_TRUE(slopeFound);
    EXPECT_TRUE(Mesh::Primitive("Cube"));
    EXPECT_TRUE(Mesh::Primitive("Wedge"));
    EXPECT_FALSE(Mesh::Primitive("Teapot"));
}

TEST(MeshTerrain, HeightGridBecomesASurfaceFacingUpAndTiltedAgainstTheSlope) {
    // Rises by 1 m per column along +x over a 4 m x 2 m patch.
    std::vector<float> h = {0, 1, 2, 0, 1, 2};
    // Three columns by two rows need 6 samples, given row by row along x. They form 2 cells of 2
    // triangles each, hence 12 indices, with columns 4 / 2 = 2 m apart.
    auto t = Mesh::Terrain(h, 3, 2, {4, 2});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->vertices.size(), 6u);
    EXPECT_EQ(t->indices.size(), 12u);
    Bounds b = t->GetBounds();
    EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(4, 2, 2));
    ExpectWellFormed(*t, nullptr);
    // A rise of 1 m over 2 m gives a normal of about (-0.45, 0.89, 0), leaning away from the
    // climb.
    for (const Vector3& n : t->normals) {
        EXPECT_GT(n.y, 0.5f);
        EXPECT_LT(n.x, -0.3f);
    }

    Log::Capture capture;
    EXPECT_FALSE(Mesh::Terrain({0, 1, 2}, 3, 2, {1, 1}));  // too few samples
    EXPECT_FALSE(Mesh::Terrain({0, 1}, 1, 2, {1, 1}));     // a line is not a surface
    EXPECT_TRUE(capture.Contains("terrain", LogLevel::Warning));
}

TEST(MeshObj, ReadsPolygonsIndicesAndGroupsIntoThisFrame) {
    // The second face uses negative indices, which count back from the latest entry. With four
    // vertices, -4, -2 and -1 mean 1, 3 and 4.
    const char* obj = R"(# a unit quad facing +z in the file, split in two material groups
o quad
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
usemtl red
f 1/1/1 2/2/1 3/3/1
usemtl blue
f -4/-4/-1 -2/-2/-1 -1/-1/-1
)";
    std::string error;
    auto m = Mesh::FromObj(obj, &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->indices.size(), 6u);
    ASSERT_EQ(m->SubMeshCount(), 2);
    EXPECT_EQ(m->GetSubMesh(1).firstIndex, 3u);
    EXPECT_EQ(m->GetSubMesh(1).indexCount, 3u);
    // x is mirrored into the left-handed frame and faces keep facing along their normals.
    EXPECT_EQ(m->GetBounds().Min(), Vector3(-1, 0, 0));
    ExpectWellFormed(*m, nullptr);
    // Mirroring x alone would reverse the winding and make this negative, so the importer also has
    // to reverse the order of the corners.
    EXPECT_GT(FaceNormal(*m, 0).z, 0);

    // A pentagon without normals is fanned and gets computed normals.
    auto pent = Mesh::FromObj("v 0 0 0\nv 1 0 0\nv 1.5 1 0\nv 0.5 2 0\nv -0.5 1 0\nf 1 2 3 4 5\n");
    ASSERT_TRUE(pent);
    // A fan over 5 corners has 5 - 2 = 3 triangles, which makes 9 indices.
    EXPECT_EQ(pent->indices.size(), 9u);
    ExpectWellFormed(*pent, nullptr);
}

TEST(MeshObj, DamagedFilesSkipBadLinesAndNeverIndexOutOfRange) {
    Log::Capture capture;
    // The good faces are 1 2 3 and 2 4 3. The others use 9, which is past the end, 0, which is
    // invalid because OBJ counts from 1, or just two corners. The unreadable vertex line must
    // still take up number 2, otherwise vertex 4 would not exist and the last face would be lost.
    auto m =
        Mesh::FromObj("v 0 0 0\nv 1 0 zz\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 1 9 3\nf 0 1 2\nf 1 2\nf 2 4 3\n");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->indices.size(), 6u);  // the two good faces
    for (uint32_t i : m->indices) EXPECT_LT(i, m->vertices.size());
    EXPECT_TRUE(capture.Contains("unreadable", LogLevel::Warning));

    std::string error;
    EXPECT_FALSE(Mesh::FromObj("", &error));
    // The only face has two corners and is dropped, which leaves a file with a vertex but nothing
    // to draw.
    EXPECT_FALSE(Mesh::FromObj("v 0 0 0\nf 1 1\n", &error));
    EXPECT_EQ(error, "no faces");
}

}  // namespace

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/serial/Resources.h"
#include "tests/support/AppFixture.h"

namespace {

class MeshFiles : public testsupport::AppFixture {
  protected:
    // The model files are written during configuration, so they are in place before a test asks
    // for them.
    void Configure(AppConfig& c) override {
        c.contentDir = content_.Str();
        std::filesystem::create_directories(content_.Path() / "Models");
        std::ofstream(content_.Path() / "Models" / "tri.obj") << "v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n";
        std::ofstream(content_.Path() / "Models" / "junk.obj") << "this is not a model\n";
    }
    testsupport::TempDir content_;
};

TEST_F(MeshFiles, ModelsLoadByPathPrimitivesByNameAndFiltersPreferTheAsset) {
    auto tri = Resources::Load<Mesh>("Models/tri");
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->indices.size(), 3u);
    // The second load must return the same object, not an equal mesh read again from disk.
    EXPECT_EQ(Resources::Load<Mesh>("Models/tri"), tri);
    EXPECT_TRUE(Resources::Load<Mesh>("Primitives/Cylinder"));
    {
        Log::Capture quiet;
        EXPECT_FALSE(Resources::Load<Mesh>("Models/junk"));
        EXPECT_FALSE(Resources::Load<Mesh>("Models/absent"));
    }

    NewScene();
    auto* f = GameObject::Create("ramp")->AddComponent<MeshFilter>();
    f->primitive = "Wedge";
    auto wedge = f->GetMesh();
    ASSERT_TRUE(wedge);
    EXPECT_EQ(f->GetMesh(), wedge);  // built once, kept
    // Sources are tried in a fixed order: an asset wins over the primitive name, and a mesh given
    // through SetMesh wins over both. The primitive is still set here, so each step proves
    // precedence.
    f->mesh = Asset<Mesh>("Models/tri");
    EXPECT_EQ(f->GetMesh(), tri);
    auto own = Mesh::Quad();
    f->SetMesh(own);
    EXPECT_EQ(f->GetMesh(), own);
}

}  // namespace

#include "engine/render/Terrain.h"

namespace {

class TerrainComponent : public testsupport::AppFixture {};

TEST_F(TerrainComponent, BuildsItsMeshOnWakeAndSamplesHeightsBetweenPoints) {
    NewScene();
    auto* go = GameObject::Create("ground");
    go->GetTransform()->SetPosition({10, 2, 0});
    // The object is inactive while its fields are filled in, so waking and building the mesh wait
    // for SetActive(true). On an active object the build could run before the heights are set.
    go->SetActive(false);
    auto* t = go->AddComponent<Terrain>();
    t->columns = 3;
    t->rows = 2;
    t->size = {20, 10};
    t->heightScale = 2;
    // Two rows of three, starting at z = 0. The last sample, 4, is scaled by 2 and gives the
    // height of 8 at the far corner.
    t->heights = {0, 1, 2, 0, 1, 4};
    go->SetActive(true);
    auto* f = go->GetComponent<MeshFilter>();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->GetMesh());
    EXPECT_EQ(f->GetMesh()->GetBounds().Max(), Vector3(20, 8, 10));

    struct Case {
        float x, z, h;
    };
    // At (15, 5) the point is in the middle of a cell whose scaled corners are 2, 4, 2 and 8,
    // averaging 4. The last two cases lie outside the patch and take the height of the nearest
    // edge.
    const Case cases[] = {
        {0, 0, 0}, {10, 0, 2}, {20, 10, 8}, {5, 0, 1}, {15, 5, 4}, {-50, -50, 0}, {99, 0, 4},
    };
    for (const Case& c : cases) EXPECT_NEAR(t->SampleHeight(c.x, c.z), c.h, 1e-4f) << c.x << ", " << c.z;
    // World x = 20 is local x = 10, where the ground is 2 high, and the object's own y of 2 is
    // added.
    EXPECT_NEAR(t->SampleWorldHeight({20, 0, 0}), 4, 1e-4f);

    // An unusable edit keeps the old mesh and reads flat instead of out of range.
    auto before = f->GetMesh();
    // Four heights no longer fill the 3 by 2 grid, so both Rebuild and SampleHeight have to notice
    // the mismatch.
    t->heights.resize(4);
    Log::Capture quiet;
    EXPECT_FALSE(t->Rebuild());
    EXPECT_EQ(f->GetMesh(), before);
    EXPECT_FLOAT_EQ(t->SampleHeight(5, 5), 0);
    EXPECT_TRUE(quiet.Contains("cannot be built", LogLevel::Warning));
}

}  // namespace
