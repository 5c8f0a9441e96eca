#pragma once
// Joint: links this object's Rigidbody to `connectedBody` (or to the world when none). The
// anchor and axis are in this object's local space. When the constraint force goes past
// breakForce (N) or its torque past breakTorque (N*m), the joint breaks: after the step the
// behaviours on this object get OnJointBreak(force), `onBreak` is raised, and the joint
// component is destroyed. The two linked bodies do not collide unless enableCollision.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Joint : public Component {
  public:
    /// "Never breaks" (the largest float, so it survives a JSON round trip).
    static constexpr float Infinity = std::numeric_limits<float>::max();

    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis{1, 0, 0};
    float breakForce = Infinity;
    float breakTorque = Infinity;
    bool enableCollision = false;

    /// Raised once when the joint breaks, with the force that broke it (N).
    Event<float> onBreak;

    /// Constraint force and torque of the last step (N, N*m); 0 while not in the world.
    Vector3 CurrentForce() const;
    Vector3 CurrentTorque() const;
    bool Broken() const { return broken_; }
    /// Rebuilds the constraint now after a field changed in code.
    void Refresh();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class HingeJoint;
    void* entry_ = nullptr;  // owned by the world
    bool broken_ = false;
};

}  // namespace engine
