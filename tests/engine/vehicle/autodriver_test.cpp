// The automatic driver's decisions, fed with a simple point-mass "car" so every case is
// exact and quick; the car tests drive the real car with it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/AutoDriver.h"

using namespace engine;
using namespace engine::vehicle;

namespace {

/// A car that goes where it points: speed follows the pedals, heading follows the steering.
struct PointCar {
    Vector3 position;
    float heading = 0.0f;  // degrees, 0 = +Z, positive turns right (towards +X)
    float speed = 0.0f;
    int grounded = 4;
    bool blocked = false;  // against a wall: forward motion impossible

    DriverSense Sense() const {
        float r = heading * 3.14159265f / 180.0f;
        DriverSense s;
        s.position = position;
        s.forward = {std::sin(r), 0.0f, std::cos(r)};
        s.right = {std::cos(r), 0.0f, -std::sin(r)};
        s.forwardSpeed = speed;
        s.groundedWheels = grounded;
        return s;
    }
    void Apply(const DriveCommand& c, float dt) {
        if (c.brake > 0.0f && speed > 0.5f)
            speed = std::max(0.0f, speed - 8.0f * c.brake * dt);
        else if (c.brake > 0.0f)
            speed = std::max(-4.0f, speed - 3.0f * c.brake * dt);  // reverse
        else
            speed += 5.0f * c.accel * dt;
        if (blocked && speed > 0.0f) speed = 0.0f;
        heading +=
            c.steer * 40.0f * dt * std::min(std::fabs(speed), 5.0f) / 5.0f * (speed >= 0 ? 1.0f : -1.0f);
        float r = heading * 3.14159265f / 180.0f;
        position += Vector3{std::sin(r), 0.0f, std::cos(r)} * (speed * dt);
    }
};

constexpr float kDt = 0.02f;

}  // namespace

TEST(AutoDriverBrain, SteersTowardsTheGoalOnEitherSide) {
    struct Case {
        Vector3 goal;
        float sign;
    } cases[] = {{{20, 0, 20}, 1.0f}, {{-20, 0, 20}, -1.0f}, {{0, 0, 30}, 0.0f}, {{30, 0, -5}, 1.0f}};
    for (const Case& c : cases) {
        AutoDriverBrain brain;
        brain.DriveTo(c.goal);
        PointCar car;
        DriveCommand cmd = brain.Step(car.Sense(), kDt);
        if (c.sign == 0.0f)
            EXPECT_NEAR(cmd.steer, 0.0f, 1e-4f);
        else
            EXPECT_GT(cmd.steer * c.sign, 0.3f) << "goal x " << c.goal.x;
        EXPECT_GT(cmd.accel, 0.0f);
    }
}

TEST(AutoDriverBrain, FollowsWaypointsAndStopsAtTheLast) {
    AutoDriverBrain brain;
    brain.Follow({{0, 0, 30}, {25, 0, 50}, {25, 0, 90}});
    PointCar car;
    int reachedSecond = -1;
    for (int i = 0; i < 60 * 50 && !brain.Finished(); ++i) {
        car.Apply(brain.Step(car.Sense(), kDt), kDt);
        if (brain.CurrentWaypoint() == 2 && reachedSecond < 0) reachedSecond = i;
    }
    EXPECT_EQ(brain.State(), AutoDriverState::Arrived);
    EXPECT_GE(reachedSecond, 0);
    EXPECT_LT(Vector3::Distance(car.position, {25, 0, 90}), brain.settings.arriveRadius + 0.5f);
    // Once there it holds the car: braking while rolling, no throttle.
    DriveCommand hold = brain.Step(car.Sense(), kDt);
    EXPECT_EQ(hold.accel, 0.0f);
}

TEST(AutoDriverBrain, SlowsForTheTurnAtAWaypointBeforeReachingIt) {
    // A long straight into a right angle: the driver must arrive at the corner near corner
    // speed, not at cruise speed, or it runs wide of the next leg.
    AutoDriverBrain brain;
    brain.settings.cruiseSpeed = 30.0f;
    brain.settings.cornerSpeed = 8.0f;
    brain.Follow({{0, 0, 150}, {60, 0, 150}});
    PointCar car;
    car.speed = 30.0f;
    float atCorner = -1.0f;
    for (int i = 0; i < 60 * 50 && brain.CurrentWaypoint() == 0; ++i) {
        car.Apply(brain.Step(car.Sense(), kDt), kDt);
        atCorner = car.speed;
    }
    ASSERT_EQ(brain.CurrentWaypoint(), 1);
    EXPECT_LT(atCorner, 14.0f) << "reached the corner at " << atCorner << " m/s";
    EXPECT_GT(atCorner, 4.0f) << "and did not crawl to it";

    // On a straight line through the same point it keeps its speed.
    AutoDriverBrain straight;
    straight.settings = brain.settings;
    straight.Follow({{0, 0, 150}, {0, 0, 400}});
    PointCar fast;
    fast.speed = 30.0f;
    for (int i = 0; i < 60 * 50 && straight.CurrentWaypoint() == 0; ++i)
        fast.Apply(straight.Step(fast.Sense(), kDt), kDt);
    EXPECT_GT(fast.speed, 28.0f);
}

TEST(AutoDriverBrain, BacksUpWhenStuckThenTriesAgain) {
    AutoDriverBrain brain;
    brain.DriveTo({0, 0, 100});
    PointCar car;
    car.blocked = true;
    bool reversed = false;
    for (int i = 0; i < 200; ++i) {
        DriveCommand cmd = brain.Step(car.Sense(), kDt);
        if (brain.State() == AutoDriverState::Reversing) {
            reversed = true;
            EXPECT_EQ(cmd.accel, 0.0f);
            EXPECT_EQ(cmd.brake, 1.0f);  // a held brake at a standstill is reverse
        }
        car.Apply(cmd, kDt);
    }
    EXPECT_TRUE(reversed);
    EXPECT_EQ(brain.Retries(), 1);
    EXPECT_EQ(brain.State(), AutoDriverState::Driving);  // trying again after reverseTime
}

TEST(AutoDriverBrain, GivesUpAfterTheTimeLimit) {
    AutoDriverBrain brain;
    brain.settings.timeLimit = 3.0f;
    brain.DriveTo({0, 0, 1000});
    PointCar car;
    car.blocked = true;
    for (int i = 0; i < 149; ++i) car.Apply(brain.Step(car.Sense(), kDt), kDt);
    EXPECT_NE(brain.State(), AutoDriverState::GaveUp);
    for (int i = 0; i < 3; ++i) car.Apply(brain.Step(car.Sense(), kDt), kDt);
    EXPECT_EQ(brain.State(), AutoDriverState::GaveUp);
    DriveCommand after = brain.Step(car.Sense(), kDt);
    EXPECT_EQ(after.accel, 0.0f);
}

TEST(AutoDriverBrain, RampGoalGoesFlatOutAndRecordsTakeoffAndLanding) {
    AutoDriverBrain brain;
    brain.Jump({0, 0, 10}, {0, 2, 30});
    PointCar car;
    car.position = {2, 0, 0};  // off the line: it steers back onto it at full throttle
    DriveCommand first = brain.Step(car.Sense(), kDt);
    EXPECT_EQ(first.accel, 1.0f);
    EXPECT_LT(first.steer, 0.0f);
    // Losing the ground before the ramp is a bump, not the jump.
    car.position = {0, 0, 12};
    car.grounded = 0;
    brain.Step(car.Sense(), kDt);
    EXPECT_EQ(brain.State(), AutoDriverState::Driving);
    car.grounded = 4;
    brain.Step(car.Sense(), kDt);
    car.position = {0, 2, 30};
    car.grounded = 0;
    DriveCommand air = brain.Step(car.Sense(), kDt);
    EXPECT_EQ(brain.State(), AutoDriverState::Airborne);
    EXPECT_EQ(air.accel, 0.0f);
    car.position = {0, 0, 55};
    car.grounded = 2;
    brain.Step(car.Sense(), kDt);
    EXPECT_EQ(brain.State(), AutoDriverState::Landed);
    EXPECT_TRUE(brain.HasLanded());
    EXPECT_FLOAT_EQ(brain.TakeoffPoint().z, 30.0f);
    EXPECT_FLOAT_EQ(brain.LandingPoint().z, 55.0f);
}
