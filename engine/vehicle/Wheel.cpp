/*
 * Finds the suspension a wheel hangs from, poses its visuals and turns it into a free body when
 * torn off. The connected flag ties these together: Detach clears it, which stops UpdateVisual and
 * makes a second Detach do nothing. Detach leaves the Wheel component under the car and moves only
 * the rim to the new object.
 */
#include "engine/vehicle/Wheel.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/DriveForce.h"
#include "engine/vehicle/Effects.h"
#include "engine/vehicle/Suspension.h"

namespace engine::vehicle {

ENGINE_COMPONENT(Wheel) {
    t.Field("radius", &Wheel::radius)
        .Field("width", &Wheel::width)
        .Field("mass", &Wheel::mass)
        .Field("forwardGrip", &Wheel::forwardGrip)
        .Field("sidewaysGrip", &Wheel::sidewaysGrip)
        .Field("slideGrip", &Wheel::slideGrip)
        .Field("sideStiffness", &Wheel::sideStiffness)
        .Field("rollingResistance", &Wheel::rollingResistance)
        .Field("brakeForce", &Wheel::brakeForce)
        .Field("rim", &Wheel::rim)
        .Field("tire", &Wheel::tire)
        .Field("impactSnd", &Wheel::impactSnd)
        .Field("rimMeshLoose", &Wheel::rimMeshLoose)
        .Field("tireMeshLoose", &Wheel::tireMeshLoose)
        .Field("connected", &Wheel::connected)
        .Field("detachStrength", &Wheel::detachStrength)
        .Field("impactSpeed", &Wheel::impactSpeed);
}

// Searches the parents on every call and keeps nothing; callers must handle null.
Suspension* Wheel::GetSuspension() const {
    return GetComponentInParent<Suspension>(true);
}

// Steering turns the wheel's own transform and rolling turns the rim below it, so the two
// rotations stay separate. The mount offset must live in the parent, since the local x and z are
// set to zero here.
void Wheel::UpdateVisual(float drop, float steerDeg, float dt) {
    if (!connected) return;
    GetTransform()->SetLocalPositionAndRotation({0.0f, -drop, 0.0f}, Quaternion::Euler(0.0f, steerDeg, 0.0f));
    // At 10 rad/s, a 0.02 s step adds about 11.5 degrees. Repeat wraps both ways, so rolling back
    // from 0 to -10 becomes 350.
    spinAngle = Mathf::Repeat(spinAngle + angularVelocity * Mathf::Rad2Deg * dt, 360.0f);
    if (Transform* r = rim.Get()) r->SetLocalRotation(Quaternion::Euler(spinAngle, 0.0f, 0.0f));
}

void Wheel::Detach() {
    if (!connected) return;
    // Cleared before anything else, so a repeated call cannot create a second loose body.
    connected = false;
    Suspension* s = GetSuspension();
    Rigidbody* car = s ? s->GetComponentInParent<Rigidbody>(true) : nullptr;
    Transform* t = GetTransform();

    // The wheel becomes a body of its own where it stands, keeping the car's speed there.
    GameObject* loose = GameObject::Create(GetGameObject()->Name() + " (loose)");
    loose->SetLayer(GetGameObject()->Layer());
    loose->GetTransform()->SetPositionAndRotation(t->Position(), t->Rotation());
    auto* body = loose->AddComponent<Rigidbody>();
    body->mass = mass;
    body->angularDrag = 0.3f;
    // For a wheel of 0.34 m radius, 60 rad/s matches rolling at about 20 m/s.
    body->maxAngularVelocity = 60.0f;
    auto* shape = loose->AddComponent<SphereCollider>();
    shape->radius = radius;
    // Only the rim is reparented; a tire below it comes along.
    if (Transform* r = rim.Get()) r->SetParent(loose->GetTransform(), true);
    // The loose meshes replace the car's rim and tire drawing once they are off the car.
    if (rimMeshLoose)
        if (Transform* r = rim.Get())
            if (auto* mf = r->GetComponent<MeshFilter>()) mf->mesh = rimMeshLoose;
    if (tireMeshLoose)
        if (Transform* tr = tire.Get())
            if (auto* mf = tr->GetComponent<MeshFilter>()) mf->mesh = tireMeshLoose;
    if (car) {
        // The velocity at the wheel includes the car's rotation: yawing at 2 rad/s with the wheel
        // 1.5 m from the axis adds 3 m/s.
        body->SetVelocity(car->GetPointVelocity(t->Position()));
        body->SetAngularVelocity(car->AngularVelocity());
    }
    looseWheel = loose;
    // VehicleParent's StateHash still reads this value and connected after the wheel is gone.
    angularVelocity = 0.0f;
    PlayEffect(impactSnd.Get());
}

}  // namespace engine::vehicle
