// The Hykb channel's anti-addiction module against the simulated channel library.
#include <gtest/gtest.h>

#include "engine/android/AndroidSimulation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/AuthMgr.h"
#include "game/compliance/HykbAntiManager.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/compliance/PublisherLayer.h"
#include "game/services/ChannelSetting.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

constexpr const char* kBuilder = "com.m3839.union.fcm.UnionFcmParam$Builder";
constexpr const char* kSdk = "com.m3839.union.fcm.UnionFcmSDK";
constexpr const char* kLaunch = "com.m3839.fcm.sdk.LaunchActivity";

class Hykb : public testsupport::AppFixture {
  protected:
    // Stores the three settings before CreateSDK, so they are in place when the module fills in
    // the library's builder, then runs one frame for it to start. Returns null when the template
    // cannot be made, so callers assert the result before using it.
    HykbAntiManager* Make() {
        BuildSettings::Override("HykbGameID", "27491");
        BuildSettings::Override("HykbDefaultPassword", "0000");
        BuildSettings::Override("HykbContact", "support@tamsel.example");
        engine::GameObject* go = HykbAntiManager::CreateSDK(nullptr);
        EXPECT_TRUE(go) << "the shipped template";
        RunFrames(1);
        return go ? go->GetComponent<HykbAntiManager>() : nullptr;
    }
    engine::AndroidSimulation& Sim() { return engine::AndroidSimulation::Current(); }
    engine::Log::Capture log;
};

TEST_F(Hykb, StartsTheLibraryAndFetchesTheUserOnceIdentified) {
    HykbAntiManager* m = Make();
    ASSERT_TRUE(m);
    EXPECT_EQ(HykbAntiManager::Instance(), m);
    // The builder calls expected from Make's settings. Both sides are compared as strings, so the
    // numeric orientation can share the table with the text values: 0 is checked as "0".
    const std::pair<const char*, engine::JavaValue> built[] = {
        {"setGameId", "27491"},
        {"setDefaultPassword", "0000"},
        {"setContact", "support@tamsel.example"},
        {"setOrientation", 0}};  // the desktop screen is wider than high
    for (const auto& [method, value] : built) {
        auto calls = Sim().CallsTo(kBuilder, method);
        ASSERT_EQ(calls.size(), 1u) << method;
        EXPECT_EQ(calls[0].args.at(0).ToString(), value.ToString()) << method;
    }
    auto init = Sim().CallsTo(kSdk, "initSDK");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_TRUE(init[0].args.at(0).AsObject()) << "the current activity";
    EXPECT_EQ(Sim().CallCount(kSdk, "setDebug"), 1);
    EXPECT_EQ(Sim().StaticField(kSdk, "debug").AsBool(), true);
    // Only Make's single frame has passed, so the library has not answered yet. The user appears
    // after the wait below, once code 100 has been logged.
    EXPECT_TRUE(m->User().IsNull());
    RunSeconds(0.5f);  // the library answers on the UI thread
    EXPECT_TRUE(log.Contains("code = 100,msg = "));
    EXPECT_EQ(Sim().CallCount(kSdk, "getUser"), 1);
    EXPECT_FALSE(m->User().IsNull());
    EXPECT_FALSE(App().QuitRequested());

    // The frame after Destroy lets the removal take place before the release is checked. From
    // there on m must not be dereferenced, so the last check asks Instance() instead.
    engine::Object::Destroy(m->GetGameObject());
    RunFrames(1);
    EXPECT_EQ(Sim().CallCount(kSdk, "releaseSDK"), 1);
    EXPECT_TRUE(log.Contains("destroy : 游戏对象被销毁了"));
    EXPECT_EQ(HykbAntiManager::Instance(), nullptr);
}

TEST_F(Hykb, LeaveCodeClosesTheGameOnlyWithTheLaunchActivityOpen) {
    // Both passes expect exactly one finish call, which relies on Restart giving each a fresh
    // simulation. The fixture's log spans both passes, but the two messages differ right after
    // "launchobject ", so the first pass's line cannot satisfy the second.
    for (bool launchOpen : {false, true}) {
        SCOPED_TRACE(launchOpen);
        Restart();
        HykbAntiManager* m = Make();
        ASSERT_TRUE(m);
        if (launchOpen)
            Sim().SetStatic(kLaunch, "launchActivity", engine::JavaValue(Sim().MakeObject(kLaunch)));
        // The listener the module registered is read back from the library's static field and
        // called directly, as the library would do to report code 2005.
        engine::JavaValue listener = Sim().StaticField(kSdk, "listener");
        ASSERT_TRUE(listener.AsProxy());
        Sim().CallProxy(listener, "onFcm", {2005, "未成年人游戏时间已用完"});
        RunFrames(1);
        // Finishing the activity and leaving the library happen in both passes. Quitting the
        // application is the one step that depends on launchActivity being set.
        EXPECT_EQ(Sim().CallCount("com.unity3d.player.UnityPlayerActivity", "finish"), 1);
        EXPECT_EQ(Sim().StaticField(kLaunch, "exited").AsBool(), true);
        EXPECT_EQ(App().QuitRequested(), launchOpen);
        EXPECT_TRUE(log.Contains(launchOpen ? "launchobject 不为空" : "launchobject 为空"));
    }
}

TEST_F(Hykb, BackKeyLeavesThroughTheLibrary) {
    ASSERT_TRUE(Make());
    engine::Input::Script().PressKey(engine::KeyCode::Escape);
    RunFrames(2);
    EXPECT_EQ(Sim().StaticField(kLaunch, "exited").AsBool(), true);
    EXPECT_TRUE(App().QuitRequested());
}

TEST_F(Hykb, TheStoresBuildsStartItWithThePublisherLayerAndRunTheirOwnConfiguration) {
    for (const char* channel : {"TapTap", "Hykb"}) {
        SCOPED_TRACE(channel);
        Restart();
        // Hides the fixture's capture with one that starts anew for each channel, so the two "not
        // logged" checks below judge this channel's start alone.
        engine::Log::Capture log;
        BuildSettings::Override("Channel", channel);
        // Must come before StartIfConsented, which returns false while no consent is stored.
        PrivacyPopUp::SetHaveAgree(true);
        ASSERT_TRUE(LoadScene("Boot"));
        ASSERT_TRUE(PublisherLayer::StartIfConsented());
        RunFrames(2);
        EXPECT_EQ(ChannelSetting::Current().name, std::string(channel));
        EXPECT_FALSE(log.Contains("is not a channel of this game"));
        EXPECT_FALSE(log.Contains("channel setting")) << "its own placement file has every id";
        HykbAntiManager* m = HykbAntiManager::Instance();
        // Comparing two booleans checks both directions: TapTap must have no manager and Hykb must
        // have one.
        EXPECT_EQ(m != nullptr, std::string(channel) == "Hykb");
        if (m) {
            EXPECT_EQ(m->GetTransform()->Parent(), AuthMgr::ins()->GetTransform())
                << "kept alive with AuthMgr";
            EXPECT_EQ(Sim().CallCount(kSdk, "initSDK"), 1);
        }
    }
}

}  // namespace
