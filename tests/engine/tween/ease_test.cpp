#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float middle;  // value at t = 0.5, worked out from each curve's closed form
};

const float kHalfSqrt2 = std::sqrt(2.0f) / 2.0f;
const float kHalfSqrt3 = std::sqrt(3.0f) / 2.0f;

const EaseCase kEases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 1.0f - kHalfSqrt2},
    {Ease::OutSine, kHalfSqrt2},
    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},
    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},
    {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},
    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 1.0f - kHalfSqrt3},
    {Ease::OutCirc, kHalfSqrt3},
    {Ease::InOutCirc, 0.5f},
    // 2^-5 * sin(+-5pi/6) around the ends: the first swing of the spring.
    {Ease::InElastic, -0.015625f},
    {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},
    // t^2 ((s + 1) t - s) with s = 1.70158: the back ease dips below the start.
    {Ease::InBack, -0.0876975f},
    {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},
    // The second bounce: 7.5625 (0.5 - 1.5 / 2.75)^2 + 0.75.
    {Ease::InBounce, 0.234375f},
    {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMiddle) {
    for (const EaseCase& c : kEases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.middle, 1e-5f);
        // Outside [0, 1] the curve holds its ends.
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f);
        Ease back;
        ASSERT_TRUE(Easing::FromName(Easing::Name(c.ease), back));
        EXPECT_EQ(back, c.ease);
    }
}

TEST(Ease, OvershootAndPeriodShapeBackAndElastic) {
    // No overshoot turns the back ease into a plain cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // A longer period swings slower: a different value at the same time.
    EXPECT_GT(std::fabs(Easing::Evaluate(Ease::OutElastic, 0.3f, 1.0f, 0.6f) -
                        Easing::Evaluate(Ease::OutElastic, 0.3f, 1.0f, 0.3f)),
              0.01f);
    Ease unknown;
    EXPECT_FALSE(Easing::FromName("InOutWobble", unknown));
}
