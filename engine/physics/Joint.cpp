/*
 * Adds a joint to the physics world on enable and removes it on disable or destruction, using
 * entry_ as the link to the world's record. Readings come from that record and fall back to zero
 * when there is no live constraint.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

Joint::~Joint() {
    if (auto* e = static_cast<JointEntry*>(entry_)) e->owner->RemoveJoint(this);
}

void Joint::OnEnable() {
    if (broken_) return;  // a broken joint stays broken
    if (auto* w = CurrentWorld(true)) w->AddJoint(this);
}

void Joint::OnDisable() {
    if (auto* e = static_cast<JointEntry*>(entry_)) e->owner->RemoveJoint(this);
}

Vector3 Joint::CurrentForce() const {
    auto* e = static_cast<JointEntry*>(entry_);
    return e && e->constraint && !e->broken ? e->force : Vector3{};
}

Vector3 Joint::CurrentTorque() const {
    auto* e = static_cast<JointEntry*>(entry_);
    return e && e->constraint && !e->broken ? e->torque : Vector3{};
}

void Joint::Refresh() {
    auto* e = static_cast<JointEntry*>(entry_);
    if (!e || e->broken) return;
    PhysicsWorldImpl* w = e->owner;
    // The old constraint is dropped first; the dirty mark then makes the sync build a new one from
    // the current fields.
    w->DropJoint(*e);
    e->dirty = true;
    w->Sync();
}

float HingeJoint::Angle() const {
    auto* e = static_cast<JointEntry*>(entry_);
    if (!e || !e->constraint || e->broken) return 0.0f;
    // Bullet reports the hinge angle in radians.
    return static_cast<btHingeConstraint*>(e->constraint.get())->getHingeAngle() * SIMD_DEGS_PER_RAD;
}

}  // namespace engine
