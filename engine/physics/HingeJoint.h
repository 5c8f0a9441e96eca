#pragma once
#include "engine/physics/Joint.h"

namespace engine {

/// Degrees about the hinge axis, measured from the pose the joint was made in.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
};

/// Pulls towards targetPosition (degrees) with `spring` (N*m/rad) and `damper`.
struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

/// One rotational degree of freedom about `axis` through `anchor` (a door, a bonnet).
class HingeJoint : public Joint {
  public:
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;

    /// Current angle in degrees from the rest pose; 0 while not in the world.
    float Angle() const;
};

}  // namespace engine
