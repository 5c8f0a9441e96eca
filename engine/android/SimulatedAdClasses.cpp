// The ByteDance package's Android glue classes: the splash manager that puts a loaded
// splash over the activity and removes its view, and the native-advert manager (whose
// banner and interstitial shows nothing in this game calls; they are kept for the record).
// The splash object itself belongs to the simulated package (engine/sdk), which answers
// its "show".
#include "engine/android/AndroidSimulation.h"

namespace engine {
namespace {

JavaValue Singleton(JavaCall& call, const char* field) {
    JavaValue v = call.sim.StaticField(call.className, field);
    if (v.IsNull()) {
        v = JavaValue(call.sim.MakeObject(call.className));
        call.sim.SetStatic(call.className, field, v);
    }
    return v;
}

SimulatedClassRegistration splashManager("com.bytedance.android.SplashAdManager", [](SimulatedClass& c) {
    c.StaticField("sInstance", JavaValue{})
        .Static("getSplashAdManager", [](JavaCall& call) { return Singleton(call, "sInstance"); })
        .Method("showSplashAd",
                [](JavaCall& call) {
                    JavaObjectPtr splash = call.Arg(1).AsObject();
                    if (!splash) return call.Throw("java.lang.NullPointerException", "splash advert is null");
                    JavaResult r = call.sim.Call(splash, "show", {call.Arg(0)});
                    if (!r.Ok()) return call.Throw(r.exception->className, r.exception->message);
                    return JavaValue{};
                })
        .Method("destorySplashView", [](JavaCall&) { return JavaValue{}; });
});

SimulatedClassRegistration nativeManager("com.bytedance.android.NativeAdManager", [](SimulatedClass& c) {
    c.StaticField("sInstance", JavaValue{})
        .Static("getNativeAdManager", [](JavaCall& call) { return Singleton(call, "sInstance"); })
        .Method("showNativeBannerAd", [](JavaCall&) { return JavaValue{}; })
        .Method("showNativeIntersititialAd", [](JavaCall&) { return JavaValue{}; });
});

}  // namespace
}  // namespace engine
