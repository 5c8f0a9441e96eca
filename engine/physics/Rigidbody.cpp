/*
 * Turns calls on a Rigidbody into calls on the Bullet body held by its world entry. Enabling the
 * component asks the current world for an entry, and disabling or destroying it hands the entry
 * back to the world that owns it. Without an entry, setters with a public field still store it,
 * forces, velocities and moves are dropped, and readers return zero or use the Transform. Velocity
 * and force calls pass through one gate that refuses kinematic bodies. Bullet keeps the body's
 * frame at the centre of mass, so positions and lever arms are converted from there.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {
BodyEntry* Entry(const Rigidbody* rb, void* entry) {
    return static_cast<BodyEntry*>(entry);
}

// Forces applied before the body's first step must still land on a body whose mass is known.
btRigidBody* Dynamic(void* entry) {
    auto* e = static_cast<BodyEntry*>(entry);
    // Tests the setting last applied to Bullet, not the public field. After a direct write to
    // isKinematic, forces follow the old mode until the settings are applied; SetIsKinematic
    // applies them at once.
    if (!e || e->isKinematic) return nullptr;
    return e->body.get();
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Goes through the entry's owner because the current App's world may be a different one.
    if (auto* e = Entry(this, entry_)) e->owner->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    // With no App there is no world, so the body stays without an entry.
    if (auto* w = CurrentWorld(true)) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (auto* e = Entry(this, entry_)) e->owner->RemoveBody(this);
}

void Rigidbody::SetMass(float kg) {
    // Bullet treats mass 0 as immovable, so zero, negative and NaN values become 1e-4 kg.
    mass = kg > 0 ? kg : 1e-4f;
    if (auto* e = Entry(this, entry_)) e->owner->ApplySettings(*e, false);
}
void Rigidbody::SetDrag(float d) {
    drag = d;
    if (auto* e = Entry(this, entry_)) e->owner->ApplySettings(*e, false);
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag = d;
    if (auto* e = Entry(this, entry_)) e->owner->ApplySettings(*e, false);
}
void Rigidbody::SetUseGravity(bool on) {
    useGravity = on;
    if (auto* e = Entry(this, entry_)) e->owner->ApplySettings(*e, false);
}
void Rigidbody::SetIsKinematic(bool on) {
    isKinematic = on;
    if (auto* e = Entry(this, entry_)) e->owner->ApplySettings(*e, false);
}
void Rigidbody::SetConstraints(int mask) {
    constraints = mask;
    auto* e = Entry(this, entry_);
    if (!e) return;
    // Must come before the velocity lines below, which read the factors for the new mask. With an
    // x factor of 0, velocity (3, 0, 4) becomes (0, 0, 4).
    e->owner->ApplySettings(*e, false);
    // Frozen axes stop at once, not at the next step.
    btRigidBody* b = e->body.get();
    b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
    b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
}
void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass = local;
    useAutoCenterOfMass = false;
    if (auto* e = Entry(this, entry_)) {
        // A new centre moves the frame that child shape poses are relative to, so applying
        // settings is not enough: the body is marked for rebuilding and synced at once.
        e->structureDirty = true;
        e->owner->structureDirty = true;
        e->owner->Sync();
    }
}

Vector3 Rigidbody::Velocity() const {
    auto* e = Entry(this, entry_);
    return e ? FromBt(e->body->getLinearVelocity()) : Vector3{};
}
void Rigidbody::SetVelocity(Vector3 v) {
    btRigidBody* b = Dynamic(entry_);
    if (!b) return;
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    // A sleeping body is not integrated, so without waking it the new velocity would have no
    // effect yet.
    b->activate(true);
}
Vector3 Rigidbody::AngularVelocity() const {
    auto* e = Entry(this, entry_);
    return e ? FromBt(e->body->getAngularVelocity()) : Vector3{};
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
    btRigidBody* b = Dynamic(entry_);
    if (!b) return;
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = Dynamic(entry_);
    if (!b) return;
    btVector3 f = ToBt(force);
    float m = mass > 0 ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying first cancels it: 5 m/s^2 on 1200 kg is
            // applied as 6000 N.
            b->applyCentralForce(f * m);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * m);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    // The axes come from the Transform. The force still acts at the centre of mass, so it adds no
    // spin.
    AddForce(GetTransform()->TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    btRigidBody* b = Dynamic(entry_);
    if (!b) return;
    btVector3 f = ToBt(force);
    // Bullet expects the lever arm from the centre of mass in world axes. A force (0, 10, 0) at
    // offset (2, 0, 0) gives torque (0, 0, 20).
    btVector3 rel = ToBt(worldPosition) - b->getWorldTransform().getOrigin();
    float m = mass > 0 ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * m, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * m, rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = Dynamic(entry_);
    if (!b) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        // Acceleration and velocity change ignore the inertia: scale by it.
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            btVector3 inv = b->getInvInertiaDiagLocal();
            btMatrix3x3 basis = b->getWorldTransform().getBasis();
            // The inverse inertia is diagonal only in the body frame, so the vector is divided
            // there and then rotated back. With inverse inertia 0.5 on x, a request of 3 becomes
            // 6, which Bullet multiplies back to 3.
            btVector3 local = t * basis;  // into the body frame
            // An axis with zero inverse inertia cannot turn; it gets 0 instead of a division by
            // zero.
            btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                             inv.z() > 0 ? local.z() / inv.z() : 0);
            btVector3 world = basis * scaled;
            if (mode == ForceMode::Acceleration)
                b->applyTorque(world);
            else
                b->applyTorqueImpulse(world);
            break;
        }
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(GetTransform()->TransformDirection(localTorque), mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* b = Dynamic(entry_);
    if (!b) return;
    Vector3 com = WorldCenterOfMass();
    // Lowering the origin tilts the push upwards and also lengthens the distance used for range
    // and falloff. With the centre 3 m to the side and a modifier of 4, the distance is 5: at
    // radius 10, force 1000 becomes 500, split into 300 sideways and 400 up.
    Vector3 from = position - Vector3{0, upwardsModifier, 0};
    Vector3 d = com - from;
    float dist = d.Magnitude();
    if (radius > 0 && dist > radius) return;
    // A radius of zero or less means no range limit and full force at every distance.
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // At the origin itself there is no direction to normalize, so the push goes straight up.
    Vector3 dir = dist > 1e-6f ? d / dist : Vector3::Up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    auto* e = Entry(this, entry_);
    if (!e) return;
    if (e->isKinematic) {
        // The first call of a new move clears the rotation flag, so an old target rotation is not
        // reused. If MoveRotation already started this move, its rotation is kept.
        if (!e->hasMoveTarget) e->moveRotationSet = false;
        e->hasMoveTarget = true;
        e->movePosition = position;
        return;
    }
    GetTransform()->SetPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    auto* e = Entry(this, entry_);
    if (!e) return;
    if (e->isKinematic) {
        // A move started by rotation alone still needs a position, so the current one is filled
        // in. A position already set by MovePosition is left as it is.
        if (!e->hasMoveTarget) e->movePosition = GetTransform()->Position();
        e->hasMoveTarget = true;
        e->moveRotationSet = true;
        e->moveRotation = rotation;
        return;
    }
    GetTransform()->SetRotation(rotation);
}

Vector3 Rigidbody::Position() const {
    auto* e = Entry(this, entry_);
    // An entry can exist while its body is out of the world, for example with a non-finite pose;
    // the Transform is then the source.
    if (!e || !e->inWorld) return GetTransform()->Position();
    Vector3 p;
    Quaternion r;
    e->OriginPose(p, r);
    return p;
}

Quaternion Rigidbody::Rotation() const {
    auto* e = Entry(this, entry_);
    if (!e || !e->inWorld) return GetTransform()->Rotation();
    // The centre-of-mass frame is only shifted from the object's, not turned, so no conversion is
    // needed.
    return FromBt(e->body->getWorldTransform().getRotation());
}

void Rigidbody::Sleep() {
    auto* e = Entry(this, entry_);
    if (!e || e->isKinematic) return;
    // Velocities are cleared first, otherwise the body would resume its old motion when woken.
    e->body->setLinearVelocity(btVector3(0, 0, 0));
    e->body->setAngularVelocity(btVector3(0, 0, 0));
    e->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (auto* e = Entry(this, entry_)) e->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    auto* e = Entry(this, entry_);
    return e && !e->isKinematic && !e->body->isActive();
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    auto* e = Entry(this, entry_);
    if (!e) return {};
    btVector3 rel = ToBt(worldPoint) - e->body->getWorldTransform().getOrigin();
    // Adds spin to the linear velocity: turning at (0, 2, 0) rad/s, a point at offset (0, 0, 3)
    // gains (6, 0, 0) m/s.
    return FromBt(e->body->getVelocityInLocalPoint(rel));
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(GetTransform()->TransformPoint(localPoint));
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    auto* e = Entry(this, entry_);
    if (!e || !e->inWorld) {
        // The automatic centre is not worked out here, so the object's origin stands in for it.
        Vector3 local = useAutoCenterOfMass ? Vector3{} : centerOfMass;
        return GetTransform()->Position() + GetTransform()->Rotation() * local;
    }
    return FromBt(e->body->getWorldTransform().getOrigin());
}

Vector3 Rigidbody::InertiaTensor() const {
    auto* e = Entry(this, entry_);
    if (!e) return {};
    btVector3 inv = e->body->getInvInertiaDiagLocal();
    // Bullet stores reciprocals: 0.25 reads back as 4 kg*m^2. An axis that cannot turn has inverse
    // 0 and is reported as 0, not infinity.
    return {inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0};
}

}  // namespace engine
