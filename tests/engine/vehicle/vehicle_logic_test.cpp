// Drivetrain and tire rules that need no physics world: the curves, the friction circle
// and the automatic gearbox.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/GearboxTransmission.h"
#include "engine/vehicle/TireFriction.h"
#include "engine/vehicle/TorqueCurve.h"

using namespace engine;
using namespace engine::vehicle;

TEST(TorqueCurve, InterpolatesBetweenKeysAndHoldsTheEnds) {
    TorqueCurve curve{{{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.0f}}};
    struct Case {
        float x, y;
    } cases[] = {{-1.0f, 0.5f}, {0.0f, 0.5f}, {0.25f, 0.75f}, {0.5f, 1.0f}, {0.75f, 0.5f}, {2.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.x), c.y) << "x=" << c.x;
    EXPECT_EQ(TorqueCurve{}.Evaluate(0.3f), 0.0f);
}

namespace {
TireContact Contact(float longSpeed, float latSpeed, float drive = 0.0f, float brake = 0.0f) {
    TireContact c;
    c.load = 3000.0f;
    c.massShare = 300.0f;
    c.longSpeed = longSpeed;
    c.latSpeed = latSpeed;
    c.driveForce = drive;
    c.brakeForce = brake;
    c.rollingResistance = 0.0f;
    return c;
}
}  // namespace

TEST(TireFriction, GripsSidewaysUntilTheFrictionCircleThenSlides) {
    // A small sideways drift is cancelled in proportion, without sliding.
    TireForce gentle = ComputeTireForce(Contact(10.0f, 0.1f));
    EXPECT_FALSE(gentle.sliding);
    EXPECT_NEAR(gentle.lateral, -0.1f * 300.0f / 0.02f * 0.6f, 1.0f);
    // A big one asks for more than load x grip: the tire slides with reduced grip.
    TireForce hard = ComputeTireForce(Contact(10.0f, 5.0f));
    EXPECT_TRUE(hard.sliding);
    EXPECT_LT(hard.lateral, 0.0f);
    EXPECT_NEAR(std::hypot(hard.lateral, hard.longitudinal), 3000.0f * 0.8f, 1.0f);
}

TEST(TireFriction, FullThrottleUsesUpTheGripLeftForCornering) {
    TireForce cornering = ComputeTireForce(Contact(10.0f, 0.3f));
    TireForce powered = ComputeTireForce(Contact(10.0f, 0.3f, 2900.0f));
    EXPECT_FALSE(cornering.sliding);
    EXPECT_TRUE(powered.sliding);
    EXPECT_LT(std::fabs(powered.lateral), std::fabs(cornering.lateral));
}

TEST(TireFriction, BrakesStopTheWheelButNeverPushItBackwards) {
    struct Case {
        float speed, brake, expected;
    } cases[] = {
        {10.0f, 2000.0f, -2000.0f},                 // plain braking
        {-10.0f, 2000.0f, 2000.0f},                 // rolling backwards brakes forwards
        {0.05f, 2000.0f, -0.05f * 300.0f / 0.02f},  // nearly stopped: just enough to stop
        {0.0f, 2000.0f, 0.0f},                      // at rest: nothing
    };
    for (const Case& c : cases) {
        TireForce f = ComputeTireForce(Contact(c.speed, 0.0f, 0.0f, c.brake));
        EXPECT_NEAR(f.longitudinal, c.expected, 0.5f) << "speed " << c.speed;
    }
}

TEST(TireFriction, NoLoadNoForce) {
    TireContact c = Contact(10.0f, 3.0f, 1000.0f);
    c.load = 0.0f;
    TireForce f = ComputeTireForce(c);
    EXPECT_EQ(f.longitudinal, 0.0f);
    EXPECT_EQ(f.lateral, 0.0f);
}

TEST(GearboxTransmission, ShiftsByRpmAndEngagesReverseOnRequest) {
    GearboxTransmission box;  // gears: 0 reverse, 1 neutral, 2..6 forward
    struct Case {
        int gear;
        float rpm;
        bool reverse;
        int expected;
    } cases[] = {
        {2, 0.95f, false, 3},  // up at the top of the range
        {6, 0.99f, false, 6},  // nothing above top gear
        {4, 0.30f, false, 3},  // down when lugging
        {2, 0.10f, false, 2},  // never below first
        {3, 0.60f, false, 3},  // in the band: stay
        {4, 0.60f, true, 0},   // reverse when asked, from any gear
        {0, 0.20f, false, 2},  // leaving reverse goes to first
        {1, 0.20f, false, 2},  // and so does neutral
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.ChooseGear(c.gear, c.rpm, c.reverse), c.expected)
            << "gear " << c.gear << " rpm " << c.rpm;
    box.automatic = false;
    EXPECT_EQ(box.ChooseGear(3, 0.99f, false), 3);
}

TEST(GearboxTransmission, ForwardShiftsCutTorqueForTheShiftDelay) {
    GearboxTransmission box;
    box.currentGear = 2;
    box.UpdateGear(0.95f, false, 0.02f);
    EXPECT_EQ(box.currentGear, 3);
    EXPECT_TRUE(box.Shifting());
    box.UpdateGear(0.6f, false, box.shiftDelay + 0.01f);
    EXPECT_FALSE(box.Shifting());
    // Changing direction is immediate: no cut, so backing out of a wall is not delayed.
    box.UpdateGear(0.5f, true, 0.02f);
    EXPECT_EQ(box.currentGear, 0);
    EXPECT_FALSE(box.Shifting());
    EXPECT_LT(box.Ratio(), 0.0f);
}
