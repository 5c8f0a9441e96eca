#pragma once
// DetachablePart: a body part that can come off the car (a door, the front, a panel). Its
// colliders are part of the car's body until it detaches; then it becomes a body of its
// own, either hanging on a hinge to the car (a door swinging open) or free.
//
// Health rule: 1 while attached; set once, at the first detach, to 0.5 when the part is
// left hanging on its hinge and to 0 when it comes free at once. A hanging part that later
// tears off keeps 0.5 (a part detaches once), and nothing ever raises the value again.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class HingeJoint;
class Rigidbody;
}  // namespace engine

namespace engine::vehicle {

class DetachablePart final : public Behaviour {
  public:
    float health = 1.0f;
    float mass = 15.0f;  ///< kg once off the car
    /// Hit strength (m/s into the car at the part) that leaves the part hanging, or frees it
    /// when it has no hinge.
    float looseStrength = 7.0f;
    /// Hit strength that tears the part off at once, hinge or not.
    float breakStrength = 15.0f;
    /// m around the part within which a hit counts (full strength at the part, half at the edge).
    float damageRadius = 1.0f;
    bool hasHinge = false;
    Vector3 hingeAnchor;         ///< local to the part
    Vector3 hingeAxis{0, 1, 0};  ///< local to the part
    float hingeMin = -80.0f;     ///< degrees
    float hingeMax = 0.0f;
    float hingeBreakForce = 9000.0f;  ///< N; the hanging part tears off past it

    // State.
    bool detached = false;  ///< it has left the car (hanging or free)
    bool hanging = false;   ///< still on its hinge
    Ref<HingeJoint> joint;

    /// A hit of `strength` m/s at `distance` m from the part (see the thresholds above).
    void TakeHit(float strength, float distance);
    /// Leaves the part hanging on its hinge (free when it has none). Once only.
    void Loosen();
    /// Frees the part completely (from the car or from its hinge).
    void TearOff();
    bool Free() const { return detached && !hanging; }

  protected:
    void Awake() override;
    void OnJointBreak(float breakForce) override;

  private:
    /// First detach: fixes the health for good.
    void FirstDetach(bool willHang);
    Rigidbody* MakeBody();
    Ref<Rigidbody> car_;
};

}  // namespace engine::vehicle
