// The physics world: bookkeeping of bodies, colliders and joints, the sync before a step,
// the step itself and the write-back after it. Events live in PhysicsEvents.cpp, shapes in
// PhysicsShapes.cpp.
//
// Sections:
//   1. materials and the pair filter
//   2. the service
//   3. adding and removing components
//   4. sync: purge, assign colliders to bodies, build compounds and joints, poses
//   5. the step and the write-back
//   6. joints: build, break
#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

// ---- 1. materials and the pair filter ---------------------------------------------------

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Exactly the same value, NaN included: the approximate == never holds for a non-finite
// vector, and a setting that always reads as changed would rebuild the body on every query.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// Finds the material of the part that was hit. The pointer leads into the live component, so
// edited values apply to contacts added later, and it should not be kept beyond the callback. An
// index outside the children, such as -1, selects the first one.
const PhysicMaterial* MaterialOf(const btCollisionObject* o, int index) {
    auto* p = static_cast<Proxy*>(o->getUserPointer());
    if (!p) return nullptr;
    if (p->kind == Proxy::Kind::Body) {
        auto* b = static_cast<BodyEntry*>(p);
        if (b->children.empty()) return nullptr;
        ColliderEntry* e =
            b->children[(index >= 0 && index < static_cast<int>(b->children.size())) ? index : 0];
        return e->c ? &e->c->material : nullptr;
    }
    auto* e = static_cast<ColliderEntry*>(p);
    return e->c ? &e->c->material : nullptr;
}

// Surfaces combine by average (a rubber tyre on ice is in between), not by Bullet's product.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const PhysicMaterial* m0 = MaterialOf(w0->getCollisionObject(), index0);
    const PhysicMaterial* m1 = MaterialOf(w1->getCollisionObject(), index1);
    PhysicMaterial d;
    // A side without a collider counts as having the default material.
    if (!m0) m0 = &d;
    if (!m1) m1 = &d;
    // Friction 0.2 against 0.6 gives 0.4.
    cp.m_combinedFriction = 0.5f * (m0->dynamicFriction + m1->dynamicFriction);
    cp.m_combinedRestitution = 0.5f * (m0->bounciness + m1->bounciness);
    return true;
}

// Bullet's damping multiplies velocity by (1 - d)^dt; the engine's drag divides it by
// (1 + drag * dt) each step. Same loss per step at the fixed step length.
float DampingFromDrag(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Example: drag 1 at dt 0.02 keeps 1 / 1.02 = 0.9804 per step, which over 50 steps is about
    // 0.37, so the damping is about 0.63. Bullet raises 0.37 to the power 0.02 and arrives at
    // 0.9804 again.
    float keep = std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

// Bullet calls the contact callback only for pairs in which an object carries this flag, so bodies
// and separate collider objects are both given it.
constexpr int kCollisionFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

}  // namespace

// Bullet asks this when two bounding boxes begin to overlap and then keeps the pair. A later
// change of layers or ignored pairs has no effect on an existing pair until ReAdd makes Bullet ask
// again.
bool PhysicsWorldImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* a = static_cast<Proxy*>(o0->getUserPointer());
    auto* b = static_cast<Proxy*>(o1->getUserPointer());
    if (!a || !b) return false;  // query objects of our own never pair
    return impl->Collide(a, b);
}

// Decides whether two proxies may form a pair. The cheap tests come first, and the lookups in the
// ignore set run only if there is something in it.
bool PhysicsWorldImpl::Collide(Proxy* a, Proxy* b) const {
    if (a == b || a->dead || b->dead) return false;
    BodyEntry* ba = a->Body();
    BodyEntry* bb = b->Body();
    if (ba && ba == bb) return false;  // parts of one body never touch each other
    bool aTrigger = a->kind == Proxy::Kind::Trigger, bTrigger = b->kind == Proxy::Kind::Trigger;
    if (!aTrigger && !bTrigger) {
        // Solid pairs need something that moves under forces.
        bool aDyn = a->kind == Proxy::Kind::Body && !static_cast<BodyEntry*>(a)->isKinematic;
        bool bDyn = b->kind == Proxy::Kind::Body && !static_cast<BodyEntry*>(b)->isKinematic;
        if (!aDyn && !bDyn) return false;
    } else if (!ba && !bb) {
        return false;  // a trigger reports only what a body carries in or out
    }
    bool layers = false;
    // Visits the set bits from the lowest up, as bits & (bits - 1) clears the lowest one: 1010 in
    // binary gives layer 1, then layer 3. A body carries the layers of all its children, so one
    // permitted combination lets the whole pair through.
    for (uint32_t bits = a->layerBits; bits && !layers; bits &= bits - 1) {
        int la = __builtin_ctz(bits);
        if (layerCollides[la] & b->layerBits) layers = true;
    }
    if (!layers) return false;
    // Two single colliders need just one lookup, which avoids the lists built below.
    if (!ignoredColliders.empty() && a->kind != Proxy::Kind::Body && b->kind != Proxy::Kind::Body) {
        PairKey k = std::minmax(a->serial, b->serial);
        if (ignoredColliders.count(k)) return false;
    }
    if (!ignoredColliders.empty()) {
        // Ignoring a body's child collider ignores the body pair (shapes of one compound
        // cannot be told apart by the broadphase).
        auto serialsOf = [](Proxy* p, std::vector<uint64_t>& out) {
            if (p->kind == Proxy::Kind::Body)
                for (ColliderEntry* c : static_cast<BodyEntry*>(p)->children) out.push_back(c->serial);
            else
                out.push_back(p->serial);
        };
        std::vector<uint64_t> sa, sb;
        serialsOf(a, sa);
        serialsOf(b, sb);
        // Example: a body with children 4 and 5 against collider 9 looks up 4-9 and 5-9; either
        // one being ignored rejects the pair.
        for (uint64_t x : sa)
            for (uint64_t y : sb)
                if (ignoredColliders.count(std::minmax(x, y))) return false;
    }
    return true;
}

// Bullet places a body at its centre of mass, the engine at its object's origin. With the centre
// of mass at (0, 3, 0), comLocal (0, 1, 0) and no rotation, the origin is (0, 2, 0).
void BodyEntry::OriginPose(Vector3& pos, Quaternion& rot) const {
    const btTransform& t = body->getWorldTransform();
    rot = FromBt(t.getRotation());
    pos = FromBt(t.getOrigin()) - rot * comLocal;
}

// shapeOffset already contains the object's scale, so it is only rotated here.
btTransform ColliderEntry::WorldShapePose() const {
    Transform* t = c->GetTransform();
    Quaternion r = t->Rotation();
    return Pose(t->Position() + r * shapeOffset, r);
}

// ---- 2. the service -------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(App& a) : app(a) {
    // The filter calls back into this object, so the pointer is set before the filter is
    // installed.
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(gravity));
    // Contacts within a step of a body's own speed: fast cars must not pass thin walls.
    world.getDispatchInfo().m_useContinuous = true;
    // Bullet then refreshes the boxes of active objects only. Code that moves a sleeping or static
    // object has to call updateSingleAabb itself, or the object will be looked for at its old
    // place.
    world.setForceUpdateAllAabbs(false);
    // One row per layer with a bit for each other layer; at the start everything collides.
    for (uint32_t& m : layerCollides) m = 0xFFFFFFFFu;
    // This is a global of Bullet, shared by all worlds in the process.
    gContactAddedCallback = CombineMaterials;
}

// Constraints go first because they refer to the bodies. Clearing each entry_ keeps components
// that outlive the world from pointing at freed entries; Remove functions called later see null
// and return.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (auto& j : joints) {
        if (j->constraint && !j->broken) world.removeConstraint(j->constraint.get());
        if (j->j) j->j->entry_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object && c->inWorld) world.removeCollisionObject(c->object.get());
        if (c->c) c->c->entry_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        if (b->rb) b->rb->entry_ = nullptr;
    }
}

PhysicsWorld::PhysicsWorld(App& app) : impl_(std::make_unique<PhysicsWorldImpl>(app)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep() {
    impl_->Step(Time::FixedDeltaTime());
}
void PhysicsWorld::PhysicsEvents() {
    impl_->Deliver();
}
void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
}
void PhysicsWorld::Sync() {
    impl_->Sync();
}
bool PhysicsWorld::Locked() const {
    return impl_->locked;
}

PhysicsStats PhysicsWorld::Stats() const {
    PhysicsStats s;
    for (auto& b : impl_->bodies)
        if (!b->dead && b->inWorld) (b->isKinematic ? s.kinematicBodies : s.dynamicBodies)++;
    // Colliders inside a compound have no object of their own and are not marked as in the world,
    // so they show up only through their body.
    for (auto& c : impl_->colliders)
        if (!c->dead && c->inWorld) (c->kind == Proxy::Kind::Trigger ? s.triggers : s.staticColliders)++;
    for (auto& j : impl_->joints)
        if (!j->dead && j->constraint && !j->broken) s.joints++;
    s.touchingPairs = static_cast<int>(impl_->contactPairs.size());
    s.triggerPairs = static_cast<int>(impl_->triggerPairs.size());
    s.steps = impl_->steps;
    return s;
}

// With `create` false a mere question does not bring a physics world into being; the result is
// null without a current app or an existing world.
PhysicsWorldImpl* CurrentWorld(bool create) {
    App* app = App::TryCurrent();
    if (!app) return nullptr;
    if (create) return &app->Get<PhysicsWorld>().Impl();
    PhysicsWorld* w = app->Find<PhysicsWorld>();
    return w ? &w->Impl() : nullptr;
}

// ---- 3. adding and removing components ---------------------------------------------------

BodyEntry* PhysicsWorldImpl::AddBody(Rigidbody* rb) {
    auto e = std::make_unique<BodyEntry>();
    e->owner = this;
    e->serial = nextSerial++;
    e->rb = rb;
    Transform* t = rb->GetTransform();
    // The body starts with the empty shape and without inertia. The next sync finds its colliders,
    // gives it a real shape and adds it to the world.
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, &e->empty);
    info.m_startWorldTransform = Pose(t->Position(), t->Rotation());
    e->body = std::make_unique<btRigidBody>(info);
    // The cast to Proxy comes first because the pointer is read back as a Proxy; going through
    // void* from another type could change the address.
    e->body->setUserPointer(static_cast<Proxy*>(e.get()));
    e->body->setCollisionFlags(e->body->getCollisionFlags() | kCollisionFlags);
    // About the speed below which the engine lets a body fall asleep (0.1 m/s).
    e->body->setSleepingThresholds(0.1f, 0.1f);
    // The mask keeps the shift within 0 to 31, the bits of the layer masks.
    e->layerBits = 1u << (rb->GetGameObject()->Layer() & 31);
    BodyEntry* raw = e.get();
    bodies.push_back(std::move(e));
    rb->entry_ = raw;
    structureDirty = true;
    // Forced, so that the entry's copies and Bullet's values agree from the start.
    ApplySettings(*raw, true);
    return raw;
}

// Cuts the component off at once but leaves the entry in the list, marked dead. Erasing waits for
// Purge, as writeOrder, joints and colliders may still refer to the entry.
void PhysicsWorldImpl::RemoveBody(Rigidbody* rb) {
    auto* e = static_cast<BodyEntry*>(rb->entry_);
    if (!e) return;
    rb->entry_ = nullptr;
    e->rb = nullptr;
    e->dead = true;
    structureDirty = true;
    // Joints on or to this body cannot outlive it.
    for (auto& j : joints)
        if (j->a == e || j->b == e) DropJoint(*j), j->dirty = true;
    // During a step Bullet's lists must not change, so the removal is then left to Purge.
    if (!locked && e->inWorld) {
        world.removeRigidBody(e->body.get());
        e->inWorld = false;
    }
}

// Only registers the collider. Whether it becomes part of a body, static geometry or a trigger,
// and which shape it gets, is settled by AssignColliders at the next sync.
ColliderEntry* PhysicsWorldImpl::AddCollider(Collider* c) {
    auto e = std::make_unique<ColliderEntry>();
    e->owner = this;
    e->serial = nextSerial++;
    e->c = c;
    e->ref = c;
    e->layer = c->GetGameObject()->Layer() & 31;
    e->layerBits = 1u << e->layer;
    ColliderEntry* raw = e.get();
    colliders.push_back(std::move(e));
    c->entry_ = raw;
    structureDirty = true;
    return raw;
}

void PhysicsWorldImpl::RemoveCollider(Collider* c) {
    auto* e = static_cast<ColliderEntry*>(c->entry_);
    if (!e) return;
    c->entry_ = nullptr;
    e->c = nullptr;
    e->dead = true;
    // The body has to rebuild its compound without this shape.
    if (e->body) e->body->structureDirty = true;
    structureDirty = true;
    // A compound child stays in its body's shape until the next sync rebuilds it.
    if (!locked && e->object && e->inWorld) {
        world.removeCollisionObject(e->object.get());
        e->inWorld = false;
    }
}

JointEntry* PhysicsWorldImpl::AddJoint(Joint* j) {
    auto e = std::make_unique<JointEntry>();
    e->owner = this;
    e->serial = nextSerial++;
    e->j = j;
    e->ref = j;
    JointEntry* raw = e.get();
    joints.push_back(std::move(e));
    j->entry_ = raw;
    structureDirty = true;
    return raw;
}

// The constraint is taken down now, while the bodies it refers to still exist; the dead entry is
// erased near the end of the next sync.
void PhysicsWorldImpl::RemoveJoint(Joint* j) {
    auto* e = static_cast<JointEntry*>(j->entry_);
    if (!e) return;
    j->entry_ = nullptr;
    DropJoint(*e);
    e->j = nullptr;
    e->dead = true;
    structureDirty = true;
}

// Takes an object out and puts it back, which discards its cached pairs and makes the broadphase
// consult the filter anew. An object outside the world needs nothing, since adding it later has
// the same effect.
void PhysicsWorldImpl::ReAdd(Proxy* p) {
    if (!p->inWorld) return;
    if (p->kind == Proxy::Kind::Body) {
        auto* b = static_cast<BodyEntry*>(p);
        world.removeRigidBody(b->body.get());
        // Adding also chooses Bullet's collision group from the body's flags, which is why a
        // switch to or from kinematic goes through here.
        world.addRigidBody(b->body.get());
        if (!b->useGravity) b->body->setGravity(btVector3(0, 0, 0));
    } else {
        auto* c = static_cast<ColliderEntry*>(p);
        world.removeCollisionObject(c->object.get());
        world.addCollisionObject(c->object.get());
        // Static objects are stored as sleeping, so their box is refreshed by hand.
        world.updateSingleAabb(c->object.get());
    }
}

void PhysicsWorldImpl::SetGravity(Vector3 g) {
    // Kept as well, because ApplySettings uses it for bodies that turn gravity on later.
    gravity = g;
    world.setGravity(ToBt(g));
    // Bullet only updates awake bodies; sleeping ones must fall the same way when woken.
    for (auto& b : bodies)
        if (!b->dead && b->useGravity) b->body->setGravity(ToBt(g));
}

// ---- 4. sync ----------------------------------------------------------------------------

void PhysicsWorldImpl::Sync() {
    // Sync changes the world's lists, which is not allowed while a step is running over them.
    if (locked) return;
    if (structureDirty || refilterAll) {
        // Cleared before the work starts, so a change flagged during it is not lost and leads to
        // another sync.
        structureDirty = false;
        // The order matters: Purge removes dead entries so that none is assigned, AssignColliders
        // decides who belongs to which body and marks the bodies concerned, and BuildBody then
        // collects the finished shapes.
        Purge();
        AssignColliders();
        for (auto& b : bodies)
            if (b->structureDirty) BuildBody(*b);
        // Covers static colliders and triggers. Members of a compound have no object and enter the
        // world with their body.
        for (auto& c : colliders)
            if (!c->inWorld && c->object && c->shape) {
                PlaceOwnObject(*c);
                world.addCollisionObject(c->object.get());
                c->inWorld = true;
            }
        if (refilterAll) {
            refilterAll = false;
            for (auto& b : bodies) ReAdd(b.get());
            for (auto& c : colliders)
                if (c->object) ReAdd(c.get());
        }
        // The rebuilt compounds no longer point at the old shapes, so these can be destroyed now
        // and not earlier.
        graveyard.clear();
        writeOrder.clear();
        for (auto& b : bodies) writeOrder.push_back(b.get());
        // Parents are written back before their descendants: setting a parent's pose moves its
        // children, which would spoil a child written earlier. The stable sort keeps creation
        // order among bodies of the same depth.
        auto depth = [](BodyEntry* b) {
            int d = 0;
            for (Transform* t = b->rb ? b->rb->GetTransform()->Parent() : nullptr; t; t = t->Parent()) ++d;
            return d;
        };
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [&](BodyEntry* a, BodyEntry* b) { return depth(a) < depth(b); });
    }
    for (auto& j : joints) {
        if (j->dead || j->broken || !j->j) continue;
        // Rebuild when either end changed: the body itself, the connected body, or whether
        // the connected body is in the world (if not, the joint holds on to the world).
        Rigidbody* own = j->j->GetComponent<Rigidbody>();
        BodyEntry* ownEntry = own ? static_cast<BodyEntry*>(own->entry_) : nullptr;
        Rigidbody* connected = j->j->connectedBody.Get();
        // Distinguishes a connected body that takes part in the simulation from one that is merely
        // referenced.
        bool wantLinked = connected && connected->InWorld();
        if (j->constraint &&
            (ownEntry != j->a || connected != j->builtConnectedRef.Get() || wantLinked != (j->b != nullptr)))
            DropJoint(*j), j->dirty = true;
        // A joint that could not be built earlier is tried again as soon as its object has a body
        // entry.
        if (!j->constraint && ownEntry) j->dirty = true;
        if (j->dirty) BuildJoint(*j);
    }
    std::erase_if(joints, [](const std::unique_ptr<JointEntry>& j) { return j->dead; });
    // Runs last, since it needs built bodies and placed objects; it may find changes that call for
    // another sync.
    PrePoses();
}

void PhysicsWorldImpl::SyncForQuery() {
    // Wheels cast rays several times a step; re-reading every pose for each would cost more
    // than the casts. Poses moved in code since are seen from the next frame or step, or at
    // once after Physics::SyncTransforms().
    int64_t frame = Time::FrameCount();
    // Four wheels casting rays in the same frame and step cause one sync. A structural change or a
    // new step makes the next query sync again.
    if (!structureDirty && !refilterAll && frame == queryFrame && steps == querySteps) return;
    Sync();
    queryFrame = frame;
    querySteps = steps;
}

void PhysicsWorldImpl::Purge() {
    // Shapes of purged colliders may still be children of a compound until it is rebuilt
    // below; the graveyard keeps them alive until the end of this sync.
    for (auto& c : colliders) {
        if (!c->dead) continue;
        if (c->object && c->inWorld) world.removeCollisionObject(c->object.get());
        c->inWorld = false;
        if (c->body) c->body->structureDirty = true;
        if (c->shape) graveyard.push_back(std::move(c->shape));
    }
    std::erase_if(colliders, [](const std::unique_ptr<ColliderEntry>& c) { return c->dead; });
    for (auto& b : bodies) {
        if (!b->dead) continue;
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->inWorld = false;
        // Colliders of a removed body lose their owner and are marked, so AssignColliders gives
        // them to another body further up or makes them static.
        for (auto& c : colliders)
            if (c->body == b.get()) c->body = nullptr, c->shapeDirty = true;
        // The compound is kept for now, as other code in this sync may still hold its child
        // shapes.
        if (b->compound) graveyard.push_back(std::move(b->compound));
    }
    std::erase_if(bodies, [](const std::unique_ptr<BodyEntry>& b) { return b->dead; });
}

namespace {
// Finds the nearest body in the world, starting at the collider's own object and going up through
// its parents. Bodies that are not in the world are passed over, so a collider below one belongs
// to the next body above it, or to none.
Rigidbody* OwningBody(Collider* c) {
    // Asked for every moved collider every frame: the cached first body answers nearly always,
    // and an object without one costs no list.
    for (GameObject* g = c->GetGameObject(); g; g = g->ParentObject()) {
        Rigidbody* first = g->GetComponent<Rigidbody>();
        if (!first) continue;
        if (first->InWorld()) return first;
        for (Rigidbody* rb : g->GetComponents<Rigidbody>())
            if (rb->InWorld()) return rb;
    }
    return nullptr;
}
}  // namespace

void PhysicsWorldImpl::AssignColliders() {
    for (auto& up : colliders) {
        ColliderEntry& e = *up;
        Rigidbody* rb = OwningBody(e.c);
        BodyEntry* want = rb ? static_cast<BodyEntry*>(rb->entry_) : nullptr;
        // A trigger stays a trigger even on a body: it gets an object of its own that follows the
        // body, and does not become part of the compound.
        Proxy::Kind kind =
            e.c->isTrigger ? Proxy::Kind::Trigger : (want ? Proxy::Kind::Body : Proxy::Kind::Static);
        // Kind::Body here means "a child of a compound"; the entry keeps Static/Trigger as its
        // own kind and simply has no object of its own while in a compound.
        bool inCompound = kind == Proxy::Kind::Body;
        // Membership in a compound is not stored; it follows from having a body, no own object and
        // not being a trigger.
        bool hadCompound = e.body && !e.object && e.kind != Proxy::Kind::Trigger;
        bool changed = e.shapeDirty || want != e.body || inCompound != hadCompound ||
                       (e.kind == Proxy::Kind::Trigger) != e.c->isTrigger;
        if (!changed) continue;
        // Both the old and the new body rebuild, since one loses a shape and the other gains it.
        if (e.body) e.body->structureDirty = true;
        if (want) want->structureDirty = true;
        if (e.object && e.inWorld) world.removeCollisionObject(e.object.get());
        e.inWorld = false;
        // The old compound still points at this shape until BuildBody replaces it.
        if (e.shape) graveyard.push_back(std::move(e.shape));
        e.object.reset();
        e.body = want;
        e.kind = e.c->isTrigger ? Proxy::Kind::Trigger : Proxy::Kind::Static;
        e.layer = e.c->GetGameObject()->Layer() & 31;
        e.layerBits = 1u << e.layer;
        BuildShape(e, inCompound);
        e.shapeDirty = false;
        e.version = e.c->GetTransform()->Version();
        // Without a shape the collider takes part in nothing. It is looked at again when it is
        // marked dirty or its owner or trigger setting changes.
        if (!e.shape) continue;
        if (!inCompound) {
            e.object = std::make_unique<btCollisionObject>();
            e.object->setCollisionShape(e.shape.get());
            e.object->setUserPointer(static_cast<Proxy*>(&e));
            int flags = kCollisionFlags;
            // Bullet still computes contact points for the trigger, which RecordPairs needs, but
            // the solver does not push anything apart.
            if (e.kind == Proxy::Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            // A trigger carried by a body moves with it and counts as kinematic; without a body
            // the object is static.
            flags |= e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            e.object->setCollisionFlags(flags);
            // Static geometry never wakes itself: its box is only refreshed when it is moved.
            e.object->setActivationState(e.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            e.object->setFriction(e.c->material.dynamicFriction);
            e.object->setRestitution(e.c->material.bounciness);
        }
    }
}

// Setting the interpolation pose too makes this a jump without any motion to be derived from it.
// The caller refreshes the bounding box, either by adding the object or with updateSingleAabb.
void PhysicsWorldImpl::PlaceOwnObject(ColliderEntry& e) {
    e.object->setWorldTransform(e.WorldShapePose());
    e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
    e.version = e.c->GetTransform()->Version();
}

// Rebuilds a body from its current colliders: gathers the children, finds the centre of mass,
// chooses the shape and puts the body back into the world. The velocity is saved first and
// restored at the end, so a change of shape does not stop a moving body.
void PhysicsWorldImpl::BuildBody(BodyEntry& b) {
    b.structureDirty = false;
    if (b.dead || !b.rb) return;
    bool wasInWorld = b.inWorld;
    btVector3 lin = b.body->getLinearVelocity(), ang = b.body->getAngularVelocity();
    if (wasInWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;

    Transform* t = b.rb->GetTransform();
    Vector3 bodyPos = t->Position();
    Quaternion bodyRot = t->Rotation();
    Quaternion inv = Quaternion::Inverse(bodyRot);

    b.children.clear();
    // Having a shape but no own object marks the members of the compound; triggers that belong to
    // this body are left out by that test.
    for (auto& c : colliders)
        if (!c->dead && c->body == &b && !c->object && c->shape) b.children.push_back(c.get());

    // Child poses in the body's frame, then the centre of mass.
    std::vector<btTransform> local;
    Vector3 centroid;
    float totalWeight = 0;
    uint32_t layers = 0;
    for (ColliderEntry* c : b.children) {
        Transform* ct = c->c->GetTransform();
        Quaternion cr = ct->Rotation();
        // The child's position in the body's frame. With the body at (5, 0, 0), the child at (5,
        // 2, 0) and no rotation or offset it is (0, 2, 0).
        Vector3 centre = inv * (ct->Position() + cr * c->shapeOffset - bodyPos);
        local.push_back(Pose(centre, inv * cr));
        btVector3 mn, mx;
        c->shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = mx - mn;
        // Children weigh in by the volume of their bounding box. A box of volume 2 at x = 0 and
        // one of volume 1 at x = 3 put the centre at x = 1. The lower limit keeps the total above
        // zero for flat shapes.
        float w = std::max(ext.x() * ext.y() * ext.z(), 1e-6f);
        centroid += centre * w;
        totalWeight += w;
        layers |= c->layerBits;
        c->version = ct->Version();
    }
    // A body without colliders takes the layer of its own object.
    b.layerBits = layers ? layers : 1u << (b.rb->GetGameObject()->Layer() & 31);
    // Remembered so ApplySettings can tell when the component asks for a different centre of mass.
    b.autoCom = b.rb->useAutoCenterOfMass;
    b.com = b.rb->centerOfMass;
    b.comLocal = b.autoCom ? (totalWeight > 0 ? centroid / totalWeight : Vector3{}) : b.rb->centerOfMass;
    // Tested before any of this reaches Bullet, as one non-finite pose would spread to the
    // bounding boxes and to whatever the body touches.
    if (!Finite(bodyPos) || !Finite(bodyRot) || !Finite(b.comLocal)) {
        LeaveOut(b);
        return;
    }
    b.nonFinite = false;

    if (b.compound) graveyard.push_back(std::move(b.compound));
    btCollisionShape* shape = &b.empty;
    b.direct = false;
    if (b.children.size() == 1) {
        btTransform rel = btTransform(ToBt(Quaternion::Identity()), ToBt(-b.comLocal)) * local[0];
        // A single child that sits on the centre of mass without rotation can serve as the body's
        // shape directly. An automatic centre of mass puts it there, so for one unrotated collider
        // this is the usual case.
        if (rel.getOrigin().length2() < 1e-10f && rel.getRotation().getAngle() < 1e-5f) {
            b.direct = true;
            shape = b.children[0]->shape.get();
            b.children[0]->childIndex = 0;
            b.children[0]->childPose = btTransform::getIdentity();
        }
    }
    if (!b.direct && !b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (size_t i = 0; i < b.children.size(); ++i) {
            btTransform rel = local[i];
            // Bullet's body frame has its origin at the centre of mass, so the children are
            // shifted by it.
            rel.setOrigin(rel.getOrigin() - ToBt(b.comLocal));
            // The index must match the order of adding: PrePoses uses it to move the child, and
            // ColliderAt finds the collider by it.
            b.children[i]->childIndex = static_cast<int>(i);
            b.children[i]->childPose = rel;
            b.compound->addChildShape(rel, b.children[i]->shape.get());
        }
        shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);
    b.body->setWorldTransform(b.ComFrame(bodyPos, bodyRot));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.motion.target = b.body->getWorldTransform();
    // Marks the transform's pose as known, so PrePoses does not take it for a move made in code.
    b.writtenVersion = t->Version();

    // Fast, small bodies sweep their core so they do not tunnel through walls at speed.
    if (!b.children.empty()) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = mx - mn;
        float minExt = std::min({ext.x(), ext.y(), ext.z()});
        // With a smallest extent of 1, the sweep starts once a step moves the body more than 0.5
        // and uses a sphere of radius 0.3, which fits inside the body.
        b.body->setCcdMotionThreshold(minExt * 0.5f);
        b.body->setCcdSweptSphereRadius(minExt * 0.3f);
    }
    // Must come after the new shape, from which the inertia is computed, and before adding, which
    // looks at the kinematic flag.
    ApplySettings(b, true);
    world.addRigidBody(b.body.get());
    b.inWorld = true;
    if (!b.useGravity) b.body->setGravity(btVector3(0, 0, 0));
    // Kinematic bodies get their velocity from their movement, so the saved one applies to dynamic
    // bodies only.
    if (!b.isKinematic) {
        b.body->setLinearVelocity(lin);
        b.body->setAngularVelocity(ang);
    }
    b.body->activate(true);
}

void PhysicsWorldImpl::UpdateMassProperties(BodyEntry& b) {
    if (b.isKinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        float m = std::max(b.mass, 1e-4f);
        // The empty shape cannot compute an inertia, so a body without colliders gets a made-up
        // one: mass 10 gives 1 about each axis.
        if (b.body->getCollisionShape() == &b.empty) {
            inertia = btVector3(1, 1, 1) * (0.1f * m);  // a point mass still turns
        } else {
            b.body->getCollisionShape()->calculateLocalInertia(m, inertia);
        }
        b.body->setMassProps(m, inertia);
    }
    b.body->updateInertiaTensor();
}

// Copies settings from the component to Bullet where they differ from the entry's own copy.
// PrePoses calls it for each body at every sync, so unchanged values should cost no more than a
// comparison. `force` applies everything.
void PhysicsWorldImpl::ApplySettings(BodyEntry& b, bool force) {
    Rigidbody* rb = b.rb;
    if (!rb) return;
    btRigidBody* body = b.body.get();
    float dt = Time::FixedDeltaTime();
    bool kinematicChanged = force || rb->isKinematic != b.isKinematic;
    bool massChanged = force || rb->mass != b.mass || kinematicChanged;
    // A new centre of mass shifts all child poses, so the body is only marked here and rebuilt by
    // the sync that PrePoses starts at its end.
    if (!force && (rb->useAutoCenterOfMass != b.autoCom ||
                   (!rb->useAutoCenterOfMass && !SameBits(rb->centerOfMass, b.com)))) {
        b.structureDirty = true;
        structureDirty = true;
    }
    if (kinematicChanged) {
        b.isKinematic = rb->isKinematic;
        int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.isKinematic) {
            body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet reads a kinematic body's pose from the motion state. Starting it at the
            // current pose prevents a jump to an old target.
            b.motion.target = body->getWorldTransform();
            body->setMotionState(&b.motion);
            // A sleeping kinematic body would no longer have its target read.
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body->setCollisionFlags(flags);
            body->setMotionState(nullptr);
            // The plain setter does not leave DISABLE_DEACTIVATION, so the state has to be forced.
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0);
        }
        // Group and filter result depend on the kinematic flag. With `force` the caller handles
        // the adding itself.
        if (!force && b.inWorld) ReAdd(&b);
    }
    if (massChanged) {
        b.mass = rb->mass;
        UpdateMassProperties(b);
    }
    if (force || rb->drag != b.drag || rb->angularDrag != b.angularDrag) {
        b.drag = rb->drag;
        b.angularDrag = rb->angularDrag;
        body->setDamping(DampingFromDrag(b.drag, dt), DampingFromDrag(b.angularDrag, dt));
    }
    if (force || rb->useGravity != b.useGravity) {
        b.useGravity = rb->useGravity;
        int flags = body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        // The flag stops Bullet from handing the world's gravity to this body when it is added;
        // the body's own value is set as well.
        body->setFlags(b.useGravity ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(b.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    }
    if (force || rb->constraints != b.constraints) {
        b.constraints = rb->constraints;
        // A set bit becomes factor 0 on its axis: constraints 10 is 2 + 8, which gives the linear
        // factor (0, 1, 0), so the body moves along y only.
        int m = b.constraints;
        body->setLinearFactor(btVector3(m & 2 ? 0 : 1, m & 4 ? 0 : 1, m & 8 ? 0 : 1));
        body->setAngularFactor(btVector3(m & 16 ? 0 : 1, m & 32 ? 0 : 1, m & 64 ? 0 : 1));
    }
    // Bullet has no such limit per body; PrePoses applies it before each step.
    b.maxAngularVelocity = rb->maxAngularVelocity;
}

// Takes a body out of the simulation while keeping its entry, so that it can return once its
// values are usable again.
void PhysicsWorldImpl::LeaveOut(BodyEntry& b) {
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    // A velocity that is not finite means nothing; the body starts again from rest.
    if (!Finite(FromBt(b.body->getLinearVelocity())) || !Finite(FromBt(b.body->getAngularVelocity()))) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    b.nonFinite = true;
    // PrePoses compares these with the current values and retries after a change, not on every
    // sync.
    b.refusedVersion = b.rb->GetTransform()->Version();
    b.refusedCom = b.rb->centerOfMass;
    b.autoCom = b.rb->useAutoCenterOfMass;
    if (b.warnedNonFinite) return;
    b.warnedNonFinite = true;
    Log::Warning("physics",
                 "the body on \"{}\" has a position, rotation or centre of mass that is not finite; it "
                 "is left out of the simulation until that changes",
                 b.rb->GetGameObject()->Name());
}

// Carries everything changed in code since the last sync into Bullet: settings, poses of bodies,
// velocities, child shapes and separate collider objects. Version numbers of the transforms keep
// the cost low for objects that did not move. Changes that need a rebuild are only flagged here
// and handled by the sync at the end.
void PhysicsWorldImpl::PrePoses() {
    for (auto& up : bodies) {
        BodyEntry& b = *up;
        if (b.nonFinite && b.rb && !b.structureDirty &&
            (b.rb->GetTransform()->Version() != b.refusedVersion ||
             !SameBits(b.rb->centerOfMass, b.refusedCom) || b.rb->useAutoCenterOfMass != b.autoCom)) {
            b.structureDirty = true;  // moved or changed in code: try it again
            structureDirty = true;
        }
        if (!b.inWorld || !b.rb) continue;
        ApplySettings(b, false);
        btRigidBody* body = b.body.get();
        Transform* t = b.rb->GetTransform();
        uint64_t v = t->Version();
        if (b.isKinematic) {
            Vector3 p = t->Position();
            Quaternion r = t->Rotation();
            // A requested move takes precedence over the transform until PostStep writes it there.
            // Without a requested rotation the current one stays.
            if (b.hasMoveTarget) {
                p = b.movePosition;
                if (b.moveRotationSet) r = b.moveRotation;
            }
            b.motion.target = b.ComFrame(p, r);
            // Queries between steps see it where it is headed; the interpolation pose still
            // holds the last step's, which is what its push velocity is derived from.
            body->setWorldTransform(b.motion.target);
            world.updateSingleAabb(body);
        } else if (v != b.writtenVersion) {
            // Moved in code: teleport, keeping the velocity. A version bump without a real
            // move (a parent touched, the same pose set again) leaves the body alone.
            Vector3 bp;
            Quaternion br;
            b.OriginPose(bp, br);
            Vector3 tp = t->Position();
            Quaternion tr = t->Rotation();
            if (!Finite(tp) || !Finite(tr)) {
                LeaveOut(b);
                continue;
            }
            // Moves below about 0.000001 units are ignored. The absolute value is needed because q
            // and -q are the same rotation.
            bool moved =
                (tp - bp).SqrMagnitude() > 1e-12f || std::abs(Quaternion::Dot(tr, br)) < 1.0f - 1e-9f;
            if (moved) {
                body->setWorldTransform(b.ComFrame(tp, tr));
                body->setInterpolationWorldTransform(body->getWorldTransform());
                body->activate(true);
                world.updateSingleAabb(body);
            }
            // Recorded even without a real move, so the comparison is not repeated at the next
            // sync.
            b.writtenVersion = v;
        }
        if (!b.isKinematic) {
            btVector3 lin = body->getLinearVelocity(), ang = body->getAngularVelocity();
            if (!Finite(FromBt(lin)) || !Finite(FromBt(ang))) {
                LeaveOut(b);  // set in code: the step would carry the body off to infinity
                continue;
            }
            // Frozen axes hold even against a velocity set in code.
            const btVector3& lf = body->getLinearFactor();
            const btVector3& af = body->getAngularFactor();
            btVector3 l2 = lin * lf, a2 = ang * af;
            float maxW = b.maxAngularVelocity;
            // Shortens the spin without turning its axis: (0, 20, 0) with a limit of 5 becomes (0,
            // 5, 0). A limit of zero or less means none.
            if (maxW > 0 && a2.length2() > maxW * maxW) a2 *= maxW / a2.length();
            if (l2 != lin) body->setLinearVelocity(l2);
            if (a2 != ang) body->setAngularVelocity(a2);
            // MakeContact needs the velocities from before the solver, and after the step Bullet
            // no longer has them.
            b.preVelocity = FromBt(l2);
            b.preAngular = FromBt(a2);
        } else {
            b.preVelocity = {};
            b.preAngular = {};
        }
        // Children moved relative to the body (a door opened in code) reshape the compound.
        for (ColliderEntry* c : b.children) {
            if (!c->c) continue;
            if ((c->c->GetGameObject()->Layer() & 31) != c->layer) {
                c->shapeDirty = true;  // the pair filter reads a body's layers at its rebuild
                structureDirty = true;
                continue;
            }
            Transform* ct = c->c->GetTransform();
            if (ct == t) continue;  // on the body's own object: moves with it by definition
            uint64_t cv = ct->Version();
            if (cv == c->version) continue;
            c->version = cv;
            // The child was moved to another parent, so AssignColliders has to find its new owner.
            if (OwningBody(c->c) != b.rb) {
                c->shapeDirty = true;
                structureDirty = true;
                continue;
            }
            Vector3 bp;
            Quaternion br;
            // The Bullet pose of a kinematic body may already be at its move target, while the
            // children still follow the transform; measuring against the transform avoids a false
            // offset.
            if (b.isKinematic) {
                bp = t->Position(), br = t->Rotation();
            } else {
                b.OriginPose(bp, br);
            }
            Quaternion inv = Quaternion::Inverse(br);
            Quaternion cr = ct->Rotation();
            Vector3 centre = inv * (ct->Position() + cr * c->shapeOffset - bp) - b.comLocal;
            btTransform rel = Pose(centre, inv * cr);
            // Differences below 0.0001 units are rounding from the round trip through world space
            // and would otherwise touch the compound again and again.
            if ((rel.getOrigin() - c->childPose.getOrigin()).length2() < 1e-8f &&
                std::abs(rel.getRotation().dot(c->childPose.getRotation())) > 1.0f - 1e-7f)
                continue;
            // A direct body has no compound whose child could be moved; a rebuild creates one.
            if (b.direct || !b.compound) {
                b.structureDirty = true;
                structureDirty = true;
                continue;
            }
            c->childPose = rel;
            // Only the pose and the bounds change. Centre of mass and inertia stay as they were at
            // the last rebuild.
            b.compound->updateChildTransform(c->childIndex, rel, true);
        }
    }
    // Now the colliders with an object of their own, static ones and triggers.
    for (auto& up : colliders) {
        ColliderEntry& e = *up;
        if (!e.c || !e.object || !e.inWorld) continue;
        int layer = e.c->GetGameObject()->Layer() & 31;
        if (layer != e.layer) {
            e.layer = layer;
            e.layerBits = 1u << layer;
            // The filter judged the existing pairs by the old layer.
            ReAdd(&e);
        }
        uint64_t v = e.c->GetTransform()->Version();
        if (v == e.version) continue;
        if (OwningBody(e.c) != (e.body ? e.body->rb : nullptr)) {
            e.shapeDirty = true;
            structureDirty = true;
            continue;
        }
        PlaceOwnObject(e);
        world.updateSingleAabb(e.object.get());
    }
    // Runs the whole sync again, including this function, so that rebuilt bodies and reassigned
    // colliders are ready before a step or query uses them.
    if (structureDirty) Sync();
}

// ---- 5. the step and the write-back -------------------------------------------------------

void PhysicsWorldImpl::Step(float dt) {
    // Brings in changes made in code, so the step starts from the current scene.
    Sync();
    // Hinge springs push like a torsion spring about the hinge axis.
    for (auto& j : joints) {
        auto* h = j->j ? dynamic_cast<HingeJoint*>(j->j) : nullptr;
        if (!h || !h->useSpring || !j->constraint || j->broken) continue;
        auto* hinge = static_cast<btHingeConstraint*>(j->constraint.get());
        float angle = hinge->getHingeAngle();
        // BuildJoint put the hinge axis into the Z column of the frame, so this column, turned by
        // the body, is the axis in world space.
        btVector3 axis = hinge->getRigidBodyA().getWorldTransform().getBasis() *
                         hinge->getAFrame().getBasis().getColumn(2);
        btVector3 wa = hinge->getRigidBodyA().getAngularVelocity(),
                  wb = hinge->getRigidBodyB().getAngularVelocity();
        float rate = axis.dot(wa - wb);
        float target = h->spring.targetPosition * SIMD_RADS_PER_DEG;
        // Example: spring 10, damper 1, 0.5 rad past the target and turning at 2 rad/s give -5 - 2
        // = -7.
        float torque = -h->spring.spring * (angle - target) - h->spring.damper * rate;
        hinge->getRigidBodyA().applyTorque(axis * torque);
        // The connected body gets the opposite torque; a joint to the world has nothing else to
        // push.
        if (j->b) hinge->getRigidBodyB().applyTorque(-axis * torque);
        // A sleeping body would not react to the torque.
        hinge->getRigidBodyA().activate();
    }
    // While set, Sync returns at once and the Remove functions leave Bullet's body and collider
    // lists alone.
    locked = true;
    // Zero substeps makes Bullet advance by exactly dt in one go, without its own clock or
    // interpolation.
    world.stepSimulation(dt, 0);
    locked = false;
    ++steps;
    // Poses are written first, then joint loads are judged, then pairs are read. The sync comes
    // last because it may remove objects and with them the manifolds RecordPairs depends on.
    PostStep(dt);
    CheckJoints(dt);
    RecordPairs();
    if (structureDirty) Sync();
}

void PhysicsWorldImpl::PostStep(float) {
    // Parents come before children in this list.
    for (BodyEntry* bp : writeOrder) {
        BodyEntry& b = *bp;
        if (!b.inWorld || !b.rb) continue;
        Transform* t = b.rb->GetTransform();
        if (b.isKinematic) {
            // A requested move lasts for one step; after it the transform takes over the new pose.
            if (b.hasMoveTarget) {
                b.hasMoveTarget = false;
                if (b.moveRotationSet)
                    t->SetPositionAndRotation(b.movePosition, b.moveRotation);
                else
                    t->SetPosition(b.movePosition);
                b.moveRotationSet = false;
            }
            b.writtenVersion = t->Version();
            continue;
        }
        // A sleeping body is normally skipped. If its transform changed all the same, for example
        // because its parent was just written, its world pose is set again.
        if (!b.body->isActive() && b.writtenVersion == t->Version()) continue;
        Vector3 p;
        Quaternion r;
        b.OriginPose(p, r);
        if (!Finite(p) || !Finite(r)) {
            LeaveOut(b);  // the transform keeps its last finite pose
            continue;
        }
        t->SetPositionAndRotation(p, r);
        // Without this the body's own write-back would look like a teleport at the next sync.
        b.writtenVersion = t->Version();
    }
}

// ---- 6. joints ----------------------------------------------------------------------------

void PhysicsWorldImpl::DropJoint(JointEntry& j) {
    if (j.constraint) {
        // A broken constraint was already taken out of the world by CheckJoints.
        if (!j.broken) world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.a = j.b = nullptr;
    j.builtConnectedRef = nullptr;
}

// Creates the constraint between the joint's body and the connected body, or the world if there is
// none. On failure it warns once per entry and leaves no constraint; Sync tries again later.
void PhysicsWorldImpl::BuildJoint(JointEntry& e) {
    e.dirty = false;
    Joint* j = e.j;
    Rigidbody* own = j->GetComponent<Rigidbody>();
    if (!own || !own->InWorld()) {
        if (!e.warned)
            Log::Warning("physics", "joint on \"{}\" has no Rigidbody on its object; it holds nothing",
                         j->GetGameObject()->Name());
        e.warned = true;
        return;
    }
    Rigidbody* other = j->connectedBody.Get();
    if (other && !other->InWorld())
        other = nullptr;  // a sleeping template or inactive part: link to the world
    if (other == own) {
        if (!e.warned)
            Log::Warning("physics", "joint on \"{}\" is connected to its own body",
                         j->GetGameObject()->Name());
        e.warned = true;
        return;
    }
    BodyEntry* a = static_cast<BodyEntry*>(own->entry_);
    BodyEntry* b = other ? static_cast<BodyEntry*>(other->entry_) : nullptr;
    // A pending rebuild can shift the centre of mass, to which the joint frames are relative, so
    // the bodies are rebuilt before the frames are computed.
    if (a->structureDirty || (b && b->structureDirty)) {
        BuildBody(*a);
        if (b && b->structureDirty) BuildBody(*b);
    }
    Transform* t = j->GetTransform();
    Vector3 worldAnchor = t->TransformPoint(j->anchor);
    Vector3 worldAxis = t->TransformDirection(j->axis);
    // An axis of zero length cannot be normalised; the object's right direction takes its place.
    if (worldAxis.SqrMagnitude() < 1e-12f) worldAxis = t->Right();
    worldAxis = worldAxis.Normalized();

    btRigidBody& ra = *a->body;
    // Bullet's shared fixed body stands for the world. Its pose is the identity, so frame B is
    // then simply in world space.
    btRigidBody& rb = b ? *b->body : btTypedConstraint::getFixedBody();
    btTransform worldToA = ra.getWorldTransform().inverse();
    btTransform worldToB = b ? rb.getWorldTransform().inverse() : btTransform::getIdentity();

    // A frame whose Z is the hinge axis, at the anchor, in world space.
    btVector3 z = ToBt(worldAxis), x, y;
    btPlaneSpace1(z, x, y);
    // The constructor takes rows, so x, y and z end up as the columns of the matrix.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btTransform frame(basis, ToBt(worldAnchor));
    btTransform inA = worldToA * frame, inB = worldToB * frame;

    std::unique_ptr<btTypedConstraint> c;
    if (auto* h = dynamic_cast<HingeJoint*>(j)) {
        auto hinge = std::make_unique<btHingeConstraint>(ra, rb, inA, inB, false);
        if (h->useLimits) {
            // Sorted, so limits entered as 90 and -90 work like -90 and 90.
            float lo = std::min(h->limits.min, h->limits.max) * SIMD_RADS_PER_DEG;
            float hi = std::max(h->limits.min, h->limits.max) * SIMD_RADS_PER_DEG;
            hinge->setLimit(lo, hi, 0.9f, 0.3f, 1.0f);
        }
        c = std::move(hinge);
    } else {
        c = std::make_unique<btFixedConstraint>(ra, rb, inA, inB);
    }
    e.feedback = btJointFeedback();
    // The constraint keeps this address and writes the loads to it, so the feedback lives in the
    // entry and has to outlast the constraint.
    c->setJointFeedback(&e.feedback);
    c->enableFeedback(true);
    // Bullet's argument asks whether to disable collisions between the two bodies, hence the
    // negation.
    world.addConstraint(c.get(), !j->enableCollision);
    e.constraint = std::move(c);
    e.a = a;
    e.b = b;
    // Stores the reference as set on the component, even if the joint was linked to the world
    // because that body is not in it. Otherwise Sync would see a difference each time and rebuild
    // the joint.
    e.builtConnectedRef = j->connectedBody.Get();
    e.worldAnchor = worldAnchor;
    ra.activate(true);
}

void PhysicsWorldImpl::CheckJoints(float) {
    for (auto& up : joints) {
        JointEntry& e = *up;
        if (!e.constraint || e.broken || !e.j) continue;
        btTypedConstraint* c = e.constraint.get();
        // Force and torque on the joint's own body, the torque taken about the pivot so a door's
        // weight hanging off its hinge counts as force, not as torque.
        const btTransform& ta = e.a->body->getWorldTransform();
        btTransform frameA = ta * (dynamic_cast<btHingeConstraint*>(c)
                                       ? static_cast<btHingeConstraint*>(c)->getAFrame()
                                       : static_cast<btFixedConstraint*>(c)->getFrameOffsetA());
        // Example: with r = (1, 0, 0) and f = (0, 10, 0), r x f is (0, 0, 10). If the feedback
        // torque is the same, nothing remains, and the load counts purely as force.
        btVector3 r = frameA.getOrigin() - ta.getOrigin();
        btVector3 f = e.feedback.m_appliedForceBodyA;
        btVector3 tq = e.feedback.m_appliedTorqueBodyA - r.cross(f);
        e.force = FromBt(f);
        e.torque = FromBt(tq);
        float fm = f.length(), tm = tq.length();
        if (fm > e.j->breakForce || tm > e.j->breakTorque) {
            world.removeConstraint(c);
            // The constraint object stays until DropJoint; the flag prevents a second removal, a
            // rebuild by Sync and another break event.
            e.broken = true;
            e.j->broken_ = true;
            // Bodies that rested on the joint must wake up, or they would go on hanging in the
            // air.
            e.a->body->activate(true);
            if (e.b) e.b->body->activate(true);
            QueuedEvent ev;
            ev.type = QueuedEvent::Type::JointBreak;
            ev.joint = e.j;
            // Reports the quantity that went over its limit, with force first: at breakForce 100 a
            // load of 120 reports 120, and if only the torque was too high, the torque is
            // reported.
            ev.force = fm > e.j->breakForce ? fm : tm;
            queue.push_back(std::move(ev));
        }
    }
}

}  // namespace engine
