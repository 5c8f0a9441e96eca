// Scene queries and world-wide settings of the current App's physics world.
#include "engine/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// The pointer is used unchecked, so every query and setting here relies on CurrentWorld(true)
// giving a world.
PhysicsWorldImpl& World() {
    PhysicsWorldImpl* w = CurrentWorld(true);
    return *w;
}

bool HitTriggers(const PhysicsWorldImpl& w, QueryTriggerInteraction q) {
    // UseGlobal defers to the world's setting; among the other values, Collide alone lets triggers
    // in.
    if (q == QueryTriggerInteraction::UseGlobal) return w.queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}

/// Whether a query may look at this object at all (by layers, triggers and liveness).
bool Wanted(const btCollisionObject* o, uint32_t mask, bool triggers) {
    auto* p = static_cast<Proxy*>(o->getUserPointer());
    // Objects with no proxy, such as the temporary probe of OverlapSphere, are never reported.
    if (!p || p->dead) return false;
    if (p->kind == Proxy::Kind::Trigger && !triggers) return false;
    // One shared bit is enough here, because a body can carry colliders on several layers.
    // HitCollider later checks the layer of the collider that was really hit.
    return (p->layerBits & mask) != 0;
}

/// The collider a hit on child `index` of `o` names, if its own layer passes.
ColliderEntry* HitCollider(PhysicsWorldImpl& w, const btCollisionObject* o, int index, uint32_t mask) {
    auto* p = static_cast<Proxy*>(o->getUserPointer());
    ColliderEntry* e = w.ColliderAt(p, index);
    // The layer number becomes a single bit: layer 3 is 1 << 3 = 8, so the mask must contain 8.
    if (!e || !e->c || !((1u << e->layer) & mask)) return nullptr;
    return e;
}

RaycastHit MakeHit(ColliderEntry* e, Vector3 point, Vector3 normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.collider = e->c;
    h.rigidbody = e->kind == Proxy::Kind::Trigger ? (e->body ? e->body->rb : nullptr)
                                                  : (e->body ? e->body->rb : nullptr);
    // A collider on a body reports the body's transform, which may belong to an ancestor of the
    // collider's object.
    h.transform = h.rigidbody ? h.rigidbody->GetTransform() : e->c->GetTransform();
    return h;
}

/// Where a ray from `from` to `to` enters a box object, exactly: the fraction along the ray and
/// the world normal of the face it enters by. A ray that starts inside the box does not hit it
/// (as Bullet's own casts and every other query here behave).
bool RayEntersBox(const btCollisionObject* o, const btBoxShape* box, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btTransform& pose = o->getWorldTransform();
    btVector3 half = box->getHalfExtentsWithMargin();
    // The ray is moved into the box's own frame, where the faces are axis-aligned. The basis is a
    // pure rotation, so its transpose is its inverse.
    btVector3 origin = pose.invXform(from);
    btVector3 dir = pose.getBasis().transpose() * (to - from);
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces cannot cross them: it misses if it starts outside
        // them, and otherwise the axis sets no limit. This also avoids dividing by zero.
        if (btFabs(dir[i]) < btScalar(1e-12)) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return false;
            continue;
        }
        // Fractions at which the ray crosses the two faces. With half size 1, origin -5 and
        // direction 10 they are 0.4 and 0.6.
        btScalar a = (-half[i] - origin[i]) / dir[i], b = (half[i] - origin[i]) / dir[i];
        if (a > b) std::swap(a, b);
        // The ray is inside the box once it has passed the last of its entry faces, so the largest
        // entry wins and its axis gives the normal.
        if (a > enter) enter = a, axis = i;
        leave = std::min(leave, b);
    }
    // Rejects a ray with no direction, one that starts inside or beyond the box, one that leaves a
    // pair of faces before entering another, and one that ends short of the box.
    if (axis < 0 || enter < 0 || enter > leave || enter > 1) return false;
    fraction = enter;
    btVector3 local(0, 0, 0);
    // The normal faces against the ray: travelling towards +x, it enters through the -x face.
    local[axis] = dir[axis] > 0 ? -1 : 1;
    normal = pose.getBasis() * local;
    return true;
}

// Gathers ray hits in one of two modes: with `all` set each accepted hit is kept, otherwise `hits`
// holds the nearest one so far. `from` and `to` must be the same points that are passed to
// rayTest, since positions and distances are computed from them.
struct RayCollector : btCollisionWorld::RayResultCallback {
    PhysicsWorldImpl& w;
    uint32_t mask;
    bool triggers;
    bool all;
    btVector3 from, to;
    std::vector<RaycastHit> hits;
    RayCollector(PhysicsWorldImpl& world, uint32_t m, bool t, bool a, btVector3 f, btVector3 e)
        : w(world), mask(m), triggers(t), all(a), from(f), to(e) {
        // Bullet's default ray cast at convex shapes is a sub-simplex sweep whose error grows
        // with the shape: a wheel's ray on a level's ground slab lands centimetres off at
        // 250 m and misses at 600 m. The GJK cast is exact on small shapes (it can miss on
        // huge ones, which is why boxes take the exact test in needsCollision).
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!Wanted(o, mask, triggers)) return false;
        // A box on its own (the level's ground, walls, ramps) is hit here exactly, so Bullet
        // is told to skip it; boxes inside compound bodies go through Bullet's cast.
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        btScalar fraction;
        btVector3 normal;
        if (RayEntersBox(o, static_cast<const btBoxShape*>(shape), from, to, fraction, normal) &&
            (all || fraction <= m_closestHitFraction)) {
            btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
            // Bullet declares this method const, but recording the hit changes the collector,
            // hence the cast. The normal is already in world space, so true is passed.
            const_cast<RayCollector*>(this)->addSingleResult(r, true);
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound body Bullet puts the child index in this field, which is how the hit is
        // traced to one collider.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        auto* p = static_cast<Proxy*>(r.m_collisionObject->getUserPointer());
        // Outside compound bodies the number can be a triangle of a mesh, not a child, so it is
        // reset to 0.
        if (p->kind != Proxy::Kind::Body) index = 0;
        ColliderEntry* e = HitCollider(w, r.m_collisionObject, index, mask);
        // A collider on an unwanted layer leaves the closest fraction as it was, so it does not
        // hide what lies behind it.
        if (!e) return m_closestHitFraction;
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btVector3 point = from.lerp(to, r.m_hitFraction);
        // The fraction runs along the whole ray: 0.25 of a 20 m ray is 5 m.
        float dist = (to - from).length() * r.m_hitFraction;
        RaycastHit h = MakeHit(e, FromBt(point), FromBt(n.normalized()), dist);
        if (all) {
            hits.push_back(h);
            // The limit is not shortened, so the cast goes on and also reports hits farther away.
            return m_closestHitFraction;
        }
        // Shortening the limit lets Bullet skip farther objects, and needsCollision compares exact
        // box hits with the same value. A later, nearer hit replaces the stored one.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.assign(1, h);
        return r.m_hitFraction;
    }
};

// Keeps the nearest hit of a swept shape. `length` must be the full sweep distance, because Bullet
// reports hits as a fraction of it.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    PhysicsWorldImpl& w;
    uint32_t mask;
    bool triggers;
    float length;
    bool found = false;
    RaycastHit hit;
    SweepCollector(PhysicsWorldImpl& world, uint32_t m, bool t, float len)
        : w(world), mask(m), triggers(t), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // A hit farther than the one already kept is dropped before its collider is looked up.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        auto* p = static_cast<Proxy*>(r.m_hitCollisionObject->getUserPointer());
        if (p->kind != Proxy::Kind::Body) index = 0;
        ColliderEntry* e = HitCollider(w, r.m_hitCollisionObject, index, mask);
        if (!e) return m_closestHitFraction;
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        // The distance is how far the shape's centre travels, not how far away the contact is: a
        // sphere of radius 0.5 heading straight for a wall 5 m away reports 4.5.
        hit = MakeHit(e, FromBt(r.m_hitPointLocal), FromBt(n.normalized()), length * r.m_hitFraction);
        found = true;
        return r.m_hitFraction;
    }
};

// Collects each collider that touches the probe, once, without contact details.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    PhysicsWorldImpl& w;
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::vector<ColliderEntry*> found;
    OverlapCollector(PhysicsWorldImpl& world, const btCollisionObject* p, uint32_t m, bool t)
        : w(world), probe(p), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the surfaces; exact touching counts as an overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can be on either side of the pair, so the other object and its child index are
        // picked to match.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* o = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = probeFirst ? index1 : index0;
        auto* p = static_cast<Proxy*>(o->getUserPointer());
        if (!p) return 0;
        if (p->kind != Proxy::Kind::Body) index = 0;
        // One collider can produce several contact points, so it is added just the first time.
        if (ColliderEntry* e = HitCollider(w, o, index, mask))
            if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
};

}  // namespace

Vector3 Physics::Gravity() {
    return World().gravity;
}
void Physics::SetGravity(Vector3 g) {
    World().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Layers are bit positions in a 32-bit mask, so numbers outside 0 to 31 are ignored.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    PhysicsWorldImpl& w = World();
    // Comparing row a alone is enough to spot a change, since both rows are written together.
    uint32_t before = w.layerCollides[a];
    if (ignore) {
        // The matrix is kept symmetric: ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
        w.layerCollides[a] &= ~(1u << b);
        w.layerCollides[b] &= ~(1u << a);
    } else {
        w.layerCollides[a] |= 1u << b;
        w.layerCollides[b] |= 1u << a;
    }
    // Pairs are filtered when they form; re-adding everything re-forms them under the new matrix.
    if (w.layerCollides[a] != before) w.refilterAll = true;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Invalid layers read as not ignored.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (World().layerCollides[a] & (1u << b)) == 0;
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    PhysicsWorldImpl& w = World();
    // The sync comes before the entries are read, so pending changes are taken into account.
    w.SyncForQuery();
    auto* ea = static_cast<ColliderEntry*>(a->entry_);
    auto* eb = static_cast<ColliderEntry*>(b->entry_);
    // A collider without an entry has no serial to store, so the call has no effect on it.
    if (!ea || !eb) return;
    // Sorting the serials makes the order of the arguments irrelevant: 7 and 3 give the same key
    // as 3 and 7.
    PairKey k = std::minmax(ea->serial, eb->serial);
    // Both branches tell whether the set really changed, so repeating a call does not trigger
    // another refilter.
    bool changed = ignore ? w.ignoredColliders.insert(k).second : w.ignoredColliders.erase(k) > 0;
    if (changed) w.refilterAll = true;
}

bool Physics::QueriesHitTriggers() {
    return World().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool on) {
    World().queriesHitTriggers = on;
}

void Physics::SyncTransforms() {
    World().Sync();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorldImpl& w = World();
    w.SyncForQuery();
    float len = direction.Magnitude();
    // Writing the test as a negation also turns away a NaN distance. A direction of almost zero
    // length points nowhere and counts as no hit.
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    // The cap turns an infinite distance into a finite end point, which the cast needs.
    maxDistance = std::min(maxDistance, 1e6f);
    // Dividing by the length lets callers pass a direction of any size: (0, 0, 2) with a distance
    // of 10 is scaled by 5 and ends at (0, 0, 10).
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * (maxDistance / len));
    RayCollector cb(w, layerMask, HitTriggers(w, triggers), false, from, to);
    w.world.rayTest(from, to, cb);
    // On a miss the caller's `hit` keeps its old content.
    if (cb.hits.empty()) return false;
    hit = cb.hits[0];
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorldImpl& w = World();
    w.SyncForQuery();
    float len = direction.Magnitude();
    if (len < 1e-9f || !(maxDistance > 0)) return {};
    maxDistance = std::min(maxDistance, 1e6f);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * (maxDistance / len));
    RayCollector cb(w, layerMask, HitTriggers(w, triggers), true, from, to);
    w.world.rayTest(from, to, cb);
    // Hits arrive in the order Bullet visits objects, not by distance. The stable sort keeps that
    // order for equal distances.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return cb.hits;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorldImpl& w = World();
    w.SyncForQuery();
    float len = direction.Magnitude();
    if (len < 1e-9f || !(maxDistance > 0) || !(radius > 0)) return false;
    maxDistance = std::min(maxDistance, 1e6f);
    // A unit direction makes the sweep exactly maxDistance long, which the collector relies on to
    // turn fractions into metres.
    Vector3 dir = direction / len;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
    SweepCollector cb(w, layerMask, HitTriggers(w, triggers), maxDistance);
    w.world.convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.found) return false;
    hit = cb.hit;
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorldImpl& w = World();
    w.SyncForQuery();
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    // The probe is never added to the world. It refers to the sphere without owning it, so both
    // have to live until contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCollector cb(w, &probe, layerMask, HitTriggers(w, triggers));
    w.world.contactTest(&probe, cb);
    // Sorting by serial makes the order of the result independent of the order in which contacts
    // were found.
    std::sort(cb.found.begin(), cb.found.end(),
              [](ColliderEntry* a, ColliderEntry* b) { return a->serial < b->serial; });
    std::vector<Collider*> out;
    for (ColliderEntry* e : cb.found) out.push_back(e->c);
    return out;
}

bool Physics::CheckSphere(Vector3 position, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    // Runs the full overlap query, so it costs as much as OverlapSphere and follows the same layer
    // and trigger rules.
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

}  // namespace engine
