/*
 * Checks three small transform and timing behaviours: stepping through a list of nodes, cancelling
 * a parent's scale and turning at a steady rate. Time is driven by running whole frames at 60 per
 * second, so the expected steps and angles follow from frame counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/IgnorParentScale.h"
#include "game/ui/NodeAnimation.h"
#include "game/ui/RotateSelf.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace Crashline;

namespace {

class SequenceLayout : public testsupport::AppFixture {
  protected:
    // Adding 0.5 rounds to the nearest frame, since the cast cuts off the fraction: 0.25 s gives
    // 15 frames and 0.35 s gives 21.
    void Seconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace

TEST_F(SequenceLayout, NodeAnimationStepsThroughItsNodesAndStopsOrWraps) {
    struct Case {
        bool isLoop;
        std::vector<int> frames;  // current frame after each change
    };
    // With four nodes the last index is 3. Without looping it is held there, and with looping the
    // next change goes back to 0.
    for (const Case& c : {Case{false, {1, 2, 3, 3, 3}}, Case{true, {1, 2, 3, 0, 1}}}) {
        SCOPED_TRACE(c.isLoop);
        GameObject* root = GameObject::Create("Flag");
        // Kept inactive until the list and times are set, so the animation does not start on its
        // defaults.
        root->SetActive(false);
        auto* anim = root->AddComponent<NodeAnimation>();
        // A new component comes with two empty slots, which would shift the indices of the nodes
        // added here.
        anim->nodeList.clear();
        for (int i = 0; i < 4; ++i) {
            GameObject* node = GameObject::Create("Node");
            node->GetTransform()->SetParent(root->GetTransform());
            anim->nodeList.emplace_back(node);
        }
        anim->changeTime = 0.25f;
        anim->isLoop = c.isLoop;
        anim->startDelay = 0.5f;
        root->SetActive(true);
        Seconds(0.5f);
        EXPECT_EQ(anim->currentID, 0);  // still waiting out the start delay
        for (int expected : c.frames) {
            // One frame more than changeTime, 16 frames in place of 15, so rounding in the summed
            // frame times cannot delay the change.
            Seconds(0.25f + 1.0f / 60.0f);
            EXPECT_EQ(anim->currentID, expected);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(anim->nodeList[static_cast<size_t>(i)]->ActiveSelf(), i == expected)
                    << "node " << i;
            anim->currentTime = 0.0f;  // realign on the change so each step is one change
        }
        anim->Stop();
        const int held = anim->currentID;
        Seconds(1.0f);
        EXPECT_EQ(anim->currentID, held);
        Object::Destroy(root);
        RunFrames(1);
    }
    // The default list is two empty slots: it steps through them and touches nothing.
    auto* blank = GameObject::Create("Blank")->AddComponent<NodeAnimation>();
    Seconds(0.35f);
    EXPECT_EQ(blank->currentID, 1);
}

TEST_F(SequenceLayout, IgnorParentScaleInvertsTheParentAndKeepsTheLastScaleAtZero) {
    GameObject* parent = GameObject::Create("Panel");
    GameObject* child = GameObject::Create("Badge");
    child->GetTransform()->SetParent(parent->GetTransform());
    child->AddComponent<IgnorParentScale>();
    parent->GetTransform()->SetLocalScale({2, 4, 0.5f});
    RunFrames(1);
    // The child gets 1/2, 1/4 and 1/0.5 = 2, so its size in the world stays 1.
    EXPECT_EQ(child->GetTransform()->LocalScale(), Vector3(0.5f, 0.25f, 2));
    parent->GetTransform()->SetLocalScale({0, 4, 1});
    RunFrames(1);
    // Zero on x has no inverse, so the whole scale is held. Even z stays 2, although the parent's
    // z is now 1.
    EXPECT_EQ(child->GetTransform()->LocalScale(), Vector3(0.5f, 0.25f, 2));
    parent->GetTransform()->SetLocalScale({1, 1, 1});
    RunFrames(1);
    EXPECT_EQ(child->GetTransform()->LocalScale(), Vector3(1, 1, 1));
}

TEST_F(SequenceLayout, RotateSelfTurnsAboutItsOwnAxesOnScaledTime) {
    GameObject* go = GameObject::Create("Coin");
    go->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    // The speed is in degrees per second: one second at 45 takes the starting 90 to 135.
    go->AddComponent<RotateSelf>()->rotateSpeedMax = {0, 0, 45};
    Seconds(1.0f);
    EXPECT_NEAR(go->GetTransform()->LocalEulerAngles().z, 135.0f, 0.1f);
}
