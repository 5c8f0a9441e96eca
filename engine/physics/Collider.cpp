/*
 * Connects collider components to the physics world and answers geometric questions about them.
 * Enabling adds the collider to the current world; its entry_ then leads back to the owning world
 * for removal, refresh and bounds. Queries that need the world's shape sync it first, while
 * sphere, box and terrain queries work from the transform and fields.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine {

Collider::~Collider() {
    // Covers a collider destroyed while it still has an entry, so the world keeps no pointer to
    // it.
    if (auto* e = static_cast<ColliderEntry*>(entry_)) e->owner->RemoveCollider(this);
}

void Collider::OnEnable() {
    if (auto* w = CurrentWorld(true)) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (auto* e = static_cast<ColliderEntry*>(entry_)) e->owner->RemoveCollider(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    auto* e = static_cast<ColliderEntry*>(entry_);
    // Prefers the body the world has linked; otherwise the search climbs from this object through
    // its parents and takes the nearest Rigidbody.
    if (e && e->body && e->body->rb) return e->body->rb;
    for (GameObject* g = GetGameObject(); g; g = g->ParentObject())
        if (auto* rb = g->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::Refresh() {
    auto* e = static_cast<ColliderEntry*>(entry_);
    if (!e) return;
    // Both flags must be set before Sync(), which is what acts on them.
    e->shapeDirty = true;
    e->owner->structureDirty = true;
    e->owner->Sync();
}

Bounds Collider::GetBounds() const {
    auto* e = static_cast<ColliderEntry*>(entry_);
    if (e) e->owner->Sync();
    // Read again because Sync() may have changed the entry.
    e = static_cast<ColliderEntry*>(entry_);
    if (!e || !e->shape) return Bounds{GetTransform()->Position(), {}};
    btVector3 mn, mx;
    e->shape->getAabb(e->WorldShapePose(), mn, mx);
    return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    Transform* t = GetTransform();
    if (auto* s = dynamic_cast<const SphereCollider*>(this)) {
        Vector3 sc = t->LossyScale();
        // A sphere stays round under uneven scale by using the largest axis: radius 0.5 with scale
        // (1, -3, 2) gives 1.5.
        float r = s->radius * std::max({std::abs(sc.x), std::abs(sc.y), std::abs(sc.z)});
        Vector3 c = t->TransformPoint(center);
        Vector3 d = position - c;
        float m = d.Magnitude();
        // The inside test also catches m = 0, so the division is never by zero.
        return m <= r ? position : c + d * (r / m);
    }
    if (auto* b = dynamic_cast<const BoxCollider*>(this)) {
        Vector3 local = t->InverseTransformPoint(position) - center;
        Vector3 half = b->size * 0.5f;
        // std::clamp needs low <= high, so abs keeps a negative size valid.
        for (int i = 0; i < 3; ++i) local[i] = std::clamp(local[i], -std::abs(half[i]), std::abs(half[i]));
        return t->TransformPoint(local + center);
    }
    Bounds bb = GetBounds();
    return Vector3::Min(Vector3::Max(position, bb.Min()), bb.Max());
}

float TerrainCollider::SampleHeight(Vector3 worldPosition) const {
    // Interpolation needs at least one full cell and a height for each grid point.
    if (width < 2 || length < 2 || heights.size() != static_cast<size_t>(width) * static_cast<size_t>(length))
        return GetTransform()->Position().y;
    Vector3 local = GetTransform()->InverseTransformPoint(worldPosition) - center;
    float fx =
        std::clamp(local.x / size.x * static_cast<float>(width - 1), 0.0f, static_cast<float>(width - 1));
    float fz =
        std::clamp(local.z / size.z * static_cast<float>(length - 1), 0.0f, static_cast<float>(length - 1));
    // Capping at width - 2 keeps i + 1 in range on the far edge: with width 5, fx = 4 gives i = 3
    // and u = 1.
    int i = std::min(static_cast<int>(fx), width - 2), j = std::min(static_cast<int>(fz), length - 2);
    float u = fx - static_cast<float>(i), v = fz - static_cast<float>(j);
    // Rows along x are contiguous, and z selects the row.
    auto h = [&](int x, int z) { return heights[static_cast<size_t>(z * width + x)]; };
    float y =
        (h(i, j) * (1 - u) + h(i + 1, j) * u) * (1 - v) + (h(i, j + 1) * (1 - u) + h(i + 1, j + 1) * u) * v;
    return GetTransform()->TransformPoint(Vector3{local.x, y * size.y, local.z} + center).y;
}

}  // namespace engine
