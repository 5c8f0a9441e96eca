/*
 * Drives an SDKManager through its start, a scene change and key presses, and reads the effects
 * from the manager and from TMChannelManager's call counters. Waking the manager copies its
 * service template at once, while the login waits for the first frame to end. The template must
 * therefore be assigned before the manager's object becomes active.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/services/SDKManager.h"
#include "game/services/TMChannelManager.h"
#include "game/services/TMIDManager.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

class ServiceStart : public testsupport::AppFixture {
  protected:
    /// An SDKManager whose service template is a small object holding a TMIDManager.
    SDKManager* Make() {
        auto* proto = engine::GameObject::Create("PublisherServices");
        proto->AddComponent<TMIDManager>();
        auto* go = engine::GameObject::Create("SDKManager");
        // Inactive while it is put together: the copy is made on waking, so activating the object
        // before TamselSDK is set would leave the manager without a service object.
        go->SetActive(false);
        auto* m = go->AddComponent<SDKManager>();
        m->TamselSDK = proto;
        go->SetActive(true);
        return m;
    }
};

}  // namespace

TEST_F(ServiceStart, TemplateCopiedUnderTheManagerAndLoginAtTheEndOfTheFirstFrame) {
    SDKManager* m = Make();
    ASSERT_EQ(SDKManager::Instance(), m);
    engine::GameObject* copy = m->ServiceObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "PublisherServices");
    EXPECT_EQ(copy->GetTransform()->Parent(), m->GetTransform());
    EXPECT_NE(copy->GetComponent<TMIDManager>(), nullptr);
    EXPECT_NE(copy, m->TamselSDK.Get()) << "a copy, not the template itself";

    EXPECT_EQ(TMChannelManager::LoginCalls(), 0);
    RunFrames(1);
    EXPECT_EQ(TMChannelManager::LoginCalls(), 1);
    RunFrames(5);
    EXPECT_EQ(TMChannelManager::LoginCalls(), 1) << "one login per run";

    // The scene change must leave the same manager and the same copy in place, hence the
    // comparison with the pointers taken before it.
    engine::SceneManager::LoadScene("TestScene");
    RunFrames(2);
    EXPECT_EQ(SDKManager::Instance(), m) << "the manager and its copy outlive scene loads";
    EXPECT_EQ(m->ServiceObject(), copy);
}

TEST_F(ServiceStart, BackAndHomeKeysCallTheChannelExitEveryTime) {
    Make();
    RunFrames(1);
    using engine::KeyCode;
    // Runs 1, 2, 3, 3 over the four keys: the second Escape counts again after its release, and
    // Space adds nothing.
    int expected = 0;
    for (KeyCode key : {KeyCode::Escape, KeyCode::Escape, KeyCode::Home, KeyCode::Space}) {
        SCOPED_TRACE(engine::KeyCodeName(key));
        engine::Input::Script().PressKey(key);
        RunFrames(3);  // held down: counts once
        engine::Input::Script().ReleaseKey(key);
        RunFrames(1);
        if (key != KeyCode::Space) ++expected;
        EXPECT_EQ(TMChannelManager::ExitCalls(), expected);
    }
}

TEST_F(ServiceStart, NoTemplateMakesNoCopy) {
    // No inactive phase is needed here, as there is no template to assign before the manager
    // wakes.
    auto* go = engine::GameObject::Create("SDKManager");
    auto* m = go->AddComponent<SDKManager>();
    EXPECT_EQ(m->ServiceObject(), nullptr);
    EXPECT_EQ(go->GetTransform()->ChildCount(), 0);
}
