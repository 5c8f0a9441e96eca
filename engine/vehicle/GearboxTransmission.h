#pragma once
// GearboxTransmission: an automatic gearbox between the motor and the driven suspensions.
// `gears` holds the ratios by index: 0 reverse (negative), 1 neutral (0), then the forward
// gears. It shifts up above `upshiftRPM` and down below `downshiftRPM` (fractions of the
// motor's maximum rpm), cutting the torque for `shiftDelay` seconds of each shift.
#include <vector>

#include "engine/core/Object.h"
#include "engine/vehicle/DriveForce.h"

namespace engine::vehicle {

class GearboxTransmission final : public DriveComponent {
  public:
    std::vector<float> gears{-3.4f, 0.0f, 3.4f, 2.1f, 1.5f, 1.15f, 0.9f};
    float finalDrive = 3.6f;
    /// Gear engaged when driving forward from reverse or rest (first forward gear).
    int startGear = 2;
    bool automatic = true;
    float upshiftRPM = 0.88f;
    float downshiftRPM = 0.42f;
    float shiftDelay = 0.2f;
    /// The driven links, torque split evenly (the rear suspensions on a rear-driven car).
    std::vector<Ref<DriveComponent>> outputDrives;

    // State.
    int currentGear = 2;
    float shiftTimer = 0.0f;

    float Ratio() const;
    bool InReverse() const { return currentGear == 0; }
    bool Shifting() const { return shiftTimer > 0.0f; }
    /// One step of the automatic: picks reverse when asked, else shifts by the motor's rpm
    /// fraction (0..1). dt in seconds.
    void UpdateGear(float motorRpmFraction, bool wantReverse, float dt);
    /// Pure shift rule, for tests and tools: the gear after one decision.
    int ChooseGear(int gear, float motorRpmFraction, bool wantReverse) const;

    void PropagateFeedback() override;
    void PropagateTorque() override;

  protected:
    void Awake() override;
};

}  // namespace engine::vehicle
