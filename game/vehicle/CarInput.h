#pragma once
// The input relay between the HUD and the vehicle: each physics step it hands accelerate,
// brake and steer (in that order) to the vehicle root.
#include "engine/core/Behaviour.h"
#include "engine/vehicle/VehicleParent.h"

namespace Crashline {

class CarInput : public engine::Behaviour {
  public:
    engine::Ref<engine::vehicle::VehicleParent> vp;
    float accelValue = 0;  ///< 0..1
    float brakeValue = 0;  ///< 0..1
    float steerValue = 0;  ///< -1 (left) .. 1

    /// Before the vehicle reads its inputs in the same step.
    int UpdateOrder() const override { return -100; }
    void FixedUpdate() override;

  protected:
    void OnEnable() override;
};

}  // namespace Crashline
