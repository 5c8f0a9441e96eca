#pragma once
// RampDemo: drives a car over a ramp with the automatic driver and reports the landing:
// "landed at x=.. y=.. z=.., jump distance .. m" (distance on the ground plane from where
// the wheels left the ramp to where they touched down). The headless runner's VehicleTest
// scene carries one.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine::vehicle {

class AutoDriver;
class VehicleParent;

class RampDemo final : public Behaviour {
  public:
    Ref<GameObject> car;       ///< the car's root (carries a VehicleParent)
    Ref<Transform> rampStart;  ///< a point on the ramp's centre line before it
    Ref<Transform> takeoff;    ///< the middle of the ramp's top edge
    float timeLimit = 40.0f;   ///< s before the driver gives up

    // Results.
    bool landed = false;
    Vector3 takeoffPoint;
    Vector3 landingPoint;
    float jumpDistance = 0.0f;

    void Update() override;

  protected:
    void Start() override;

  private:
    Ref<AutoDriver> driver_;
    bool reported_ = false;
};

}  // namespace engine::vehicle
