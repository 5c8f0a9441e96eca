#pragma once
// VehicleParent: the root of a drivable car, next to its Rigidbody. It takes the driver's
// accelerate (0..1), brake (0..1) and steer (-1 left .. 1 right) inputs and runs the car
// in one fixed order every physics step:
//
//   inputs -> reverse logic -> steering -> motor and gearbox -> wheel rays -> spring,
//   tire, anti-roll forces -> drag, downforce, air attitude -> speed and grounded wheels
//
// It runs late in the step (UpdateOrder 100), after input relays and the automatic driver
// have written this step's inputs. Holding the brake at a standstill for `reverseDelay`
// engages reverse (the brake then drives backwards and the accelerator brakes), the way
// a phone driving game with two pedals backs up.
//
// `wheels` lists the wheels left front, right front, left rear, right rear (more may follow).
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace engine::vehicle {

class GasMotor;
class SteeringControl;
class Wheel;

class VehicleParent final : public Behaviour {
  public:
    enum WheelIndex { LeftFront = 0, RightFront = 1, LeftRear = 2, RightRear = 3 };

    // Inputs (written by the driver, read each physics step).
    float accelInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    bool boostInput = false;

    std::vector<Ref<Wheel>> wheels;
    Ref<GasMotor> engine;
    Ref<SteeringControl> steeringControl;  ///< found below the car when not set
    Ref<Component> crashSnd;               ///< an AudioSource (or anything PlayEffect plays)
    Ref<Component> crashSparks;            ///< a ParticleSystem, moved to the contact and played

    // Tuning.
    float dragCoefficient = 0.42f;  ///< N per (m/s)^2 of air drag
    float downforce = 1.2f;         ///< N per (m/s)^2 pressing a grounded car down
    /// Angular acceleration per radian of tilt that levels the car in the air (rad/s^2).
    float airStabilize = 3.0f;
    float airAngularDamping = 0.6f;  ///< 1/s of spin lost in the air
    /// m of clear air below the centre of mass that counts as flying (levelling applies).
    float airCheckDistance = 1.2f;
    bool brakeIsReverse = true;
    float reverseSpeed = 1.0f;  ///< m/s below which a held brake can engage reverse
    float reverseDelay = 0.3f;  ///< s the brake must be held at a standstill
    /// Brake fraction applied when no pedal is pressed (rolling to a halt).
    float idleBrake = 0.04f;

    // State.
    float velMag = 0.0f;        ///< m/s, speed of the body
    float forwardSpeed = 0.0f;  ///< m/s along the car's forward, negative backwards
    int groundedWheels = 0;
    bool reversing = false;
    Ref<Rigidbody> rb;
    /// The wheels touched down after the car had been fully airborne for a moment: the
    /// first contact point and the closing speed along the car's up (m/s).
    Event<Vector3, float> onLanded;
    float airTime = 0.0f;  ///< s since the last grounded step

    void SetAccel(float v);
    void SetBrake(float v);
    void SetSteer(float v);
    void SetBoost(bool on) { boostInput = on; }

    /// Hash of the car's pose, velocities and drivetrain state: equal runs give equal hashes.
    uint64_t StateHash() const;

    int UpdateOrder() const override { return 100; }
    void FixedUpdate() override;
    void LateUpdate() override;

  protected:
    void Awake() override;

  private:
    bool InFreeFlight(Rigidbody* body) const;
    float reverseTimer_ = 0.0f;
};

}  // namespace engine::vehicle
