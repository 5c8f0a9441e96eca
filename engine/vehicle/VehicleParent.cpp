/*
 * Turns pedal and steering inputs into forces on the car's Rigidbody in each physics step and
 * places the wheel visuals afterwards. FixedUpdate passes over the suspensions twice: all of them
 * sense the ground first, then each applies its forces, because the weight share depends on the
 * final grounded count. That count also drives the air time, the landing event and the choice
 * between downforce and levelling. LateUpdate moves the visuals from what the suspensions last
 * stored. StateHash folds pose, motion and drivetrain into one number for comparing runs.
 */
#include "engine/vehicle/VehicleParent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/GearboxTransmission.h"
#include "engine/vehicle/SteeringControl.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/Wheel.h"

namespace engine::vehicle {

// Inputs, references and tuning are registered here; running state such as reversing, airTime and
// groundedWheels is not, and rb is looked up in Awake instead.
ENGINE_COMPONENT(VehicleParent) {
    t.Field("accelInput", &VehicleParent::accelInput)
        .Field("brakeInput", &VehicleParent::brakeInput)
        .Field("steerInput", &VehicleParent::steerInput)
        .Field("boostInput", &VehicleParent::boostInput)
        .Field("wheels", &VehicleParent::wheels)
        .Field("engine", &VehicleParent::engine)
        .Field("steeringControl", &VehicleParent::steeringControl)
        .Field("crashSnd", &VehicleParent::crashSnd)
        .Field("crashSparks", &VehicleParent::crashSparks)
        .Field("dragCoefficient", &VehicleParent::dragCoefficient)
        .Field("downforce", &VehicleParent::downforce)
        .Field("airStabilize", &VehicleParent::airStabilize)
        .Field("airAngularDamping", &VehicleParent::airAngularDamping)
        .Field("airCheckDistance", &VehicleParent::airCheckDistance)
        .Field("brakeIsReverse", &VehicleParent::brakeIsReverse)
        .Field("reverseSpeed", &VehicleParent::reverseSpeed)
        .Field("reverseDelay", &VehicleParent::reverseDelay)
        .Field("idleBrake", &VehicleParent::idleBrake);
}

// References already set are kept; the search below the car only fills empty ones. Either may
// still be null afterwards, so each use checks it.
void VehicleParent::Awake() {
    rb = GetComponent<Rigidbody>();
    if (!steeringControl) steeringControl = GetComponentInChildren<SteeringControl>(true);
    if (!engine) engine = GetComponentInChildren<GasMotor>(true);
}

// The setters hold the input ranges; FixedUpdate uses the fields as they stand, so a value written
// directly to a field is not clamped.
void VehicleParent::SetAccel(float v) {
    accelInput = Mathf::Clamp01(v);
}
void VehicleParent::SetBrake(float v) {
    brakeInput = Mathf::Clamp01(v);
}
void VehicleParent::SetSteer(float v) {
    steerInput = Mathf::Clamp(v, -1.0f, 1.0f);
}

void VehicleParent::FixedUpdate() {
    Rigidbody* body = rb.Get();
    // Without a simulated body the whole step is skipped, so speeds, air time and the reverse
    // timer keep their last values.
    if (!body || body->isKinematic) return;
    float dt = Time::DeltaTime();
    if (dt <= 0.0f) return;
    Transform* t = GetTransform();
    Vector3 velocity = body->Velocity();
    forwardSpeed = Vector3::Dot(velocity, t->Forward());

    // Two pedals: a brake held at a standstill turns into reverse, the accelerator ends it.
    if (brakeIsReverse) {
        // forwardSpeed is signed, so a car already rolling backwards qualifies too. With the
        // default 0.3 s delay and a 0.02 s step, reverse engages after about 15 steps. Releasing
        // the brake clears the timer but does not leave reverse.
        if (!reversing && brakeInput > 0.1f && accelInput < 0.1f && forwardSpeed < reverseSpeed) {
            reverseTimer_ += dt;
            if (reverseTimer_ >= reverseDelay) reversing = true;
        } else if (brakeInput <= 0.1f) {
            reverseTimer_ = 0.0f;
        }
        // Leaving reverse needs the accelerator and a backward speed under reverseSpeed. At -5 m/s
        // the accelerator still acts as the brake; once the car is slower than -1 m/s it drives
        // forward again.
        if (reversing && accelInput > 0.1f && forwardSpeed > -reverseSpeed) {
            reversing = false;
            reverseTimer_ = 0.0f;
        }
    }
    // In reverse the pedals swap roles, so the code below needs only one throttle and one brake
    // value.
    float throttle = reversing ? brakeInput : accelInput;
    float brakePedal = reversing ? accelInput : brakeInput;
    // With both pedals released, the default 0.04 on a wheel with 3500 N of brake force asks for
    // 140 N.
    if (throttle < 0.05f && brakePedal < 0.05f) brakePedal = idleBrake;

    if (SteeringControl* steering = steeringControl.Get()) steering->Steer(steerInput, forwardSpeed, dt);
    if (GasMotor* motor = engine.Get()) motor->Drive(throttle, reversing, boostInput, dt);

    // All rays first, so each tire knows how many wheels share the car's weight.
    std::vector<Suspension*> suspensions;
    suspensions.reserve(wheels.size());
    groundedWheels = 0;
    for (auto& ref : wheels) {
        Wheel* w = ref.Get();
        Suspension* s = w ? w->GetSuspension() : nullptr;
        if (!s) continue;
        suspensions.push_back(s);
        if (s->Sense(body)) ++groundedWheels;
    }
    if (groundedWheels == 0) {
        airTime += dt;
    } else {
        // Bumps that lift every wheel for a step or two are not flights.
        if (airTime > 0.1f) {
            // The first grounded suspension in wheel order gives the landing point; the car's own
            // position is only the fallback.
            Vector3 point = t->Position();
            for (Suspension* s : suspensions)
                if (s->grounded) {
                    point = s->contactPoint;
                    break;
                }
            // Velocity was read before this step's forces, so it is still the touchdown speed: an
            // upright car falling at 3 m/s reports 3, and one moving along its up reports 0.
            // airTime is cleared after the event, so listeners can still read how long the flight
            // was.
            onLanded.Invoke(point, std::max(0.0f, -Vector3::Dot(velocity, t->Up())));
        }
        airTime = 0.0f;
    }
    // A 1200 kg car on three grounded wheels gives each a 400 kg share. The minimum of 1 avoids
    // dividing by zero in the air.
    float massShare = body->mass / static_cast<float>(std::max(groundedWheels, 1));
    for (Suspension* s : suspensions) {
        Wheel* w = s->wheel.Get();
        float brake = w ? brakePedal * w->brakeForce : 0.0f;
        s->ApplyForces(body, massShare, brake, dt);
    }

    Vector3 up = t->Up();
    float speed = velocity.Magnitude();
    // Multiplying the velocity by its own length makes drag grow with the square of speed: 0.42 at
    // 20 m/s gives 168 N against the motion.
    if (speed > 0.01f) body->AddForce(-velocity * (speed * dragCoefficient));
    if (groundedWheels > 0) {
        body->AddForce(-up * (downforce * speed * speed));
    } else if (InFreeFlight(body)) {
        // Level the car gently in the air so ramps end on four wheels; a real tumble is
        // too strong for it and the car still rolls over. Never on the ground: a car on
        // its roof or side stays there.
        Vector3 tilt = Vector3::Cross(up, Vector3::Up());
        Vector3 spin = body->AngularVelocity();
        body->AddTorque(tilt * airStabilize - spin * airAngularDamping, ForceMode::Acceleration);
    }
    velMag = speed;
}

// Casts from inside the car, so its own colliders can be among the hits and are skipped. All hits
// are checked because the car's floor could otherwise hide the ground behind it. Static ground has
// no rigidbody and so counts as an obstacle.
bool VehicleParent::InFreeFlight(Rigidbody* body) const {
    Vector3 from = body->WorldCenterOfMass();
    for (const RaycastHit& hit : Physics::RaycastAll(from, Vector3::Down(), airCheckDistance,
                                                     Physics::AllLayers, QueryTriggerInteraction::Ignore))
        if (hit.rigidbody != body) return false;
    return true;
}

void VehicleParent::LateUpdate() {
    float dt = Time::DeltaTime();
    for (auto& ref : wheels) {
        Wheel* w = ref.Get();
        Suspension* s = w ? w->GetSuspension() : nullptr;
        if (!s) continue;
        // The wheel hangs by the travel the spring has not used: 0.20 m of travel with 0.05 m
        // compressed drops it 0.15 m. In the air it hangs at full travel.
        float drop =
            s->grounded ? std::max(0.0f, s->EffectiveTravel() - s->compression) : s->EffectiveTravel();
        w->UpdateVisual(drop, s->steerAngle, dt);
    }
}

namespace {
// XORs each byte in, then multiplies, as FNV-1a does, so the order of the values matters as well
// as their content.
void HashBytes(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}
// Hashes the exact bits, with no tolerance: the smallest rounding difference changes the result,
// and 0.0 and -0.0 hash differently.
void HashFloat(uint64_t& h, float f) {
    HashBytes(h, &f, sizeof f);
}
void HashVec(uint64_t& h, Vector3 v) {
    HashFloat(h, v.x);
    HashFloat(h, v.y);
    HashFloat(h, v.z);
}
}  // namespace

// Missing parts are skipped rather than hashed as zero. Adding, removing or reordering a value
// changes every hash, so stored hashes would no longer match.
uint64_t VehicleParent::StateHash() const {
    uint64_t h = 1469598103934665603ull;
    const Transform* t = GetTransform();
    HashVec(h, t->Position());
    Quaternion q = t->Rotation();
    HashFloat(h, q.x);
    HashFloat(h, q.y);
    HashFloat(h, q.z);
    HashFloat(h, q.w);
    if (Rigidbody* body = rb.Get()) {
        HashVec(h, body->Velocity());
        HashVec(h, body->AngularVelocity());
    }
    if (GasMotor* motor = engine.Get()) {
        HashFloat(h, motor->rpm);
        HashFloat(h, motor->health);
        if (GearboxTransmission* box = motor->transmission.Get())
            HashBytes(h, &box->currentGear, sizeof box->currentGear);
    }
    for (auto& ref : wheels)
        if (Wheel* w = ref.Get()) {
            HashFloat(h, w->angularVelocity);
            HashBytes(h, &w->connected, sizeof w->connected);
        }
    return h;
}

}  // namespace engine::vehicle
