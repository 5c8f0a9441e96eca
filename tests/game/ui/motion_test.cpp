/*
 * Plays the motion components for exact numbers of frames and compares the transform with values
 * worked out by hand. Linear easing, where it is set, makes the value at any moment a simple
 * fraction of the way. Objects come either from scene text, which also covers reading the fields,
 * or from code that fills the fields while the object is inactive, because the motions start on
 * waking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/SceneFile.h"
#include "game/ui/MotionMove.h"
#include "game/ui/MotionMovePoint.h"
#include "game/ui/MotionRotateBack.h"
#include "game/ui/MotionScaleUnit.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace Crashline;

namespace {

class Motion : public testsupport::AppFixture {
  protected:
    // Turns seconds into frames at 60 per second, rounded to the nearest: 0.25 s is 15 frames and
    // 0.6 s is 36.
    void Seconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Builds a scene text and returns its first root.
    GameObject* Load(const std::string& text) {
        std::vector<GameObject*> roots;
        std::string error;
        EXPECT_TRUE(LoadSceneText(text, "motion.json", &roots, &error)) << error;
        // A text that gives no root returns null after the failure is recorded, so callers assert
        // on the result before using it.
        return roots.empty() ? nullptr : roots[0];
    }
};

// Folds Euler angles above 180 into negative ones: 330 becomes -30, so swings to either side of
// zero can be compared directly.
float SignedZ(const Transform* t) {
    float z = t->LocalEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

}  // namespace

TEST_F(Motion, MoveRunsFromWhereItStandsAndSwingsBack) {
    GameObject* go = Load(R"({"objects": [{"name": "Arrow", "position": [1, 2, 0], "components": [
        {"type": "MotionMove", "times": 1, "move": [0, 10, 0], "ease": "Linear"}]}]})");
    ASSERT_NE(go, nullptr);
    Transform* t = go->GetTransform();
    // Half of a 1 s pass over 10 units: y goes from 2 to 7. The move is relative to the starting
    // position, so x stays 1.
    Seconds(0.5f);
    EXPECT_EQ(t->LocalPosition(), Vector3(1, 7, 0));
    Seconds(1.0f);  // for ever, alternating: half way back in pass 2
    EXPECT_EQ(t->LocalPosition(), Vector3(1, 7, 0));
    // At 2 s the second pass ends where the first began, and the tween must still be playing.
    Seconds(0.5f);
    EXPECT_EQ(t->LocalPosition(), Vector3(1, 2, 0));
    EXPECT_TRUE(go->GetComponent<MotionMove>()->tweener.IsPlaying());
}

TEST_F(Motion, RotateBackSettlesAfterItsSwingsAndSwingsAgainAfterTheRest) {
    GameObject* go = GameObject::Create("Sign");
    go->SetActive(false);
    auto* m = go->AddComponent<MotionRotateBack>();
    m->times = 0.5f;
    m->loopTimes = 2;
    m->delayTime = 0.5f;
    m->rotateTarget = {0, 0, 30};
    m->ease = Ease::Linear;
    go->SetActive(true);
    Transform* t = go->GetTransform();
    // Checked before any frame: waking puts the object at the negative of rotateTarget, and the
    // first pass swings from there to +30.
    EXPECT_NEAR(SignedZ(t), -30.0f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(SignedZ(t), 30.0f, 0.1f);
    Seconds(0.5f);
    EXPECT_NEAR(SignedZ(t), -30.0f, 0.1f);  // two passes: back at the first extreme
    RunFrames(2);                           // 1.033 s: the settle has not begun
    EXPECT_NEAR(SignedZ(t), -30.0f, 0.1f);
    RunFrames(16);  // 1.30 s: the settle (0.25 s from 1.05 s) is done
    EXPECT_NEAR(SignedZ(t), 0.0f, 0.1f);
    RunFrames(14);  // 1.533 s: resting
    EXPECT_NEAR(SignedZ(t), 0.0f, 0.1f);
    // The rest is counted from the start of the settle: 1.05 s plus the delayTime of 0.5 s gives
    // 1.55 s.
    RunFrames(2);  // 1.567 s: the next swing began at 1.55 s from -30
    EXPECT_LT(SignedZ(t), -25.0f);
    // Now at about 2.617 s. The second settle began at 2.60 s, so it has covered just a small part
    // of its 0.25 s and the angle lies a little above -30.
    Seconds(1.05f);  // and settles again 1.05 s after that start
    EXPECT_LT(SignedZ(t), 0.0f);
    EXPECT_GT(SignedZ(t), -30.0f);
}

TEST_F(Motion, ScaleUnitRestartsFromItsCreationScaleAndPausesWhenDisabled) {
    GameObject* go = GameObject::Create("Button");
    // Set before the component is added, because the scale at creation is the one that each
    // restart returns to.
    go->GetTransform()->SetLocalScale({2, 2, 2});
    go->SetActive(false);
    auto* m = go->AddComponent<MotionScaleUnit>();
    m->scaleTarget = {3, 3, 3};
    m->times = 1.0f;
    m->ease = Ease::Linear;
    go->SetActive(true);
    Transform* t = go->GetTransform();
    Seconds(0.5f);
    // Half way from 2 to 3. While the component is disabled, the scale must hold this value.
    EXPECT_EQ(t->LocalScale(), Vector3(2.5f, 2.5f, 2.5f));
    m->SetEnabled(false);
    Seconds(0.5f);
    EXPECT_EQ(t->LocalScale(), Vector3(2.5f, 2.5f, 2.5f));
    m->SetEnabled(true);
    // Enabling starts over from 2 at once instead of going on from 2.5; a quarter of the pass then
    // gives 2.25.
    EXPECT_EQ(t->LocalScale(), Vector3(2, 2, 2));
    Seconds(0.25f);
    EXPECT_EQ(t->LocalScale(), Vector3(2.25f, 2.25f, 2.25f));
    // Stop leaves the scale where it is, unlike enabling, which resets it.
    m->Stop();
    Seconds(0.25f);
    EXPECT_EQ(t->LocalScale(), Vector3(2.25f, 2.25f, 2.25f));
}

TEST_F(Motion, MovePointGoesToThePointInWorldOrLocalSpace) {
    struct Case {
        bool isLocal;
        Vector3 expected;  // the mover's local position at the end
    };
    // The mover sits under a parent at x = 10; the point under one at y = 5, local (1, 1, 0).
    for (Case c : {Case{false, {-9, 6, 0}}, Case{true, {1, 1, 0}}}) {
        SCOPED_TRACE(c.isLocal);
        std::string local = c.isLocal ? "true" : "false";
        GameObject* root = Load(R"({"objects": [{"name": "Root", "children": [
            {"name": "A", "position": [10, 0, 0], "children": [{"name": "Mover", "id": 1}]},
            {"name": "B", "position": [0, 5, 0], "children": [{"name": "Point", "id": 2, "position": [1, 1, 0]}]},
            {"name": "Driver", "components": [{"type": "MotionMovePoint", "times": 0.5, "loopTimes": 1,
                "point": {"ref": 2}, "moveObject": {"ref": 1}, "isLocal": )" +
                                local + "}]}]}]}");
        ASSERT_NE(root, nullptr);
        // A little longer than the single 0.5 s pass, so the mover has arrived and stays there.
        Seconds(0.6f);
        EXPECT_EQ(root->GetTransform()->Find("A/Mover")->LocalPosition(), c.expected);
        // Destroy takes effect later, so a frame runs before the next case builds the same tree
        // again.
        Object::Destroy(root);
        RunFrames(1);
    }
    // Without a point nothing moves and nothing fails.
    GameObject* lone = GameObject::Create("Lone");
    auto* m = lone->AddComponent<MotionMovePoint>();
    Seconds(0.6f);
    // The missing point is noticed before a tween is made, so there is none to stop later.
    EXPECT_FALSE(m->tweener.IsActive());
    EXPECT_EQ(lone->GetTransform()->Position(), Vector3());
}
