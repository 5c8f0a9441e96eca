#pragma once
// The automatic driver for tests, demos and autoplay. Given a goal it steers, throttles and
// brakes the vehicle, backs up and tries again when it is stuck, and gives up after
// `timeLimit` seconds of game time.
//
// Goals:
//   DriveTo(point)        drive to a point and stop there
//   Follow(points)        pass the points in order, stop at the last
//   Jump(start, takeoff)  full speed along the ramp line start -> takeoff, off the edge,
//                         then brake to a stop after landing
//
// AutoDriverBrain is the control logic alone (what the car senses in, pedals out), so it
// can be tested and reused without a physics world; the AutoDriver component feeds it from
// a VehicleParent every physics step, before the vehicle reads its inputs.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine::vehicle {

class VehicleParent;

enum class AutoDriverState { Idle, Driving, Reversing, Airborne, Arrived, Landed, GaveUp };
const char* AutoDriverStateName(AutoDriverState s);

/// What the driver knows about the car this step.
struct DriverSense {
    Vector3 position;
    Vector3 forward{0, 0, 1};   ///< the car's forward (world)
    Vector3 right{1, 0, 0};     ///< the car's right (world)
    float forwardSpeed = 0.0f;  ///< m/s, negative when rolling backwards
    int groundedWheels = 0;
    int wheelCount = 4;
};

/// Pedals and wheel: accelerate and brake 0..1, steer -1 (left) .. 1 (right).
struct DriveCommand {
    float accel = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
};

struct AutoDriverSettings {
    float cruiseSpeed = 18.0f;  ///< m/s on straights
    float cornerSpeed = 7.0f;   ///< m/s when the goal is 90 degrees off the nose
    /// m/s^2 of sideways grip the driver counts on: it slows down so the arc through the
    /// goal is within reach instead of circling round a point it cannot turn onto.
    float cornerGrip = 5.0f;
    float minSpeed = 3.0f;         ///< m/s it never plans below while driving on
    float arriveRadius = 3.0f;     ///< m; a waypoint counts as passed inside it
    float brakeDecel = 5.0f;       ///< m/s^2 the driver plans to stop with
    float fullSteerAngle = 30.0f;  ///< degrees off the nose that ask for full lock
    float stuckSpeed = 0.6f;       ///< m/s; slower than this while pushing counts as stuck
    float stuckTime = 1.5f;        ///< s of being stuck before backing up
    float reverseTime = 2.0f;      ///< s of backing up before trying again
    float timeLimit = 60.0f;       ///< s of game time before giving up
    float rampLookAhead = 12.0f;   ///< m ahead on the ramp line that the driver aims at
};

class AutoDriverBrain {
  public:
    AutoDriverSettings settings;

    void DriveTo(Vector3 point);
    void Follow(std::vector<Vector3> points);
    void Jump(Vector3 rampStart, Vector3 takeoff);
    void Stop();

    /// One decision; dt in seconds of game time.
    DriveCommand Step(const DriverSense& sense, float dt);

    AutoDriverState State() const { return state_; }
    bool Finished() const {
        return state_ == AutoDriverState::Arrived || state_ == AutoDriverState::Landed ||
               state_ == AutoDriverState::GaveUp;
    }
    int CurrentWaypoint() const { return index_; }
    int Retries() const { return retries_; }
    float Elapsed() const { return elapsed_; }
    /// Where the car left the ground and touched down again (Jump goals).
    Vector3 TakeoffPoint() const { return takeoff_; }
    Vector3 LandingPoint() const { return landing_; }
    bool HasLanded() const { return landed_; }

  private:
    enum class Goal { None, Points, Ramp };
    void Begin(Goal goal);
    DriveCommand Toward(const DriverSense& sense, Vector3 aim, float desiredSpeed) const;
    static float SignedAngleTo(const DriverSense& sense, Vector3 aim);

    Goal goal_ = Goal::None;
    AutoDriverState state_ = AutoDriverState::Idle;
    std::vector<Vector3> points_;
    Vector3 rampStart_, rampTakeoff_;
    int index_ = 0;
    float elapsed_ = 0.0f;
    float stuckTimer_ = 0.0f;
    float reverseTimer_ = 0.0f;
    float reverseSteer_ = 0.0f;
    int retries_ = 0;
    bool wasGrounded_ = false;
    bool landed_ = false;
    float groundedTimer_ = 0.0f;
    Vector3 takeoff_, landing_;
};

/// Drives the VehicleParent on its own object (or `vehicle` when set) with a brain.
class AutoDriver final : public Behaviour {
  public:
    Ref<VehicleParent> vehicle;
    AutoDriverSettings settings;
    /// Writes the brain's pedals into the vehicle's inputs; off when a relay copies
    /// LastCommand() into its own input fields instead.
    bool applyToVehicle = true;

    AutoDriverBrain& Brain() { return brain_; }
    const DriveCommand& LastCommand() const { return last_; }

    void DriveTo(Vector3 point);
    void Follow(std::vector<Vector3> points);
    void Jump(Vector3 rampStart, Vector3 takeoff);

    /// Before the vehicle (which runs at 100) in every physics step.
    int UpdateOrder() const override { return 50; }
    void FixedUpdate() override;

  protected:
    void Awake() override;

  private:
    AutoDriverBrain brain_;
    DriveCommand last_;
};

}  // namespace engine::vehicle
