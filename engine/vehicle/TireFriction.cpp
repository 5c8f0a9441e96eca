#include "engine/vehicle/TireFriction.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicle {

TireForce ComputeTireForce(const TireContact& c) {
    TireForce out;
    if (c.load <= 0.0f || c.dt <= 0.0f) return out;

    // Braking and rolling resistance never push the car backwards past standstill: the
    // most they can do in a step is stop the wheel's share of the mass.
    float stopForce = std::fabs(c.longSpeed) * c.massShare / c.dt;
    float resist = std::min(std::max(c.brakeForce, 0.0f) + c.rollingResistance * c.load, stopForce);
    float longitudinal = c.driveForce - (c.longSpeed >= 0.0f ? resist : -resist);
    float lateral = -c.latSpeed * c.massShare / c.dt * std::clamp(c.sideStiffness, 0.0f, 1.0f);

    // Friction ellipse: scale the longitudinal demand into the lateral grip's units.
    float fwdMax = c.load * std::max(c.forwardGrip, 0.0f);
    float sideMax = c.load * std::max(c.sidewaysGrip, 0.0f);
    if (fwdMax <= 0.0f || sideMax <= 0.0f) return out;
    float u = longitudinal / fwdMax;
    float v = lateral / sideMax;
    float demand = std::sqrt(u * u + v * v);
    if (demand > 1.0f) {
        float keep = std::clamp(c.slideGrip, 0.0f, 1.0f) / demand;
        longitudinal *= keep;
        lateral *= keep;
        out.sliding = true;
    }
    out.longitudinal = longitudinal;
    out.lateral = lateral;
    return out;
}

}  // namespace engine::vehicle
