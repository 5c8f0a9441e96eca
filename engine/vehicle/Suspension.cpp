/*
 * Simulates one wheel corner in two stages: a ray finds the ground and sets the compression, then
 * spring, damper, anti-roll and tire forces are applied to the body. The anti-roll term reads the
 * opposite corner's compression, so both corners need sensing before either applies forces. The
 * wheel's spin is updated last and becomes the rpm reported to the drivetrain.
 */
#include "engine/vehicle/Suspension.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/Effects.h"
#include "engine/vehicle/TireFriction.h"
#include "engine/vehicle/Wheel.h"

namespace engine::vehicle {

ENGINE_COMPONENT(Suspension) {
    t.Field("spring", &Suspension::spring)
        .Field("damper", &Suspension::damper)
        .Field("travel", &Suspension::travel)
        .Field("bumpStop", &Suspension::bumpStop)
        .Field("antiRoll", &Suspension::antiRoll)
        .Field("steered", &Suspension::steered)
        .Field("driven", &Suspension::driven)
        .Field("oppositeWheel", &Suspension::oppositeWheel)
        .Field("wheel", &Suspension::wheel)
        .Field("jammed", &Suspension::jammed)
        .Field("jammedTravel", &Suspension::jammedTravel)
        .Field("jammedToe", &Suspension::jammedToe)
        .Field("forceLift", &Suspension::forceLift);
}

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * Mathf::PI);
}

void Suspension::Awake() {
    if (!wheel) wheel = GetComponentInChildren<Wheel>(true);
}

void Suspension::Jam() {
    jammed = true;
}

bool Suspension::Sense(Rigidbody* body) {
    Wheel* w = wheel.Get();
    // Cleared first, so a miss or a lost wheel cannot leave last step's ground behind.
    groundBody_ = nullptr;
    groundCollider_ = nullptr;
    grounded = false;
    if (!w || !w->connected || !body) {
        compression = 0.0f;
        return false;
    }
    Transform* car = body->GetGameObject()->GetTransform();
    Vector3 origin = GetTransform()->Position();
    Vector3 down = -car->Up();
    // With 0.3 m of travel and a 0.35 m wheel the ray is 0.65 m long; a hit at 0.55 m means 0.1 m
    // of compression.
    float length = EffectiveTravel() + w->radius;
    // The car's own colliders sit around the mount; only the world counts as ground.
    for (const RaycastHit& hit :
         Physics::RaycastAll(origin, down, length, Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
        if (hit.rigidbody == body) continue;
        grounded = true;
        compression = std::max(0.0f, length - hit.distance);
        contactPoint = hit.point;
        contactNormal = hit.normal;
        groundBody_ = hit.rigidbody;
        groundCollider_ = hit.collider;
        break;
    }
    if (!grounded) compression = 0.0f;
    return grounded;
}

void Suspension::ApplyForces(Rigidbody* body, float massShare, float brakeForce, float dt) {
    Wheel* w = wheel.Get();
    sliding = false;
    if (!w || !body || dt <= 0.0f) return;
    if (!w->connected) {
        load = 0.0f;
        return;
    }
    Transform* car = body->GetGameObject()->GetTransform();
    Vector3 up = car->Up();
    float steer = steerAngle + (jammed ? jammedToe : 0.0f);
    Vector3 forward = Quaternion::AngleAxis(steer, up) * car->Forward();

    if (!grounded) {
        // Free wheel: the motor spins it up, air and bearings slow it down.
        load = 0.0f;
        // Zero marks the wheel as airborne, which lets the next contact count as an impact.
        lastCompression_ = 0.0f;
        // At 150 N*m and a 0.02 s step the torque adds 2 rad/s per step; the 1% loss alone would
        // settle that at 200, so the clamp holds it at 150.
        w->angularVelocity =
            Mathf::Clamp(w->angularVelocity * 0.99f + drive.torque * dt / 1.5f, -150.0f, 150.0f);
        return;
    }

    float usable = EffectiveTravel();
    // Needs the previous compression, so it comes before the value is overwritten below.
    float compressionSpeed = (compression - lastCompression_) / dt;
    if (lastCompression_ <= 0.0f && compressionSpeed > w->impactSpeed) PlayEffect(w->impactSnd.Get());
    lastCompression_ = compression;
    float springForce = spring * std::min(compression, usable);
    // With the default values, 0.35 m of compression gives 9600 N from the spring plus 12800 N
    // from the bump stop.
    if (compression > usable) springForce += spring * bumpStop * (compression - usable);
    float force = springForce + damper * compressionSpeed;
    // Compressions of 0.15 and 0.10 m add 300 N here and take 300 N off the other side.
    if (Suspension* other = oppositeWheel.Get()) force += antiRoll * (compression - other->compression);
    // A fast rebound can make the damper outweigh the spring, but the ground cannot pull the car
    // down.
    force = std::max(force, 0.0f);
    load = force;
    body->AddForceAtPosition(up * force, contactPoint);

    Vector3 normal = contactNormal;
    Vector3 rolling = Vector3::ProjectOnPlane(forward, normal).Normalized();
    Vector3 side = Vector3::Cross(normal, rolling);
    Vector3 velocity = body->GetPointVelocity(contactPoint);
    // Slip is measured against the ground's own motion, so a car resting on a moving platform is
    // not dragged off it.
    if (groundBody_) velocity -= groundBody_->GetPointVelocity(contactPoint);

    TireContact c;
    // A landing spikes the spring force; the tire does not grip many times harder for it.
    c.load = std::min(force, massShare * 9.81f * 3.0f);
    c.longSpeed = Vector3::Dot(velocity, rolling);
    c.latSpeed = Vector3::Dot(velocity, side);
    // The radius floor keeps a tiny wheel from dividing by zero.
    c.driveForce = driven ? drive.torque / std::max(w->radius, 0.05f) : 0.0f;
    c.brakeForce = brakeForce;
    c.massShare = massShare;
    c.dt = dt;
    c.forwardGrip = w->forwardGrip;
    c.sidewaysGrip = w->sidewaysGrip;
    c.slideGrip = w->slideGrip;
    c.sideStiffness = w->sideStiffness;
    c.rollingResistance = w->rollingResistance;
    TireForce f = ComputeTireForce(c);
    sliding = f.sliding;
    body->AddForceAtPosition(rolling * f.longitudinal + side * f.lateral, contactPoint + up * forceLift);
    // A movable body underneath takes the equal and opposite push, including the car's weight on
    // this corner.
    if (groundBody_ && !groundBody_->isKinematic)
        groundBody_->AddForceAtPosition(-(rolling * f.longitudinal + side * f.lateral + up * force),
                                        contactPoint);

    // On the ground the wheel simply follows the road speed, replacing any spin gained in the air.
    w->angularVelocity = c.longSpeed / std::max(w->radius, 0.05f);
}

void Suspension::PropagateFeedback() {
    Wheel* w = wheel.Get();
    // 100 rad/s reads as about 955 rpm. A detached wheel reports 0.
    drive.feedbackRPM = (w && w->connected) ? w->angularVelocity * kRadPerSecToRpm : 0.0f;
}

}  // namespace engine::vehicle
