/*
 * Turns hits on a car part into one-way state changes, from attached to hanging on a hinge or
 * free. TakeHit scales the strength by distance and picks Loosen or TearOff. On the first detach
 * both call FirstDetach, which settles the health, then MakeBody, which gives the part a moving
 * body. A hinge that breaks by itself leaves the same free state as TearOff.
 */
#include "engine/vehicle/DetachablePart.h"

#include <algorithm>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Reflect.h"

namespace engine::vehicle {

ENGINE_COMPONENT(DetachablePart) {
    t.Field("health", &DetachablePart::health)
        .Field("mass", &DetachablePart::mass)
        .Field("looseStrength", &DetachablePart::looseStrength)
        .Field("breakStrength", &DetachablePart::breakStrength)
        .Field("damageRadius", &DetachablePart::damageRadius)
        .Field("hasHinge", &DetachablePart::hasHinge)
        .Field("hingeAnchor", &DetachablePart::hingeAnchor)
        .Field("hingeAxis", &DetachablePart::hingeAxis)
        .Field("hingeMin", &DetachablePart::hingeMin)
        .Field("hingeMax", &DetachablePart::hingeMax)
        .Field("hingeBreakForce", &DetachablePart::hingeBreakForce);
}

void DetachablePart::Awake() {
    // Starts at the parent so a Rigidbody on the part itself is not taken for the car's, and keeps
    // the result because MakeBody later cuts the parent link.
    if (Transform* parent = GetTransform()->Parent())
        car_ = parent->GetGameObject()->GetComponentInParent<Rigidbody>(true);
}

void DetachablePart::TakeHit(float strength, float distance) {
    if (Free()) return;
    // With the defaults, a hit of 10 at distance 0.5 is felt as 10 * 0.75 = 7.5, which loosens the
    // part but does not tear it off. A radius of zero or less disables both the falloff and the
    // range check.
    float falloff =
        damageRadius > 0.0f ? 1.0f - 0.5f * std::clamp(distance / damageRadius, 0.0f, 1.0f) : 1.0f;
    if (damageRadius > 0.0f && distance > damageRadius) return;
    float felt = strength * falloff;
    if (felt >= breakStrength)
        TearOff();
    else if (felt >= looseStrength && !detached)
        Loosen();
}

void DetachablePart::FirstDetach(bool willHang) {
    if (detached) return;
    detached = true;
    health = willHang ? std::min(health, 0.5f) : 0.0f;
}

Rigidbody* DetachablePart::MakeBody() {
    Rigidbody* carBody = car_.Get();
    Transform* t = GetTransform();
    // Sampled at the part's place on the car, so it flies on with the motion it had there.
    Vector3 pointVelocity = carBody ? carBody->GetPointVelocity(t->Position()) : Vector3{};
    Vector3 spin = carBody ? carBody->AngularVelocity() : Vector3{};
    t->SetParent(nullptr, true);
    auto* body = GetComponent<Rigidbody>();
    if (!body) body = GetGameObject()->AddComponent<Rigidbody>();
    body->mass = mass;
    body->angularDrag = 0.2f;
    body->maxAngularVelocity = 30.0f;
    body->SetVelocity(pointVelocity);
    body->SetAngularVelocity(spin);
    return body;
}

void DetachablePart::Loosen() {
    if (detached) return;
    bool willHang = hasHinge && car_.Get() != nullptr;
    FirstDetach(willHang);
    MakeBody();
    // With no hinge or no car, hanging stays false, so Free() holds and later hits are ignored.
    if (!willHang) return;
    auto* hinge = GetGameObject()->AddComponent<HingeJoint>();
    hinge->connectedBody = car_.Get();
    hinge->anchor = hingeAnchor;
    hinge->axis = hingeAxis;
    hinge->useLimits = true;
    hinge->limits.min = hingeMin;
    hinge->limits.max = hingeMax;
    hinge->breakForce = hingeBreakForce;
    hinge->breakTorque = hingeBreakForce;
    hinge->Refresh();
    joint = hinge;
    hanging = true;
}

void DetachablePart::TearOff() {
    if (Free()) return;
    if (!detached) {
        FirstDetach(false);
        MakeBody();
    }
    if (HingeJoint* hinge = joint.Get()) Object::Destroy(hinge);
    joint.Reset();
    hanging = false;
}

void DetachablePart::OnJointBreak(float) {
    // The hinge gave way on its own; the health stays what the first detach made it.
    joint.Reset();
    hanging = false;
}

}  // namespace engine::vehicle
