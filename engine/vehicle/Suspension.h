#pragma once
// Suspension: one corner of a raycast vehicle. Its object is the mount point on the car
// body; the Wheel hangs below it on a child object. Every physics step the vehicle root asks
// it to Sense() the ground (a ray from the mount down the car's up axis, `travel` + wheel
// radius long) and then to ApplyForces(): the spring and damper push the body up at the
// contact, and the tire pushes it along the ground (TireFriction).
//
// A jammed suspension (bent by a hard hit) keeps only `jammedTravel` of its travel and pulls
// the wheel off straight by `jammedToe` degrees, so a damaged car drifts to one side.
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/vehicle/DriveForce.h"

namespace engine {
class Rigidbody;
class Collider;
}  // namespace engine

namespace engine::vehicle {

class Wheel;

class Suspension final : public DriveComponent {
  public:
    float spring = 32000.0f;  ///< N/m
    float damper = 3200.0f;   ///< N*s/m
    float travel = 0.3f;      ///< m from full extension to full compression
    /// Stiffness past full compression, as a multiple of `spring` (the bump stop).
    float bumpStop = 8.0f;
    /// N/m of difference in compression with the opposite wheel (the anti-roll bar).
    float antiRoll = 6000.0f;
    bool steered = false;
    bool driven = false;
    Ref<Suspension> oppositeWheel;
    Ref<Wheel> wheel;  ///< found on a child when not set
    bool jammed = false;
    float jammedTravel = 0.4f;
    float jammedToe = 6.0f;
    /// m above the contact at which the tire forces act; raising it tames body roll
    /// (0 = at the ground, the most roll-happy).
    float forceLift = 0.15f;

    // State, written every step.
    float steerAngle = 0.0f;  ///< degrees, set by the steering control
    bool grounded = false;
    float compression = 0.0f;  ///< m, 0 fully extended
    float load = 0.0f;         ///< N, spring force of the last step
    Vector3 contactPoint;
    Vector3 contactNormal{0, 1, 0};
    bool sliding = false;

    /// Bends the suspension for good (a hard hit).
    void Jam();
    /// The ray cast of this step; false when in the air or the wheel is gone.
    bool Sense(Rigidbody* body);
    /// Spring, damper, anti-roll and tire forces onto `body`. massShare in kg, brake in N.
    void ApplyForces(Rigidbody* body, float massShare, float brakeForce, float dt);
    /// Travel in use (less when jammed).
    float EffectiveTravel() const { return jammed ? travel * jammedTravel : travel; }

    void PropagateFeedback() override;

  protected:
    void Awake() override;

  private:
    float lastCompression_ = 0.0f;
    Rigidbody* groundBody_ = nullptr;
    Collider* groundCollider_ = nullptr;
};

}  // namespace engine::vehicle
