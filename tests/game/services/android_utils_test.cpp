/*
 * Checks the Java bridge helpers against a simulated Android. Each test sets up Java objects,
 * calls a helper, and reads the outcome from returned values, static fields or the simulation's
 * call counts. Work on views is posted rather than done at once, so the tests run a frame between
 * such a call and the check on its effect. The view and ad tool tests also capture the log, where
 * they look for the word "Exception" at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/android/AndroidSimulation.h"
#include "engine/core/Log.h"
#include "game/services/AndroidADTool.h"
#include "game/services/TMUtils.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::AndroidJavaObject;
using engine::AndroidSimulation;

namespace {

using AndroidUtils = testsupport::AppFixture;

AndroidJavaObject NewView(const char* cls = "android.view.View") {
    return AndroidJavaObject(AndroidSimulation::Current().MakeObject(cls));
}

/// Adds `child` to `group` the way Android allows it: on the UI thread.
void AddChild(const AndroidJavaObject& group, const AndroidJavaObject& child) {
    // The lambda holds both handles by value, because it runs in a later frame, after this
    // function and its reference parameters are gone. Callers must run a frame before the child
    // counts as added.
    TMUtils::ActionRunRannable([group, child] { group.Call("addView", child); });
}

struct CountingRunnable : TMRunnable {
    // A count rather than a flag, so that work run twice would fail the tests too.
    int runs = 0;
    void Run() override { ++runs; }
};

}  // namespace

TEST_F(AndroidUtils, JavaMapsBecomeDictionaries) {
    using Dict = std::map<std::string, std::string>;
    AndroidJavaObject empty("java.util.HashMap");
    AndroidJavaObject filled("java.util.HashMap");
    filled.Call("put", "channel", "TapTap");
    filled.Call("put", "age", 18);
    // Non-string values must come out as text: the number 18 as "18" and a Java null as "null",
    // with its key kept.
    filled.Call("put", "none", nullptr);
    struct Case {
        const char* what;
        AndroidJavaObject map;
        // nullopt stands for "no map at all" and must stay distinct from the empty dictionary that
        // an empty map gives.
        std::optional<Dict> expected;
    } cases[] = {
        {"no map", AndroidJavaObject(), std::nullopt},
        {"empty map", empty, Dict{}},
        {"filled map", filled, Dict{{"channel", "TapTap"}, {"age", "18"}, {"none", "null"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TMUtils::ConvertAndroidMapToDictionary(c.map), c.expected);
    }
}

TEST_F(AndroidUtils, UiThreadWorkGoesThroughOneHandlerAndRunsNextFrame) {
    auto& sim = AndroidSimulation::Current();
    auto first = std::make_shared<CountingRunnable>();
    auto second = std::make_shared<CountingRunnable>();
    TMUtils::RunInMainThread(first);
    TMUtils::RunInMainThread(second);
    // A null runnable must be accepted without disturbing the two already posted.
    TMUtils::RunInMainThread(nullptr);
    EXPECT_EQ(first->runs, 0) << "posted work waits for the UI thread";
    RunFrames(1);
    EXPECT_EQ(first->runs, 1);
    EXPECT_EQ(second->runs, 1);
    EXPECT_EQ(sim.CallCount("android.os.Handler", "<init>"), 1) << "the main handler is made once";
    EXPECT_EQ(sim.CallCount("android.os.Looper", "getMainLooper"), 1);

    EXPECT_FALSE(TMUtils::GetActivity().IsNull());
    EXPECT_EQ(TMUtils::GetActivity(), TMUtils::GetActivity());
    EXPECT_EQ(TMUtils::GetSystemClockElapsedRealtime(), sim.ElapsedRealtimeMs());
    EXPECT_TRUE(TMUtils::IsLandScreen()) << "the desktop target is 1920 x 1080";
}

TEST_F(AndroidUtils, ViewsLeaveOnlyViewGroupParents) {
    auto& sim = AndroidSimulation::Current();
    AndroidJavaObject group = NewView("android.view.ViewGroup");
    AndroidJavaObject child = NewView();
    AndroidJavaObject orphan = NewView();
    AddChild(group, child);
    RunFrames(1);
    // The removals below prove nothing unless the child really has a parent, hence the ASSERT.
    ASSERT_EQ(group.Call<int>("getChildCount"), 1);

    engine::Log::Capture quiet;  // none of these may raise a Java exception
    TMUtils::RemoveFromSuperView(orphan);
    TMUtils::RemoveFromSuperView(AndroidJavaObject());
    // The orphan is a plain View, so this covers a target of the wrong class, while the two calls
    // above cover a missing parent and a null view.
    TMUtils::RemoveAllViewsInViewGroup(orphan);
    EXPECT_EQ(sim.PendingUiWork(), 0) << "nothing is posted without a ViewGroup";

    TMUtils::RemoveFromSuperView(child);
    EXPECT_EQ(group.Call<int>("getChildCount"), 1) << "the removal runs on the UI thread";
    RunFrames(1);
    EXPECT_EQ(group.Call<int>("getChildCount"), 0);
    EXPECT_TRUE(child.Call<AndroidJavaObject>("getParent").IsNull());

    AddChild(group, child);
    AddChild(group, orphan);
    RunFrames(1);
    TMUtils::RemoveAllViewsInViewGroup(group);
    RunFrames(1);
    EXPECT_EQ(group.Call<int>("getChildCount"), 0);
    // The count covers the whole test: one removeView for the child taken out alone, none for
    // emptying the group of two.
    EXPECT_EQ(sim.CallCount("android.view.ViewGroup", "removeView"), 1);
    EXPECT_FALSE(quiet.Contains("Exception", engine::LogLevel::Warning));
}

TEST_F(AndroidUtils, AdToolIsNewAtEveryCallAndTouchesViewsOnTheUiThread) {
    auto& sim = AndroidSimulation::Current();
    engine::Log::Capture quiet;
    EXPECT_EQ(AndroidADTool::SHA1(), sim.StaticField(AndroidADTool::kClassName, "simulatedSha1").AsString());
    AndroidJavaObject banner = NewView();
    AndroidADTool::AddBannerView(banner);
    AndroidADTool::ShowBanner();
    // ShowBanner has already been called, but no frame has run, so the field must still hold its
    // old value.
    EXPECT_EQ(sim.StaticField(AndroidADTool::kClassName, "bannerVisible"), engine::JavaValue(false));
    RunFrames(1);
    EXPECT_EQ(sim.StaticField(AndroidADTool::kClassName, "bannerView").AsObject(), banner.Raw());
    EXPECT_EQ(sim.StaticField(AndroidADTool::kClassName, "bannerVisible"), engine::JavaValue(true));
    AndroidADTool::HideBanner();
    RunFrames(1);
    EXPECT_EQ(sim.StaticField(AndroidADTool::kClassName, "bannerVisible"), engine::JavaValue(false));
    // The four calls are SHA1, AddBannerView, ShowBanner and HideBanner; the count would be lower
    // if a tool were kept and shared.
    EXPECT_EQ(sim.CallCount(AndroidADTool::kClassName, "<init>"), 4) << "one tool per call";
    EXPECT_FALSE(quiet.Contains("Exception", engine::LogLevel::Warning))
        << "view calls came on the UI thread";
}
