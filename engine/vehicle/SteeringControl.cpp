/*
 * Eases the steer input, scales it by speed and writes one shared angle to the suspensions marked
 * as steered, then poses the steering wheel to match.
 */
#include "engine/vehicle/SteeringControl.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/Suspension.h"

namespace engine::vehicle {

ENGINE_COMPONENT(SteeringControl) {
    t.Field("steeredWheels", &SteeringControl::steeredWheels)
        .Field("maxSteerAngle", &SteeringControl::maxSteerAngle)
        .Field("steerCurve", &SteeringControl::steerCurve)
        .Field("steerRate", &SteeringControl::steerRate)
        .Field("wheelTurnRatio", &SteeringControl::wheelTurnRatio);
}

void SteeringControl::Awake() {
    rest_ = GetTransform()->LocalRotation();
}

void SteeringControl::Steer(float input, float speed, float dt) {
    // At 4 units per second and a 0.02 s step this moves 0.08, so centre to full lock takes about
    // a quarter second.
    steerAmount = Mathf::MoveTowards(steerAmount, Mathf::Clamp(input, -1.0f, 1.0f), steerRate * dt);
    float curve = steerCurve.keys.empty() ? 1.0f : steerCurve.Evaluate(std::fabs(speed));
    steerAngle = steerAmount * maxSteerAngle * curve;
    for (auto& ref : steeredWheels)
        if (Suspension* s = ref.Get())
            if (s->steered) s->steerAngle = steerAngle;
    // Built from the rest pose each time, so rotation never accumulates.
    GetTransform()->SetLocalRotation(rest_ * Quaternion::Euler(0.0f, 0.0f, -steerAngle * wheelTurnRatio));
}

}  // namespace engine::vehicle
