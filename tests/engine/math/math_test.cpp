/*
 * Checks rotation, vector, interpolation and matrix maths against results that can be worked out
 * by hand. Angles are in degrees, +Z is forward, +X is right and +Y is up. Rotations are mostly
 * judged by where they send a known vector, since the same rotation can be written with different
 * angles. Comparisons allow a small tolerance for rounding.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerRotatesAsTheEngineDoes) {
    struct Case {
        Vector3 euler, input, expected;
    } cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw right turns forward into right
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},   // pitch down
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},       // roll left
        {{0, 180, 0}, Vector3::Right(), Vector3::Left()},
        // Z, then X, then Y: roll first, yaw last.
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
    };
    // The combined cases pin the order of the axes. For {90, 90, 0}, pitch sends forward to down
    // and yaw leaves down alone; with yaw first, forward would become right and pitch would leave
    // it there.
    for (auto& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
}

TEST(Math, EulerAnglesReadBackInRange) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},   {{0, -90, 0}, {0, 270, 0}},
        {{0, 360, 0}, {0, 0, 0}},     {{0, 450, 0}, {0, 90, 0}},    {{30, 200, 300}, {30, 200, 300}},
        {{0, 0, -45}, {0, 0, 315}},   {{45, 45, 45}, {45, 45, 45}},
    };
    for (auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        ExpectNear(e, c.out, 0.01f);
        for (float v : {e.x, e.y, e.z}) {
            // ExpectNear would accept -0.001 where 0 is expected, so the half-open range [0, 360)
            // is checked without tolerance.
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    // Beyond the pitch limit the same rotation comes back with other angles.
    Quaternion q = Quaternion::Euler(100, 0, 0);
    // Pitch 100 equals {80, 180, 180}, so the rotations are compared and not the angles.
    EXPECT_TRUE(Quaternion::Euler(q.EulerAngles()) == q);
}

TEST(Math, LookRotationAndFromTo) {
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::Forward(), {1, 0, 0});
    ExpectNear(Quaternion::LookRotation({0, 0, -1}).EulerAngles(), {0, 180, 0});
    ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3::Forward(),
               {0, 1, 0});  // up parallel to forward
    // A zero direction gives no heading to look along, and the expected answer is no rotation.
    EXPECT_TRUE(Quaternion::LookRotation({0, 0, 0}) == Quaternion::Identity());
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 0, 1}) * Vector3{1, 0, 0}, {0, 0, 1});
    // Opposite vectors have a zero cross product, so they fix no axis; the check only asks where
    // the vector lands.
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0});
}

TEST(Math, AngleLerpAndClamp) {
    EXPECT_FLOAT_EQ(Vector3::Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 0, 0}), 0.0f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-3f);
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, -1.0f), {0, 0, 0});
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    // A plain component blend halfway through 90 degrees has length cos(22.5) = 0.924, so unit
    // length shows that the result was normalised.
    EXPECT_NEAR(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z + mid.w * mid.w, 1.0f, 1e-5f);
    EXPECT_NEAR(mid.EulerAngles().y, 45.0f, 0.01f);
    EXPECT_TRUE(Quaternion::Lerp(a, b, 3.0f) == b);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 0.01f);
    // The short way from 350 to 10 crosses 360: +20, not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
}

TEST(Math, MatrixRoundTrips) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Vector3 p{4, -5, 6};
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // Scale and rotation leave the origin in place, so only the translation shows.
    ExpectNear(m.MultiplyPoint3x4({0, 0, 0}), {1, 2, 3});
    // Perspective maps the near plane centre to depth -1 and the far one to +1, looking down +Z.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 1000}).z, 1.0f, 1e-3f);
}
