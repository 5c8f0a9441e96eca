// Bullet shapes for the collider types, at the collider's world scale.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine {

namespace {

Vector3 Abs(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// Scales the points themselves, so the hull needs no local scaling. The bounds are computed once
// at the end instead of after each point. Triangle indices are not used, which is why a mesh with
// bad indices can still become a hull.
std::unique_ptr<btCollisionShape> HullOf(const PhysicsMesh& mesh, Vector3 scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& v : mesh.vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}

}  // namespace

// Builds the Bullet shape for one collider, with `forBody` set when it will be part of a moving
// body's compound. On failure `e.shape` stays null, which callers must check. A previous shape
// that a compound may still refer to has to be moved out beforehand, because the reset destroys
// it.
void PhysicsWorldImpl::BuildShape(ColliderEntry& e, bool forBody) {
    e.shape.reset();
    e.meshArrays.reset();
    e.concave = false;
    Collider* c = e.c;
    Vector3 scale = Abs(c->GetTransform()->LossyScale());
    Vector3 signedScale = c->GetTransform()->LossyScale();
    // Sizes use the absolute scale, positions the signed one, so a mirrored object mirrors its
    // offset: centre x = 1 at scale -2 lies at -2.
    e.shapeOffset = Vector3::Scale(c->center, signedScale);
    const std::string& name = c->GetGameObject()->Name();

    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        // Bullet wants half extents: size 2 at scale 3 gives 3. The lower limit keeps flat boxes
        // from having no thickness.
        Vector3 half = Vector3::Scale(Abs(box->size), scale) * 0.5f;
        half = Vector3::Max(half, Vector3{1e-3f, 1e-3f, 1e-3f});
        e.shape = std::make_unique<btBoxShape>(ToBt(half));
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
        // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        float s = std::max({scale.x, scale.y, scale.z});
        e.shape = std::make_unique<btSphereShape>(std::max(std::abs(sphere->radius) * s, 1e-3f));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        int dir = std::clamp(cap->direction, 0, 2);
        float along = scale[dir];
        // The two axes across the capsule, found by wrapping around: for direction 1 they are 2
        // and 0.
        float across = std::max(scale[(dir + 1) % 3], scale[(dir + 2) % 3]);
        float r = std::max(std::abs(cap->radius) * across, 1e-3f);
        // Bullet's capsule height leaves out the round ends. Height 2 with radius 0.5 gives 1; a
        // height below the diameter gives 0, which is a sphere.
        float h = std::max(std::abs(cap->height) * along - 2.0f * r, 0.0f);
        if (dir == 0)
            e.shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (dir == 1)
            e.shape = std::make_unique<btCapsuleShape>(r, h);
        else
            e.shape = std::make_unique<btCapsuleShapeZ>(r, h);
    } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
        const PhysicsMesh* mesh = mc->Mesh();
        if (!mesh || mesh->vertices.empty()) {
            Log::Warning("physics", "mesh collider on \"{}\" has no mesh; it collides with nothing", name);
            return;
        }
        // Triangle meshes are kept for solid, static geometry; in other cases the convex hull
        // stands in.
        bool hull = mc->convex || forBody || c->isTrigger;
        if (!mc->convex && (forBody || c->isTrigger))
            Log::Warning("physics",
                         "mesh collider on \"{}\" must be convex to move or to be a trigger; using its hull",
                         name);
        if (!hull && !mesh->Valid()) {
            Log::Warning("physics", "mesh collider on \"{}\" has bad triangle indices; using its hull", name);
            hull = true;
        }
        if (hull || mesh->TriangleCount() == 0) {
            e.shape = HullOf(*mesh, signedScale);
        } else {
            // Bullet's vertex array stores pointers into these two buffers, not copies, so they
            // live in the entry and must not be resized while the shape exists.
            e.vertexData.clear();
            for (const Vector3& v : mesh->vertices) {
                Vector3 s = Vector3::Scale(v, signedScale);
                e.vertexData.insert(e.vertexData.end(), {s.x, s.y, s.z});
            }
            e.indexData.assign(mesh->indices.begin(), mesh->indices.end());
            e.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                mesh->TriangleCount(), e.indexData.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(mesh->vertices.size()), e.vertexData.data(),
                3 * static_cast<int>(sizeof(float)));
            e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshArrays.get(), true);
            e.concave = true;
        }
    } else if (auto* terrain = dynamic_cast<TerrainCollider*>(c)) {
        if (forBody) {
            Log::Warning("physics", "terrain on \"{}\" cannot move with a Rigidbody; ignored", name);
            return;
        }
        int w = terrain->width, l = terrain->length;
        bool ok =
            w >= 2 && l >= 2 && terrain->heights.size() == static_cast<size_t>(w) * static_cast<size_t>(l);
        if (!ok) {
            Log::Warning("physics", "terrain on \"{}\": {} heights for a {} x {} grid; using a flat grid",
                         name, terrain->heights.size(), w, l);
            // At least two samples per side, since the spacing below divides by w - 1 and l - 1.
            w = std::max(w, 2);
            l = std::max(l, 2);
        }
        Vector3 size = Vector3::Scale(terrain->size, scale);
        // The heightfield shape reads this buffer in place, so it too must stay unchanged for as
        // long as the shape is used.
        e.heightData.assign(static_cast<size_t>(w) * static_cast<size_t>(l), 0.0f);
        float lo = 0, hi = 0;
        for (size_t i = 0; i < e.heightData.size(); ++i) {
            float h = ok ? terrain->heights[i] * size.y : 0.0f;
            // A single bad sample becomes ground level and does not spoil the bounds of the whole
            // terrain.
            if (!std::isfinite(h)) h = 0.0f;
            e.heightData[i] = h;
            lo = i == 0 ? h : std::min(lo, h);
            hi = i == 0 ? h : std::max(hi, h);
        }
        // A flat terrain would have a box without height; all samples at 0 give the range 0 to
        // 0.001.
        if (hi - lo < 1e-3f) hi = lo + 1e-3f;
        auto hf = std::make_unique<btHeightfieldTerrainShape>(w, l, e.heightData.data(), lo, hi, 1, false);
        // Grid spacing: width 5 over size 8 makes four cells of 2. The vertical scale is 1 because
        // the samples were already scaled above.
        hf->setLocalScaling(
            btVector3(size.x / static_cast<float>(w - 1), 1.0f, size.z / static_cast<float>(l - 1)));
        // Bullet centres the grid on its box; the engine's grid starts at the object.
        e.shapeOffset += Vector3{size.x * 0.5f, (lo + hi) * 0.5f, size.z * 0.5f};
        e.shape = std::move(hf);
        e.concave = true;
    } else {
        Log::Warning("physics", "collider on \"{}\" is of no known shape", name);
    }
}

}  // namespace engine
