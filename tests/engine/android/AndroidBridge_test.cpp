/*
 * Drives the simulated Java side of the bridge: calls made through AndroidJavaObject and
 * AndroidJavaClass handles reach simulated classes, and the answers come back as C++ values, with
 * failures readable from LastException. A small loader class registered here calls its listener
 * proxy synchronously, so callbacks are heard before load returns. Work posted to the UI thread
 * waits in a queue until RunFrames advances the App, which is why tests check state on both sides
 * of a frame. Classes, scripts and call records belong to the current App, and Restart replaces
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/AndroidJavaObject.h"
#include "engine/android/AndroidJavaProxy.h"
#include "engine/android/AndroidSimulation.h"
#include "engine/core/Log.h"
#include "tests/support/AppFixture.h"

namespace {

using engine::AndroidJavaClass;
using engine::AndroidJavaObject;
using engine::AndroidSimulation;
using engine::JavaArgs;
using engine::JavaValue;

// A simulated advert loader of the kind the network modules add: load(slot, listener)
// answers through the listener, synchronously, by method name.
engine::SimulatedClassRegistration loaderClass("com.test.AdLoader", [](engine::SimulatedClass& c) {
    // The count lives on the class and starts at 0 again in a new App, which the restart test
    // relies on.
    c.StaticField("instances", JavaValue(0))
        .Constructor([](engine::JavaCall& call) {
            // A count that does not read as an integer is taken as 0, so the first object moves
            // instances from 0 to 1.
            auto n = call.sim.StaticField("com.test.AdLoader", "instances").AsInt().value_or(0);
            call.sim.SetStatic("com.test.AdLoader", "instances", JavaValue(n + 1));
            // The argument is stored without a type check, so the slot can hold a string here and
            // an int after a later Set.
            call.self->fields["slot"] = call.Arg(0);
            return JavaValue{};
        })
        .Method("load", [](engine::JavaCall& call) {
            JavaValue listener = call.Arg(0);
            auto slot = call.self->fields["slot"];
            // The slot name picks the outcome: "empty" reports an error and answers false without
            // asking shouldShow, while other slots go on to the loaded path.
            if (slot.AsString() == "empty") {
                call.sim.CallProxy(listener, "onError", {JavaValue(40020), JavaValue("no fill")});
                return JavaValue(false);
            }
            // The slot goes back to the listener with a fixed 3, so a loader made with "banner" is
            // heard as "loaded banner x3".
            call.sim.CallProxy(listener, "onAdLoaded", {slot, JavaValue(3)});
            // The listener's answer goes back to the Java side.
            return call.sim.CallProxy(listener, "shouldShow", {}).value;
        });
});

class AndroidBridgeTest : public testsupport::AppFixture {
  protected:
    // Looked up on each use, because Restart puts a new App and its simulation in place during a
    // test.
    AndroidSimulation& Sim() { return AndroidSimulation::Current(); }
    engine::Log::Capture log;
};

TEST_F(AndroidBridgeTest, StaticCallsFieldsAndTheCurrentActivity) {
    AndroidJavaClass clock("android.os.SystemClock");
    ASSERT_TRUE(clock.Exists());
    auto t0 = clock.CallStatic<int64_t>("elapsedRealtime");
    // An hour is 3600 * 1000 = 3,600,000 ms, and this is a lower bound because frames may already
    // have advanced the clock.
    EXPECT_GE(t0, 3600 * 1000);  // booted an hour before the game started
    RunFrames(60);
    // Sixty frames move the simulated clock by about one second; the 20 ms tolerance leaves room
    // for rounding and a frame of drift.
    EXPECT_NEAR(static_cast<double>(clock.CallStatic<int64_t>("elapsedRealtime") - t0), 1000.0, 20.0);
    EXPECT_EQ(clock.CallStatic<int64_t>("uptimeMillis"), clock.CallStatic<int64_t>("elapsedRealtime"));

    AndroidJavaClass player("com.unity3d.player.UnityPlayer");
    auto activity = player.GetStatic<AndroidJavaObject>("currentActivity");
    ASSERT_FALSE(activity.IsNull());
    EXPECT_EQ(activity.ClassName(), "com.unity3d.player.UnityPlayerActivity");
    // Two separate lookups give two handles, and they compare equal because they refer to the same
    // Java object.
    EXPECT_EQ(activity, player.GetStatic<AndroidJavaObject>("currentActivity"));
    EXPECT_EQ(activity.Call<std::string>("getPackageName"), engine::Application::Identifier());
    EXPECT_FALSE(AndroidJavaObject::LastException().has_value());

    // Objects by name, with constructor arguments, instance fields and recorded calls.
    AndroidJavaObject loader("com.test.AdLoader", "slot-1");
    EXPECT_EQ(loader.Get<std::string>("slot"), "slot-1");
    loader.Set("slot", 42);
    EXPECT_EQ(loader.Get<int>("slot"), 42);
    EXPECT_EQ(loader.Get<int64_t>("slot"), 42);  // int widens to long, as in Java
    // One loader has been constructed in this App, so the constructor has raised the count from 0
    // to 1.
    EXPECT_EQ(Sim().StaticField("com.test.AdLoader", "instances"), JavaValue(1));
    // Constructor calls are recorded under <init>, the JVM's own name for a constructor.
    auto inits = Sim().CallsTo("com.test.AdLoader", "<init>");
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].args, JavaArgs{JavaValue("slot-1")});
}

TEST_F(AndroidBridgeTest, ProxiesAreDispatchedByMethodName) {
    auto listener = std::make_shared<engine::AndroidJavaProxy>("com.test.AdListener");
    std::vector<std::string> heard;
    listener->On("onAdLoaded", [&](const JavaArgs& a) {
        heard.push_back("loaded " + a[0].ToString() + " x" + a[1].ToString());
    });
    listener->On("onError", [&](const JavaArgs& a) {
        heard.push_back("error " + a[0].ToString() + " " + a[1].ToString());
    });
    // On suits callbacks without an answer; OnReturn is needed here because the loader passes the
    // answer of shouldShow on as the result of load.
    listener->OnReturn("shouldShow", [](const JavaArgs&) { return JavaValue(true); });

    AndroidJavaObject good("com.test.AdLoader", "banner");
    AndroidJavaObject empty("com.test.AdLoader", "empty");
    // This load calls onAdLoaded, then returns the true from shouldShow; the next one calls
    // onError and returns false itself.
    EXPECT_TRUE(good.Call<bool>("load", listener));
    EXPECT_FALSE(empty.Call<bool>("load", listener));
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded banner x3", "error 40020 no fill"}));

    // A subclass answering by overriding Invoke; methods it lacks end as NoSuchMethodError.
    struct Counting : engine::AndroidJavaProxy {
        Counting() : AndroidJavaProxy("com.test.AdListener") {}
        int loads = 0;
        // A returned value, even a null JavaValue, means the method was handled. Other names must
        // go to the base class, which ends in NoSuchMethodError when no handler is registered.
        std::optional<JavaValue> Invoke(const std::string& method, const JavaArgs& args) override {
            if (method != "onAdLoaded") return AndroidJavaProxy::Invoke(method, args);
            ++loads;
            return JavaValue{};
        }
    };
    auto counting = std::make_shared<Counting>();
    EXPECT_FALSE(good.Call<bool>("load", counting));  // shouldShow missing: null answer reads as false
    EXPECT_EQ(counting->loads, 1);
    // Dispatch hands the failure back inside its result, so a missing callback does not unwind
    // through the caller.
    auto missing = counting->Dispatch("onClosed", {});
    ASSERT_TRUE(missing.exception.has_value());
    EXPECT_EQ(missing.exception->className, "java.lang.NoSuchMethodError");
    // This warning comes from the load call above, where the loader asked for shouldShow, and not
    // from the onClosed dispatch.
    EXPECT_TRUE(log.Contains("has no method shouldShow", engine::LogLevel::Warning));
    EXPECT_EQ(counting->Dispatch("toString", {}).value, JavaValue("Proxy<com.test.AdListener>"));
}

TEST_F(AndroidBridgeTest, UiThreadWorkRunsNextFrameInPostingOrder) {
    std::vector<std::string> order;
    auto activity =
        AndroidJavaClass("com.unity3d.player.UnityPlayer").GetStatic<AndroidJavaObject>("currentActivity");
    auto looper = AndroidJavaClass("android.os.Looper").CallStatic<AndroidJavaObject>("getMainLooper");
    // The handler is bound to the main looper, so its posts share one queue with runOnUiThread and
    // the two kinds of work interleave in posting order.
    AndroidJavaObject handler("android.os.Handler", looper);
    ASSERT_FALSE(handler.IsNull());

    struct Named : engine::AndroidJavaRunnable {
        // The runnable keeps a reference to the vector, so the vector must outlive the frame that
        // runs it.
        Named(std::vector<std::string>& o, std::string n) : out(o), name(std::move(n)) {}
        void Run() override { out.push_back(name); }
        std::vector<std::string>& out;
        std::string name;
    };
    // The lambda captures locals by reference and runs later, inside RunFrames, so those locals
    // must still be in scope then.
    activity.Call("runOnUiThread", [&] {
        order.push_back("A");
        // Posted while the queue runs: waits for the following frame.
        handler.Call<bool>("post", std::make_shared<Named>(order, "D"));
    });
    EXPECT_TRUE(handler.Call<bool>("post", std::make_shared<Named>(order, "B")));
    // At 60 frames a second, 500 ms is about 30 frames; the delay is passed as int64_t to match
    // Java's long.
    EXPECT_TRUE(handler.Call<bool>("postDelayed", std::make_shared<Named>(order, "late"), int64_t{500}));
    activity.Call("runOnUiThread", [&] { order.push_back("C"); });
    // Posting does not run anything inline, not even the work given to runOnUiThread.
    EXPECT_TRUE(order.empty());

    RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D"}));
    // That makes 27 frames since posting, about 450 ms, so the delayed entry must still be
    // waiting.
    RunFrames(25);
    EXPECT_EQ(order.size(), 4u);
    // Now 37 frames have passed, about 617 ms, which is beyond the 500 ms delay.
    RunFrames(10);
    EXPECT_EQ(order.back(), "late");
    EXPECT_EQ(Sim().PendingUiWork(), 0);

    // A null runnable is refused: the call reads as false and the exception is left in
    // LastException.
    EXPECT_FALSE(handler.Call<bool>("post", nullptr));
    EXPECT_EQ(AndroidJavaObject::LastException()->className, "java.lang.NullPointerException");
}

TEST_F(AndroidBridgeTest, FailuresComeBackAsResultsNeverAsCppExceptions) {
    struct Case {
        const char* what;
        // Each call yields an int, so one loop can check that a failure reads as the default 0.
        std::function<int()> call;
        const char* exception;
    };
    AndroidJavaObject loader("com.test.AdLoader", "x");
    const Case cases[] = {
        {"missing class", [] { return AndroidJavaClass("com.nowhere.Sdk").CallStatic<int>("init"); },
         "java.lang.ClassNotFoundException"},
        {"missing method", [&] { return loader.Call<int>("fly"); }, "java.lang.NoSuchMethodError"},
        {"missing field", [&] { return loader.Get<int>("altitude"); }, "java.lang.NoSuchFieldError"},
        {"null object", [] { return AndroidJavaObject().Call<int>("load"); },
         "java.lang.NullPointerException"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), 0) << c.what;
        // LastException is read straight after the call it belongs to, before another bridge call
        // can change it.
        ASSERT_TRUE(AndroidJavaObject::LastException().has_value()) << c.what;
        EXPECT_EQ(AndroidJavaObject::LastException()->className, c.exception) << c.what;
    }

    // A wrong result type reads as the default, with an error line.
    EXPECT_EQ(loader.Get<int>("slot"), 0);
    // The slot still holds the string "x", so reading it as int gives 0 and logs both type names.
    EXPECT_TRUE(log.Contains("gave String where int was expected", engine::LogLevel::Error));

    // Scripted failures: once, then the simulated behaviour again; constructors too.
    Sim().Script("com.test.AdLoader", "load").Throws("java.lang.IllegalStateException", "sdk not ready", 1);
    auto listener = std::make_shared<engine::AndroidJavaProxy>("com.test.AdListener");
    listener->On("onAdLoaded", [](const JavaArgs&) {});
    // CallResult returns the exception with the value, where Call would give just a default. The
    // final 1 in the script limits it to this one call.
    auto r = loader.CallResult("load", {JavaValue(listener)});
    ASSERT_TRUE(r.exception.has_value());
    EXPECT_EQ(r.exception->ToString(), "java.lang.IllegalStateException: sdk not ready");
    // The script is used up, so the registered load runs. Its result is Ok although the listener
    // lacks shouldShow, because the loader takes the proxy's value and drops its exception.
    EXPECT_TRUE(loader.CallResult("load", {JavaValue(listener)}).Ok());
    Sim().Script("com.test.AdLoader", "<init>").Throws("java.lang.RuntimeException", "boom");
    // A constructor that throws leaves a null handle, so callers can test IsNull instead of
    // catching something.
    EXPECT_TRUE(AndroidJavaObject("com.test.AdLoader", "y").IsNull());
    EXPECT_TRUE(log.Contains("new com.test.AdLoader failed: java.lang.RuntimeException: boom",
                             engine::LogLevel::Error));
}

TEST_F(AndroidBridgeTest, ScriptedReturnsAndPerAppState) {
    // The script answers in place of the simulated clock, with an int64_t because the caller asks
    // for a long.
    Sim().Script("android.os.SystemClock", "elapsedRealtime").Returns(int64_t{5000});
    EXPECT_EQ(AndroidJavaClass("android.os.SystemClock").CallStatic<int64_t>("elapsedRealtime"), 5000);
    // A call answered by a script is recorded like an ordinary one.
    EXPECT_EQ(Sim().CallCount("android.os.SystemClock", "elapsedRealtime"), 1);
    // Leaves a value that differs from the starting 0, so the check after Restart can tell a reset
    // from no change.
    AndroidJavaClass("com.test.AdLoader").SetStatic("instances", 9);

    Restart();  // a new App gets fresh classes, scripts and records
    // With the script gone the clock answers again, at 3,600,000 ms or more, so it cannot equal
    // 5000.
    EXPECT_NE(AndroidJavaClass("android.os.SystemClock").CallStatic<int64_t>("elapsedRealtime"), 5000);
    EXPECT_EQ(AndroidJavaClass("com.test.AdLoader").GetStatic<int>("instances"), 0);
    // Still 1 and not 2: the record from before Restart is gone and the call just made is the
    // first.
    EXPECT_EQ(Sim().CallCount("android.os.SystemClock", "elapsedRealtime"), 1);
}

TEST_F(AndroidBridgeTest, AdvertToolTouchesViewsOnlyOnTheUiThread) {
    const char* tool = "com.orvo.game.AndroidADTool";
    auto activity =
        AndroidJavaClass("com.unity3d.player.UnityPlayer").GetStatic<AndroidJavaObject>("currentActivity");
    AndroidJavaObject adTool(tool);
    // A SHA-1 digest has 20 bytes, so 20 * 2 hex digits plus 19 colons between them make 59
    // characters.
    EXPECT_EQ(adTool.Call<std::string>("GetSHA1", activity).size(), 59u);  // 20 hex pairs and colons

    AndroidJavaObject view("com.unity3d.player.UnityPlayerActivity");  // any object stands in for a view
    // Called directly from the test, outside the UI queue, so it is refused and bannerView stays
    // null.
    adTool.Call("AddBannerView", view);
    EXPECT_EQ(AndroidJavaObject::LastException()->className,
              "android.view.ViewRootImpl$CalledFromWrongThreadException");
    EXPECT_TRUE(Sim().StaticField(tool, "bannerView").IsNull());

    AndroidJavaObject handler(
        "android.os.Handler",
        AndroidJavaClass("android.os.Looper").CallStatic<AndroidJavaObject>("getMainLooper"));
    // The same call now runs from the main looper's queue and is accepted. Each step makes a new
    // tool object, yet the banner carries over because its state is in static fields.
    handler.Call<bool>("post", [&] {
        AndroidJavaObject(tool).Call("AddBannerView", view);
        AndroidJavaObject(tool).Call("ShowBannerView");
    });
    RunFrames(1);
    // Compares the underlying objects, so the banner must be the very view that was passed in.
    EXPECT_EQ(Sim().StaticField(tool, "bannerView").AsObject(), view.Raw());
    EXPECT_EQ(Sim().StaticField(tool, "bannerVisible"), JavaValue(true));
    handler.Call<bool>("post", [&] { AndroidJavaObject(tool).Call("HideBannerView"); });
    RunFrames(1);
    EXPECT_EQ(Sim().StaticField(tool, "bannerVisible"), JavaValue(false));
}

}  // namespace

namespace {

TEST_F(AndroidBridgeTest, MapsAndViewGroupsWalkLikeJava) {
    AndroidJavaObject map("java.util.HashMap");
    map.Call<JavaValue>("put", "code", 200);
    map.Call<JavaValue>("put", "msg", "ok");
    // Replacing a key answers the value it held, so the type can vary; reading it as JavaValue
    // avoids a conversion.
    EXPECT_EQ(map.Call<JavaValue>("put", "code", 201), JavaValue(200));  // put answers the old value
    // std::map sorts by key, so the comparison below does not depend on the order in which the
    // Java iterator visits entries.
    std::map<std::string, std::string> seen;
    auto it = map.Call<AndroidJavaObject>("entrySet").Call<AndroidJavaObject>("iterator");
    while (it.Call<bool>("hasNext")) {
        auto entry = it.Call<AndroidJavaObject>("next");
        seen[entry.Call<JavaValue>("getKey").ToString()] = entry.Call<JavaValue>("getValue").ToString();
    }
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"code", "201"}, {"msg", "ok"}}));
    // The loop has used up the iterator, so one more next must fail and not repeat an entry.
    it.Call<AndroidJavaObject>("next");
    EXPECT_EQ(AndroidJavaObject::LastException()->className, "java.util.NoSuchElementException");

    // A view leaves its parent group only through the UI thread.
    AndroidJavaObject group("android.view.ViewGroup");
    AndroidJavaObject view("android.view.View");
    auto groupClass = AndroidJavaClass("java.lang.Class")
                          .CallStatic<AndroidJavaObject>("forName", "android.view.ViewGroup");
    // The view has no parent yet, and isInstance answers false for null, as in Java.
    EXPECT_FALSE(groupClass.Call<bool>("isInstance", view.Call<AndroidJavaObject>("getParent")));
    auto activity =
        AndroidJavaClass("com.unity3d.player.UnityPlayer").GetStatic<AndroidJavaObject>("currentActivity");
    activity.Call("runOnUiThread", [&] { group.Call("addView", view); });
    RunFrames(1);
    auto parent = view.Call<AndroidJavaObject>("getParent");
    // The parent handle comes from the view's side and equals the group, so addView has linked
    // both ends.
    EXPECT_EQ(parent, group);
    EXPECT_TRUE(groupClass.Call<bool>("isInstance", parent));
    // The refusal must leave the group unchanged, hence a child count of 1 until the queued
    // removal runs.
    parent.Call("removeView", view);  // off the UI thread: refused
    EXPECT_EQ(group.Call<int>("getChildCount"), 1);
    activity.Call("runOnUiThread", [&] { parent.Call("removeView", view); });
    RunFrames(1);
    EXPECT_EQ(group.Call<int>("getChildCount"), 0);
    // Removal clears the view's link to its parent as well as the group's child count.
    EXPECT_TRUE(view.Call<AndroidJavaObject>("getParent").IsNull());
}

}  // namespace
