#pragma once
// Tire forces of one wheel contact for one physics step, in the wheel's ground frame
// (longitudinal along the rolling direction, lateral to its right).
//
// The lateral force is the force that would cancel the contact's sideways speed for the
// wheel's share of the car's mass within a step, scaled by `sideStiffness`; capped by the
// friction circle this behaves like a stiff tire at low slip (stable at speed, no creep on
// slopes) and lets go into a slide when the demand exceeds grip. While sliding the tire
// keeps only `slideGrip` of its grip, so a slide carries on until the driver catches it.
namespace engine::vehicle {

struct TireContact {
    float load = 0.0f;                 ///< N, normal force pushing the tire into the ground
    float longSpeed = 0.0f;            ///< m/s along the rolling direction at the contact
    float latSpeed = 0.0f;             ///< m/s to the wheel's right at the contact
    float driveForce = 0.0f;           ///< N asked by the drivetrain (torque / radius), signed
    float brakeForce = 0.0f;           ///< N the brakes can give (>= 0), against the rolling
    float massShare = 0.0f;            ///< kg of the car carried by this wheel (mass / grounded wheels)
    float dt = 0.02f;                  ///< s, the physics step
    float forwardGrip = 1.0f;          ///< friction coefficient along the rolling direction
    float sidewaysGrip = 1.0f;         ///< friction coefficient across it
    float sideStiffness = 0.6f;        ///< fraction of the sideways speed cancelled per step (0..1)
    float slideGrip = 0.8f;            ///< fraction of grip kept while sliding
    float rollingResistance = 0.015f;  ///< fraction of the load that resists rolling
};

struct TireForce {
    float longitudinal = 0.0f;  ///< N along the rolling direction
    float lateral = 0.0f;       ///< N to the wheel's right
    bool sliding = false;       ///< the demand exceeded the friction circle
};

TireForce ComputeTireForce(const TireContact& c);

}  // namespace engine::vehicle
