/*
 * Turns a driving goal into pedal and wheel commands, one decision per physics step. Starting a
 * goal resets the progress, and from then on a small state machine picks the command: normal
 * driving, backing up when stuck, coasting in the air, or braking once the run has ended. Normal
 * driving chooses an aim point and a wanted speed, and one shared helper turns the two into
 * steering, throttle and brake. The component at the end copies its settings in when a goal
 * starts, feeds in the vehicle's motion, and passes the result on.
 */
#include "engine/vehicle/AutoDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/VehicleParent.h"

namespace engine::vehicle {

const char* AutoDriverStateName(AutoDriverState s) {
    switch (s) {
        case AutoDriverState::Idle:
            return "Idle";
        case AutoDriverState::Driving:
            return "Driving";
        case AutoDriverState::Reversing:
            return "Reversing";
        case AutoDriverState::Airborne:
            return "Airborne";
        case AutoDriverState::Arrived:
            return "Arrived";
        case AutoDriverState::Landed:
            return "Landed";
        case AutoDriverState::GaveUp:
            return "GaveUp";
    }
    return "";
}

namespace {
Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}
}  // namespace

// Clears what the last run left behind, including the takeoff and landing points. The goal's own
// points are stored separately by the caller.
void AutoDriverBrain::Begin(Goal goal) {
    goal_ = goal;
    state_ = AutoDriverState::Driving;
    index_ = 0;
    elapsed_ = 0.0f;
    stuckTimer_ = reverseTimer_ = 0.0f;
    retries_ = 0;
    wasGrounded_ = false;
    landed_ = false;
    takeoff_ = landing_ = Vector3{};
}

void AutoDriverBrain::DriveTo(Vector3 point) {
    Follow({point});
}

void AutoDriverBrain::Follow(std::vector<Vector3> points) {
    points_ = std::move(points);
    Begin(points_.empty() ? Goal::None : Goal::Points);
    // Has to follow Begin, which sets Driving. An empty route thus counts as finished at once.
    if (points_.empty()) state_ = AutoDriverState::Arrived;
}

void AutoDriverBrain::Jump(Vector3 rampStart, Vector3 takeoff) {
    rampStart_ = rampStart;
    rampTakeoff_ = takeoff;
    Begin(Goal::Ramp);
}

void AutoDriverBrain::Stop() {
    goal_ = Goal::None;
    state_ = AutoDriverState::Idle;
}

// Angle in degrees on the ground plane, positive to the right: a point 10 m ahead and 10 m to the
// right gives 45. A point directly above or below the car has no direction and gives 0.
float AutoDriverBrain::SignedAngleTo(const DriverSense& sense, Vector3 aim) {
    Vector3 to = Flat(aim - sense.position);
    float z = Vector3::Dot(to, Flat(sense.forward));
    float x = Vector3::Dot(to, Flat(sense.right));
    if (std::fabs(x) < 1e-6f && std::fabs(z) < 1e-6f) return 0.0f;
    return std::atan2(x, z) * Mathf::Rad2Deg;
}

DriveCommand AutoDriverBrain::Toward(const DriverSense& sense, Vector3 aim, float desired) const {
    DriveCommand cmd;
    float angle = SignedAngleTo(sense, aim);
    // With the default 30 degrees for full lock, a goal 15 degrees to the right gives 0.5. The
    // floor of 1 keeps the division valid for a zero setting.
    cmd.steer = Mathf::Clamp(angle / std::max(settings.fullSteerAngle, 1.0f), -1.0f, 1.0f);
    float turn = Mathf::Lerp(settings.cruiseSpeed, settings.cornerSpeed, std::fabs(angle) / 90.0f);
    desired = std::min(desired, turn);
    // The arc from here through the goal has radius d / (2 sin angle); only so much speed
    // goes round it. Goals behind are reached by turning at the slowest planned speed.
    float dist = Flat(aim - sense.position).Magnitude();
    // Example with the default grip of 5: a goal 10 m away at 30 degrees gives a radius of 10 m,
    // so at most sqrt(50), about 7.1 m/s. Capping the angle at 90 keeps the sine from shrinking
    // again for goals behind the car. Nearly straight goals skip the limit, which also avoids
    // dividing by almost zero.
    float s = std::sin(std::min(std::fabs(angle), 90.0f) * Mathf::Deg2Rad);
    if (s > 0.05f && desired > settings.minSpeed) {
        float radius = dist / (2.0f * s);
        desired = std::min(desired, std::max(settings.minSpeed, std::sqrt(settings.cornerGrip * radius)));
    }
    float speed = sense.forwardSpeed;
    // Throttle grows with the shortfall: 1.5 m/s too slow gives 0.5, and 3 m/s or more gives full.
    // Between 0.5 below and 1 above the wanted speed, a light 0.3 keeps the car rolling.
    if (speed < desired - 0.5f) {
        cmd.accel = Mathf::Clamp((desired - speed) / 3.0f, 0.35f, 1.0f);
    } else if (speed > desired + 1.0f && speed > 1.0f) {
        // Only brake while rolling forward: held at a standstill the brake engages reverse.
        cmd.brake = Mathf::Clamp((speed - desired) / 4.0f, 0.2f, 1.0f);
    } else {
        cmd.accel = 0.3f;
    }
    return cmd;
}

DriveCommand AutoDriverBrain::Step(const DriverSense& sense, float dt) {
    DriveCommand hold;
    // The command for a finished run: full brake while still rolling forward, then released near
    // standstill so that the brake does not start reversing.
    hold.brake = sense.forwardSpeed > 0.8f ? 1.0f : 0.0f;
    // Tested before Finished(), so a stopped driver or an empty route releases the pedals instead
    // of braking.
    if (goal_ == Goal::None) return {};
    if (Finished()) return hold;

    elapsed_ += dt;
    // The clock runs through backing up and flight too, so retries do not extend the limit.
    if (elapsed_ > settings.timeLimit) {
        state_ = AutoDriverState::GaveUp;
        return hold;
    }
    bool grounded = sense.groundedWheels > 0;

    // No pedals or steering in the air. The first step with a wheel on the ground records the
    // landing and ends the run.
    if (state_ == AutoDriverState::Airborne) {
        if (grounded) {
            landed_ = true;
            landing_ = sense.position;
            state_ = AutoDriverState::Landed;
            return hold;
        }
        return {};
    }

    // Holding the brake of a car that is almost standing still makes it reverse. The step on which
    // the timer runs out still backs up; driving resumes on the next one.
    if (state_ == AutoDriverState::Reversing) {
        reverseTimer_ -= dt;
        if (reverseTimer_ <= 0.0f) {
            state_ = AutoDriverState::Driving;
            stuckTimer_ = 0.0f;
        }
        DriveCommand back;
        back.brake = 1.0f;
        back.steer = reverseSteer_;
        // Needed here because this branch returns before the update further down.
        wasGrounded_ = grounded;
        return back;
    }

    DriveCommand cmd;
    if (goal_ == Goal::Ramp) {
        Vector3 line = Flat(rampTakeoff_ - rampStart_);
        float length = line.Magnitude();
        Vector3 dir = length > 1e-4f ? line / length : Flat(sense.forward).Normalized();
        // Metres covered along the ramp line, negative before its start. If start and takeoff
        // coincide on the ground plane, the car's own heading serves as the line.
        float along = Vector3::Dot(Flat(sense.position - rampStart_), dir);
        // Takeoff means that the wheels have just left the ground in the second half of the line.
        // On a 20 m line, a hop at 6 m is ignored.
        if (!grounded && wasGrounded_ && along >= 0.5f * length) {
            state_ = AutoDriverState::Airborne;
            takeoff_ = sense.position;
            return {};
        }
        // The aim point slides ahead of the car on the line, which steers it back onto the line
        // rather than at a fixed spot. Before the start, it stays at the look-ahead distance past
        // the start.
        Vector3 aim = rampStart_ + dir * (std::max(along, 0.0f) + settings.rampLookAhead);
        cmd = Toward(sense, aim, std::numeric_limits<float>::infinity());
        cmd.accel = 1.0f;  // full speed at the ramp, whatever the corner says
        cmd.brake = 0.0f;
    } else {
        Vector3 target = points_[static_cast<size_t>(index_)];
        float dist = Flat(target - sense.position).Magnitude();
        // One waypoint at most is passed per step. At the last one the index is put back, so it
        // still names a real point after arrival.
        if (dist < settings.arriveRadius) {
            ++index_;
            if (index_ >= static_cast<int>(points_.size())) {
                index_ = static_cast<int>(points_.size()) - 1;
                state_ = AutoDriverState::Arrived;
                return hold;
            }
            target = points_[static_cast<size_t>(index_)];
            dist = Flat(target - sense.position).Magnitude();
        }
        float desired = settings.cruiseSpeed;
        if (index_ == static_cast<int>(points_.size()) - 1) {
            // Speed from which the planned braking can still stop in the remaining distance. With
            // the defaults, 11.5 m away leaves 10 m, so sqrt(2 * 5 * 10) = 10 m/s. Aiming for a
            // stop half a radius inside the circle means that the car still has speed when it
            // crosses the edge.
            desired = std::min(desired, std::sqrt(2.0f * settings.brakeDecel *
                                                  std::max(dist - settings.arriveRadius * 0.5f, 0.0f)));
        } else {
            // Slow down in time for the turn onto the next leg: a quick car would otherwise
            // reach the point flat out and run wide of the one after it.
            Vector3 next = points_[static_cast<size_t>(index_) + 1];
            float turn = Vector3::Angle(Flat(target - sense.position), Flat(next - target));
            float corner =
                Mathf::Lerp(settings.cruiseSpeed, settings.cornerSpeed, std::min(turn, 90.0f) / 90.0f);
            float room = std::max(dist - settings.arriveRadius, 0.0f);
            // A 90 degree turn 13 m ahead gives a corner speed of 7 and 10 m of room, so sqrt(49 +
            // 100), about 12.2 m/s, is allowed now.
            desired = std::min(desired, std::sqrt(corner * corner + 2.0f * settings.brakeDecel * room));
        }
        cmd = Toward(sense, target, desired);
    }
    // Updated after the takeoff check, which compares this step with the previous one.
    wasGrounded_ = grounded;

    // Pushing without moving: back up with the wheel turned the other way, then retry.
    if (grounded && cmd.accel > 0.3f && std::fabs(sense.forwardSpeed) < settings.stuckSpeed) {
        stuckTimer_ += dt;
    } else {
        stuckTimer_ = 0.0f;
    }
    if (stuckTimer_ > settings.stuckTime) {
        state_ = AutoDriverState::Reversing;
        reverseTimer_ = settings.reverseTime;
        // With the wheel almost straight there is no side to mirror, so full right lock is used to
        // leave on a new heading.
        reverseSteer_ = std::fabs(cmd.steer) > 0.2f ? -cmd.steer : 1.0f;
        ++retries_;
        stuckTimer_ = 0.0f;
        DriveCommand back;
        back.brake = 1.0f;
        back.steer = reverseSteer_;
        return back;
    }
    return cmd;
}

// ---- component --------------------------------------------------------------------------

ENGINE_RECORD(AutoDriverSettings) {
    t.Field("cruiseSpeed", &AutoDriverSettings::cruiseSpeed)
        .Field("cornerSpeed", &AutoDriverSettings::cornerSpeed)
        .Field("cornerGrip", &AutoDriverSettings::cornerGrip)
        .Field("minSpeed", &AutoDriverSettings::minSpeed)
        .Field("arriveRadius", &AutoDriverSettings::arriveRadius)
        .Field("brakeDecel", &AutoDriverSettings::brakeDecel)
        .Field("fullSteerAngle", &AutoDriverSettings::fullSteerAngle)
        .Field("stuckSpeed", &AutoDriverSettings::stuckSpeed)
        .Field("stuckTime", &AutoDriverSettings::stuckTime)
        .Field("reverseTime", &AutoDriverSettings::reverseTime)
        .Field("timeLimit", &AutoDriverSettings::timeLimit)
        .Field("rampLookAhead", &AutoDriverSettings::rampLookAhead);
}

ENGINE_COMPONENT(AutoDriver) {
    t.Field("vehicle", &AutoDriver::vehicle)
        .Field("settings", &AutoDriver::settings)
        .Field("applyToVehicle", &AutoDriver::applyToVehicle);
}

void AutoDriver::Awake() {
    if (!vehicle) vehicle = GetComponent<VehicleParent>();
}

void AutoDriver::DriveTo(Vector3 point) {
    // Settings are copied when a goal starts, so changes to the component's fields during a run
    // wait for the next goal, and values set directly on the brain are overwritten here.
    brain_.settings = settings;
    brain_.DriveTo(point);
}
void AutoDriver::Follow(std::vector<Vector3> points) {
    brain_.settings = settings;
    brain_.Follow(std::move(points));
}
void AutoDriver::Jump(Vector3 rampStart, Vector3 takeoff) {
    brain_.settings = settings;
    brain_.Jump(rampStart, takeoff);
}

void AutoDriver::FixedUpdate() {
    VehicleParent* vp = vehicle.Get();
    if (!vp) return;
    Transform* t = vp->GetTransform();
    DriverSense sense;
    sense.position = t->Position();
    sense.forward = t->Forward();
    sense.right = t->Right();
    sense.forwardSpeed = vp->forwardSpeed;
    sense.groundedWheels = vp->groundedWheels;
    sense.wheelCount = static_cast<int>(vp->wheels.size());
    // Remembered so that the warning is logged on the step that gives up, not on each one after
    // it.
    AutoDriverState before = brain_.State();
    last_ = brain_.Step(sense, Time::DeltaTime());
    if (brain_.State() == AutoDriverState::GaveUp && before != AutoDriverState::GaveUp)
        Log::Warning("vehicle", "automatic driver gave up after {:.1f} s ({} retries)", brain_.Elapsed(),
                     brain_.Retries());
    // Also runs without a goal, when the command is all zeros, so an idle driver keeps writing
    // zero inputs to the vehicle.
    if (applyToVehicle) {
        vp->SetAccel(last_.accel);
        vp->SetBrake(last_.brake);
        vp->SetSteer(last_.steer);
    }
}

}  // namespace engine::vehicle
