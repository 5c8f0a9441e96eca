// The order of lifecycle calls across scene loads, instantiation, activation and destruction.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/serial/SceneFile.h"
#include "tests/engine/serial/TestComponents.h"
#include "tests/support/AppFixture.h"

namespace {
using engine::GameObject;
using serialtest::CallRecorder;
using Calls = std::vector<std::string>;

class SerialLifecycle : public testsupport::AppFixture {
  protected:
    Calls Take() {
        Calls c = CallRecorder::Calls();
        CallRecorder::Calls().clear();
        return c;
    }
};

TEST_F(SerialLifecycle, SceneObjectsWakeAfterTheWholeFileAndFollowActivationAndDestroy) {
    ASSERT_TRUE(LoadScene("Tests/Lifecycle"));
    // A's peer is B, later in the file: read before anything woke. C is inactive, D disabled.
    EXPECT_EQ(Take(), (Calls{"Awake A peer=B", "OnEnable A", "Awake B", "OnEnable B", "Awake D"}));
    RunFrames(1);
    EXPECT_EQ(Take(), (Calls{"Start A", "Start B", "Update A", "Update B"}));

    GameObject* a = GameObject::Find("A");
    GameObject* c = a->GetTransform()->Find("C")->GetGameObject();
    c->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"Awake C", "OnEnable C"}));
    RunFrames(1);
    EXPECT_EQ(Take(), (Calls{"Start C", "Update C"}));

    a->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"OnDisable A", "OnDisable B", "OnDisable C"}));
    a->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"OnEnable A", "OnEnable B", "OnEnable C"}));

    GameObject::Find("D")->GetComponent<CallRecorder>()->SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"OnEnable D"}));
    engine::Object::Destroy(a);
    EXPECT_EQ(Take(), Calls{}) << "destroy waits for the end of the frame";
    RunFrames(1);
    EXPECT_EQ(Take(), (Calls{"Start D", "Update D", "OnDisable A", "OnDisable B", "OnDisable C",
                             "OnDestroy A", "OnDestroy B", "OnDestroy C"}));

    // Loading again: the old scene goes first, then the new one wakes.
    ASSERT_TRUE(LoadScene("Tests/Lifecycle"));
    EXPECT_EQ(Take(), (Calls{"OnDisable D", "OnDestroy D", "Awake A peer=B", "OnEnable A", "Awake B",
                             "OnEnable B", "Awake D"}));
}

TEST_F(SerialLifecycle, TemplatesNeverWakeAndCopiesWakeOnceBuilt) {
    GameObject* tpl = engine::Resources::LoadTemplate("Tests/Pair");
    ASSERT_NE(tpl, nullptr);
    RunFrames(1);
    EXPECT_EQ(Take(), Calls{});

    GameObject* copy = engine::Instantiate(tpl);
    // P's peer is the copy's Q: remapped before Awake.
    EXPECT_EQ(Take(), (Calls{"Awake P peer=Q", "OnEnable P", "Awake Q", "OnEnable Q"}));
    RunFrames(1);
    EXPECT_EQ(Take(), (Calls{"Start P", "Start Q", "Update P", "Update Q"}));

    // An inactive original gives a sleeping copy that wakes when activated.
    copy->SetActive(false);
    Take();
    GameObject* asleep = engine::Instantiate(copy);
    EXPECT_EQ(Take(), Calls{});
    asleep->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"Awake P peer=Q", "OnEnable P", "Awake Q", "OnEnable Q"}));

    engine::Object::DestroyImmediate(asleep);
    EXPECT_EQ(Take(), (Calls{"OnDisable P", "OnDisable Q", "OnDestroy P", "OnDestroy Q"}));
}

// A copy made from an Awake is awake before the Awake returns; the spawner's OnEnable follows.
TEST_F(SerialLifecycle, InstantiateFromAwakeWakesTheCopyAtOnce) {
    const char* text = R"({"objects": [{"name": "S", "components": [
        {"type": "CallRecorder", "label": "S", "spawn": "Tests/Pair"}]}]})";
    ASSERT_TRUE(engine::LoadSceneText(text, "spawner.json"));
    EXPECT_EQ(Take(),
              (Calls{"Awake S", "Awake P peer=Q", "OnEnable P", "Awake Q", "OnEnable Q", "OnEnable S"}));
    // Start follows the order of enabling. (Update among equal orders is left unpinned here.)
    RunFrames(1);
    Calls frame = Take();
    ASSERT_EQ(frame.size(), 6u);
    EXPECT_EQ(Calls(frame.begin(), frame.begin() + 3), (Calls{"Start P", "Start Q", "Start S"}));
    std::sort(frame.begin() + 3, frame.end());
    EXPECT_EQ(Calls(frame.begin() + 3, frame.end()), (Calls{"Update P", "Update Q", "Update S"}));
}

}  // namespace
