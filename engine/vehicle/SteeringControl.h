#pragma once
// SteeringControl: turns the steered suspensions. The steer input eases toward the driver's
// value at `steerRate` per second, and the lock shrinks with speed along `steerCurve`
// (fraction of `maxSteerAngle` against m/s), so the car is nimble when slow and stable at
// speed while a hard turn at speed still breaks the rear loose. Its own transform is the
// steering wheel, turned `wheelTurnRatio` times the road-wheel angle about its local Z.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/vehicle/TorqueCurve.h"

namespace engine::vehicle {

class Suspension;

class SteeringControl final : public Behaviour {
  public:
    std::vector<Ref<Suspension>> steeredWheels;
    float maxSteerAngle = 34.0f;  ///< degrees at standstill
    TorqueCurve steerCurve{{{0.0f, 1.0f}, {10.0f, 0.75f}, {25.0f, 0.4f}, {40.0f, 0.28f}}};
    float steerRate = 4.0f;       ///< input units per second
    float wheelTurnRatio = 8.0f;  ///< steering wheel degrees per road-wheel degree

    // State.
    float steerAmount = 0.0f;  ///< -1..1 after easing
    float steerAngle = 0.0f;   ///< degrees applied to the wheels this step

    /// One physics step: input -1..1, speed in m/s, dt in seconds.
    void Steer(float input, float speed, float dt);

  protected:
    void Awake() override;

  private:
    Quaternion rest_;
};

}  // namespace engine::vehicle
