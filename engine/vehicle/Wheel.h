#pragma once
// Wheel: the rolling part under a Suspension. It holds the tire's grip and the visuals (the
// rim and the tire inside it), spins them with the road speed and can be torn off: then it
// is no longer `connected`, leaves the car as a loose body of its own and its suspension
// carries nothing any more.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/serial/Asset.h"

namespace engine::vehicle {

class Suspension;

class Wheel final : public Behaviour {
  public:
    float radius = 0.34f;  ///< m
    float width = 0.22f;   ///< m
    float mass = 18.0f;    ///< kg of the loose wheel once torn off
    float forwardGrip = 1.1f;
    float sidewaysGrip = 1.0f;
    float slideGrip = 0.8f;
    float sideStiffness = 0.6f;
    float rollingResistance = 0.015f;
    /// N of brake force at full brake input.
    float brakeForce = 3500.0f;
    Ref<Transform> rim;
    Ref<Transform> tire;
    Ref<Component> impactSnd;
    Asset<Mesh> rimMeshLoose;
    Asset<Mesh> tireMeshLoose;
    bool connected = true;
    /// Hit strength (m/s into the car at the wheel) that tears the wheel off.
    float detachStrength = 22.0f;
    /// m/s of suspension compression at touchdown that plays the impact sound.
    float impactSpeed = 3.0f;

    // State.
    float angularVelocity = 0.0f;  ///< rad/s about the axle, positive rolls forward
    float spinAngle = 0.0f;        ///< degrees, for the visuals
    Ref<GameObject> looseWheel;    ///< the object it became when torn off

    Suspension* GetSuspension() const;
    /// Tears the wheel off the car: it keeps its speed and tumbles away. Once only.
    void Detach();
    /// Places and spins the visuals after a step: drop below the mount in m, steer in degrees.
    void UpdateVisual(float drop, float steerDeg, float dt);
};

}  // namespace engine::vehicle
