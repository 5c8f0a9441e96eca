#pragma once
// The drivetrain is a chain of parts that pass torque down and wheel speed back up:
// motor -> gearbox -> driven suspensions. Each link holds a DriveForce on its input side.
#include "engine/core/Behaviour.h"

namespace engine::vehicle {

struct DriveForce {
    /// Nm arriving at this link this step (signed; negative drives backwards).
    float torque = 0.0f;
    /// rpm this link turns at, as seen from its input side (wheel speed times ratios).
    float feedbackRPM = 0.0f;
};

/// A component that receives torque from the link above it.
class DriveComponent : public Behaviour {
  public:
    DriveForce drive;

    /// Recomputes drive.feedbackRPM from the links below (called before the motor runs).
    virtual void PropagateFeedback() {}
    /// Hands drive.torque on to the links below (called after the motor has set it).
    virtual void PropagateTorque() {}
};

}  // namespace engine::vehicle
