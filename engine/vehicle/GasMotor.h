#pragma once
// GasMotor: turns the throttle into torque for its output drives (normally one gearbox).
//
// Torque = maxTorque x torqueCurve(rpm / maxRPM) x throttle x the health factor x boost.
// The rpm follows the drivetrain's feedback (wheel speed through the gear ratios), never
// below idle. `health` starts at 1 and only falls: the car's damage component wears it on
// hard hits; a motor below `smokeHealth` smokes and one at 0 gives no torque at all.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/vehicle/DriveForce.h"
#include "engine/vehicle/TorqueCurve.h"

namespace engine::vehicle {

class GearboxTransmission;

class GasMotor final : public Behaviour {
  public:
    float health = 1.0f;
    /// Torque fraction against rpm fraction (0..1 of maxRPM).
    TorqueCurve torqueCurve{{{0.0f, 0.55f}, {0.15f, 0.7f}, {0.55f, 1.0f}, {0.85f, 0.9f}, {1.0f, 0.0f}}};
    float maxTorque = 260.0f;  ///< Nm at the peak of the curve
    float maxRPM = 7000.0f;
    float idleRPM = 900.0f;
    /// How fast the rpm follows the drivetrain, per second (bigger is snappier).
    float rpmResponse = 10.0f;
    /// Torque left at health 0+ (linear up to 1 at full health).
    float damagedPower = 0.35f;
    /// Health below which the smoke effect plays.
    float smokeHealth = 0.5f;
    /// Torque multiplier while boosting.
    float boostPower = 1.5f;
    std::vector<Ref<DriveComponent>> outputDrives;
    Ref<GearboxTransmission> transmission;
    Ref<Component> boostLoopSnd;
    std::vector<Ref<Component>> boostParticles;
    Ref<Component> smoke;

    // State.
    float rpm = 900.0f;
    float throttle = 0.0f;
    float torque = 0.0f;
    bool boosting = false;

    /// One physics step: throttle 0..1 (the vehicle root feeds the accelerate or, in
    /// reverse, the brake input), wantReverse selects the reverse gear. dt in seconds.
    void Drive(float throttleInput, bool wantReverse, bool boost, float dt);
    /// Lowers health by `amount` (clamped to 0); health never rises.
    void Damage(float amount);
    /// Torque the motor gives at `rpmNow` with full throttle and its current health.
    float AvailableTorque(float rpmNow) const;

  protected:
    void Awake() override;

  private:
    bool smoking_ = false;
};

}  // namespace engine::vehicle
