/*
 * Plays transform, shake and fade tweens through whole app frames and checks what they leave on
 * their targets. A test starts a tween, steps the fixture's frames and reads the target back.
 * Where a value is checked midway, the ease is linear, so it can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/FadeTweens.h"
#include "engine/tween/TransformTweens.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

class TransformTweens : public testsupport::AppFixture {
  protected:
    // Adding 0.5 before the cast rounds to the nearest frame, so a product such as 29.999 still
    // gives 30 frames and not 29.
    void Seconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

// Maps angles above 180 to negative ones, so 330 becomes -30 while 180 stays 180. Swings around
// zero can then be compared directly.
float SignedZ(const Transform* t) {
    float z = t->LocalEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

// The two shapes of fade target the UI types come in.
struct ColorWidget {
    engine::Color c{1, 0.5f, 0.25f, 1};
    engine::Color Color() const { return c; }
    void SetColor(engine::Color v) { c = v; }
};
struct AlphaGroup {
    float alpha = 1.0f;
};

}  // namespace

TEST_F(TransformTweens, MovesScaleAndSingleAxisKeepTheRest) {
    Transform* t = GameObject::Create("Box")->GetTransform();
    t->SetLocalPosition({2, 3, 4});
    DOLocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    DOScale(t, 3.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    // Halfway from 2 to 10 is 6, and halfway from scale 1 to 3 is 2; y and z must not move.
    EXPECT_EQ(t->LocalPosition(), Vector3(6, 3, 4));
    EXPECT_EQ(t->LocalScale(), Vector3(2, 2, 2));
    Seconds(0.5f);
    EXPECT_EQ(t->LocalPosition(), Vector3(10, 3, 4));

    // Relative turns the end value into an offset: (10, 3, 4) plus (1, 1, 1) gives (11, 4, 5).
    DOMove(t, {1, 1, 1}, 0.5f).SetRelative();
    Seconds(0.5f);
    EXPECT_EQ(t->Position(), Vector3(11, 4, 5));
    EXPECT_FALSE(DOMove(nullptr, {}, 1.0f).IsActive());
}

TEST_F(TransformTweens, EulerRotationTakesTheShortWayThroughZero) {
    Transform* t = GameObject::Create("Needle")->GetTransform();
    t->SetLocalEulerAngles({0, 0, -30});  // reads back as 330
    DORotate(t, {0, 0, 30}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(SignedZ(t), 0.0f, 0.1f);
    Seconds(0.5f);
    EXPECT_NEAR(SignedZ(t), 30.0f, 0.1f);

    // Beyond 360 spins the whole way: 0 -> 720 is half a turn after a quarter of the time,
    // where the short way would not have moved at all.
    t->SetLocalEulerAngles({0, 0, 0});
    DOLocalRotate(t, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Seconds(0.25f);
    // A half turn may read as 180 or, just past it, as nearly -180, hence the absolute value.
    EXPECT_NEAR(std::fabs(SignedZ(t)), 180.0f, 0.5f);
}

TEST_F(TransformTweens, ShakeStaysWithinItsStrengthFadesAndEndsWhereItStarted) {
    Transform* t = GameObject::Create("Bell")->GetTransform();
    t->SetLocalEulerAngles({0, 0, 10});
    DOShakeRotation(t, 1.0f, {0, 0, 30}, 10, 90.0f, true);
    float early = 0.0f, late = 0.0f;
    bool moved = false;
    for (int f = 0; f < 60; ++f) {
        RunFrames(1);
        float off = std::fabs(SignedZ(t) - 10.0f);
        EXPECT_LE(off, 30.0f + 1e-3f);
        EXPECT_NEAR(t->LocalEulerAngles().x, 0.0f, 1e-3f);
        // The largest swing of the first 20 frames is compared with that of the last 15 to show
        // the fade.
        if (f < 20) early = std::max(early, off);
        if (f >= 45) late = std::max(late, off);
        moved = moved || off > 5.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_LT(late, early);
    EXPECT_NEAR(SignedZ(t), 10.0f, 1e-3f);
}

TEST_F(TransformTweens, FadeAndColorWorkOnAnyColoredOrAlphaTarget) {
    ColorWidget w;
    AlphaGroup g;
    DOFade(&w, 0.0f, 1.0f).SetEase(Ease::Linear);
    DOFade(&g, 0.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_EQ(w.c, Color(1, 0.5f, 0.25f, 0.5f));  // colour kept, alpha halved
    EXPECT_NEAR(g.alpha, 0.5f, 1e-3f);
    // The fade on w still has half a second to run. Both tweens aim at alpha 0, so the final alpha
    // is the same whichever writes last.
    DOColor(&w, Color(0, 0, 0, 0), 0.5f).SetEase(Ease::Linear);
    Seconds(1.0f);
    EXPECT_EQ(w.c, Color(0, 0, 0, 0));
}
