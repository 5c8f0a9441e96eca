// The ByteDance package's Android glue classes: the splash manager that puts a loaded
// splash over the activity and removes its view, and the native-advert manager (whose
// banner and interstitial shows nothing in this game calls; they are kept for the record).
// The splash object itself belongs to the simulated package (engine/sdk), which answers
// its "show".
#include "engine/android/AndroidSimulation.h"
#include "engine/android/SimulatedTable.h"

namespace engine {
namespace {

SimulatedClassRegistration splashManager("com.bytedance.android.SplashAdManager", [](SimulatedClass& c) {
    c.StaticField("sInstance", JavaValue{});
    AddStatics(c, {{"getSplashAdManager", RecordsNothing(), AnswersSingleton("sInstance")}});
    AddMethods(c, {{"destorySplashView", RecordsNothing(), AnswersNull()}})
        .Method("showSplashAd", [](JavaCall& call) {
            JavaObjectPtr splash = call.Arg(1).AsObject();
            if (!splash) return call.Throw("java.lang.NullPointerException", "splash advert is null");
            JavaResult r = call.sim.Call(splash, "show", {call.Arg(0)});
            if (!r.Ok()) return call.Throw(r.exception->className, r.exception->message);
            return JavaValue{};
        });
});

SimulatedClassRegistration nativeManager("com.bytedance.android.NativeAdManager", [](SimulatedClass& c) {
    c.StaticField("sInstance", JavaValue{});
    AddStatics(c, {{"getNativeAdManager", RecordsNothing(), AnswersSingleton("sInstance")}});
    AddMethods(c, {
                      {"showNativeBannerAd", RecordsNothing(), AnswersNull()},
                      {"showNativeIntersititialAd", RecordsNothing(), AnswersNull()},
                  });
});

}  // namespace
}  // namespace engine
