// The Android platform classes the desktop simulation provides to every App: the engine's
// player class with the current activity, the main looper and its handlers, the system
// clock, and the publisher's advert tool class.
#include "engine/android/AndroidSimulation.h"
#include "engine/core/Application.h"

namespace engine {
namespace {

constexpr const char* kPlayer = "com.unity3d.player.UnityPlayer";
constexpr const char* kActivity = "com.unity3d.player.UnityPlayerActivity";
constexpr const char* kLooper = "android.os.Looper";
constexpr const char* kAdTool = "com.orvo.game.AndroidADTool";
// Same constants as in SimulatedJavaClasses.cpp; each file has its own copy in its anonymous
// namespace, so keep them equal.
constexpr const char* kWrongThread = "android.view.ViewRootImpl$CalledFromWrongThreadException";
constexpr const char* kWrongThreadText =
    "Only the original thread that created a view hierarchy can touch its views.";

// Runs a Runnable argument on the simulated UI thread; false (with a NullPointerException) for none.
bool PostRunnable(JavaCall& call, const JavaValue& runnable, int64_t delayMs) {
    // A Runnable has to be one of our listener proxies; an ordinary JavaObject is refused just
    // like null.
    if (!runnable.AsProxy()) {
        call.Throw("java.lang.NullPointerException", "Attempt to post a null Runnable");
        return false;
    }
    AndroidSimulation* sim = &call.sim;  // the queue lives inside the simulation
    // The queued lambda must not hold the JavaCall, which may be gone when it runs. This copy
    // shares the proxy and keeps it alive until then.
    JavaValue r = runnable;
    sim->RunOnUiThreadDelayed([sim, r] { sim->CallProxy(r, "run"); }, delayMs);
    return true;
}

// SimulatedHykbClasses.cpp and SimulatedLayouts.cpp also register this class name, for finish and
// findViewById, so look there too for an activity's methods.
SimulatedClassRegistration activityClass("android.app.Activity", [](SimulatedClass& c) {
    c.Method("runOnUiThread",
             [](JavaCall& call) {
                 // The bool is not needed: runOnUiThread returns nothing in Java, and PostRunnable
                 // has raised the exception itself.
                 PostRunnable(call, call.Arg(0), 0);
                 return JavaValue{};
             })
        .Method("getPackageName", [](JavaCall&) { return JavaValue(Application::Identifier()); })
        .Method("getApplicationContext", [](JavaCall& call) { return JavaValue(call.self); });
});

SimulatedClassRegistration playerActivityClass(kActivity,
                                               [](SimulatedClass& c) { c.Extends("android.app.Activity"); });

SimulatedClassRegistration playerClass(
    kPlayer, [](SimulatedClass& c) { c.StaticField("currentActivity", JavaValue{}); },
    [](AndroidSimulation& sim) {
        // Done in the function that receives the simulation because making an object needs one;
        // the class setup above can only declare the field as null. The activity's class extends
        // android.app.Activity, which gives it runOnUiThread and getPackageName.
        sim.SetStatic(kPlayer, "currentActivity", JavaValue(sim.MakeObject(kActivity)));
    });

SimulatedClassRegistration looperClass(
    kLooper,
    [](SimulatedClass& c) {
        // One thread in the simulation: the main looper is also the caller's looper.
        c.Static("getMainLooper", [](JavaCall& call) {
             return call.sim.StaticField(kLooper, "sMainLooper");
         }).Static("myLooper", [](JavaCall& call) { return call.sim.StaticField(kLooper, "sMainLooper"); });
    },
    [](AndroidSimulation& sim) {
        // getMainLooper, myLooper and a Handler made without arguments all read this static, so
        // they agree on one looper object.
        sim.SetStatic(kLooper, "sMainLooper", JavaValue(sim.MakeObject(kLooper)));
    });

SimulatedClassRegistration handlerClass("android.os.Handler", [](SimulatedClass& c) {
    c.Constructor([](JavaCall& call) {
         // Only a missing argument falls back to the main looper; an explicit null is kept and
         // throws below.
         JavaValue looper = call.args.empty() ? call.sim.StaticField(kLooper, "sMainLooper") : call.Arg(0);
         if (!looper.AsObject())
             return call.Throw("java.lang.NullPointerException", "Handler needs a Looper");
         // Kept for getLooper alone. Posting does not consult it: each runnable goes to the
         // simulation's UI queue.
         call.self->fields["mLooper"] = looper;
         return JavaValue{};
     })
        .Method("post", [](JavaCall& call) { return JavaValue(PostRunnable(call, call.Arg(0), 0)); })
        .Method("postDelayed",
                [](JavaCall& call) {
                    // Milliseconds. AsLong widens, so an int 500 works as well as a long; a value
                    // of another kind counts as no delay.
                    int64_t delay = call.Arg(1).AsLong().value_or(0);
                    return JavaValue(PostRunnable(call, call.Arg(0), delay));
                })
        .Method("getLooper", [](JavaCall& call) { return call.self->fields["mLooper"]; });
});

SimulatedClassRegistration systemClockClass("android.os.SystemClock", [](SimulatedClass& c) {
    c.Static("elapsedRealtime", [](JavaCall& call) {
         // Both clocks read the same simulated time. On a device uptimeMillis stops in deep sleep,
         // so the two can drift apart there.
         return JavaValue(call.sim.ElapsedRealtimeMs());
     }).Static("uptimeMillis", [](JavaCall& call) { return JavaValue(call.sim.ElapsedRealtimeMs()); });
});

// The publisher's tool: a banner view holder and the signing certificate's digest.
// View calls must come on the UI thread, as on a device.
SimulatedClassRegistration adToolClass(kAdTool, [](SimulatedClass& c) {
    // The tool's methods are called on an instance, but its state is static, so all instances
    // share one banner and one digest. SetStatic on this field changes what GetSHA1 answers.
    c.StaticField("simulatedSha1", JavaValue("5E:8F:16:06:2E:A3:CD:2C:4A:0D:54:78:76:BA:A6:F3:8C:AB:F6:25"))
        .StaticField("bannerView", JavaValue{})
        .StaticField("bannerVisible", JavaValue(false))
        .Method("GetSHA1",
                [](JavaCall& call) {
                    // The activity is only checked for presence; the digest does not depend on it.
                    if (!call.Arg(0).AsObject())
                        return call.Throw("java.lang.NullPointerException", "no activity");
                    return call.sim.StaticField(kAdTool, "simulatedSha1");
                })
        .Method("AddBannerView",
                [](JavaCall& call) {
                    if (!call.sim.OnUiThread()) return call.Throw(kWrongThread, kWrongThreadText);
                    // Replaces the view held before and leaves bannerVisible as it was; adding a
                    // view does not show it.
                    call.sim.SetStatic(kAdTool, "bannerView", call.Arg(0));
                    return JavaValue{};
                })
        .Method("ShowBannerView",
                [](JavaCall& call) {
                    if (!call.sim.OnUiThread()) return call.Throw(kWrongThread, kWrongThreadText);
                    call.sim.SetStatic(kAdTool, "bannerVisible", JavaValue(true));
                    return JavaValue{};
                })
        .Method("HideBannerView", [](JavaCall& call) {
            if (!call.sim.OnUiThread()) return call.Throw(kWrongThread, kWrongThreadText);
            // Changes the flag only. The view stays in bannerView, so ShowBannerView can follow
            // without another AddBannerView.
            call.sim.SetStatic(kAdTool, "bannerVisible", JavaValue(false));
            return JavaValue{};
        });
});

}  // namespace
}  // namespace engine
