// Simulated classes of the Hykb store channel's anti-addiction library, as far as the game
// calls them: the parameter builder, the SDK's static entry points and the library's launch
// activity. Like the real library, initSDK refuses a missing activity, parameters or
// listener, and a started SDK reports to its listener on the UI thread a little later:
// code 100 (the player is identified) unless a test scripts another code first through the
// static field "nextCode" of UnionFcmSDK. The listener is kept in the static field
// "listener" so a test can raise any code by hand.
#include "engine/android/AndroidSimulation.h"
#include "engine/android/SimulatedTable.h"

namespace engine {
namespace {

constexpr const char* kBuilder = "com.m3839.union.fcm.UnionFcmParam$Builder";
constexpr const char* kParam = "com.m3839.union.fcm.UnionFcmParam";
constexpr const char* kSdk = "com.m3839.union.fcm.UnionFcmSDK";
constexpr const char* kUser = "com.m3839.union.fcm.UnionFcmUser";
constexpr const char* kLaunch = "com.m3839.fcm.sdk.LaunchActivity";
constexpr int64_t kReportDelayMs = 300;

SimulatedClassRegistration builderClass(kBuilder, [](SimulatedClass& c) {
    AddMethods(c,
               {
                   {"setGameId", Keeps("gameId"), AnswersSelf()},
                   {"setDefaultPassword", Keeps("defaultPassword"), AnswersSelf()},
                   {"setContact", Keeps("contact"), AnswersSelf()},
                   {"setOrientation", Keeps("orientation"), AnswersSelf()},
               })
        .Method("build", [](JavaCall& call) {
            JavaObjectPtr param = call.sim.MakeObject(kParam);
            param->fields = call.self->fields;
            return JavaValue(param);
        });
});

SimulatedClassRegistration paramClass(kParam, [](SimulatedClass&) {});
SimulatedClassRegistration userClass(kUser, [](SimulatedClass& c) {
    AddMethods(c, {
                      {"getUserId", RecordsNothing(), AnswersField("userId")},
                      {"getNick", RecordsNothing(), AnswersField("nick")},
                  });
});

SimulatedClassRegistration sdkClass(kSdk, [](SimulatedClass& c) {
    c.StaticField("listener", JavaValue{})
        .StaticField("debug", false)
        .StaticField("nextCode", 100)
        .Static(
            "initSDK",
            [](JavaCall& call) {
                if (!call.Arg(0).AsObject())
                    return call.Throw("java.lang.NullPointerException", "activity is null");
                JavaObjectPtr param = call.Arg(1).AsObject();
                if (!param || !call.sim.IsInstanceOf(param, kParam))
                    return call.Throw("java.lang.IllegalArgumentException", "UnionFcmParam required");
                if (!call.Arg(2).AsProxy())
                    return call.Throw("java.lang.NullPointerException", "listener is null");
                AndroidSimulation& sim = call.sim;
                sim.SetStatic(kSdk, "listener", call.Arg(2));
                int code = sim.StaticField(kSdk, "nextCode").AsInt().value_or(100);
                JavaValue listener = call.Arg(2);
                sim.RunOnUiThreadDelayed(
                    [&sim, listener, code] {
                        sim.CallProxy(listener, "onFcm", {code, code == 100 ? "实名认证成功" : "防沉迷限制"});
                    },
                    kReportDelayMs);
                return JavaValue{};
            })
        .Static("setDebug",
                [](JavaCall& call) {
                    call.sim.SetStatic(kSdk, "debug", JavaValue(call.Arg(0).AsBool().value_or(false)));
                    return JavaValue{};
                })
        .Static("getUser",
                [](JavaCall& call) {
                    if (call.sim.StaticField(kSdk, "listener").IsNull()) return JavaValue{};
                    JavaObjectPtr user = call.sim.MakeObject(kUser);
                    user->fields["userId"] = "hykb-user-1";
                    user->fields["nick"] = "玩家";
                    return JavaValue(user);
                })
        .Static("releaseSDK", [](JavaCall& call) {
            call.sim.SetStatic(kSdk, "listener", JavaValue{});
            return JavaValue{};
        });
});

// The library's own splash activity: "launchActivity" holds it while it is open (null on a
// start that went straight to the game).
SimulatedClassRegistration launchClass(kLaunch, [](SimulatedClass& c) {
    c.Extends("android.app.Activity")
        .StaticField("launchActivity", JavaValue{})
        .StaticField("exited", false)
        .Static("exit", [](JavaCall& call) {
            call.sim.SetStatic(kLaunch, "exited", true);
            call.sim.SetStatic(kLaunch, "launchActivity", JavaValue{});
            return JavaValue{};
        });
});

// Activities can be finished (the channel's exit path does it).
SimulatedClassRegistration activityFinish("android.app.Activity", [](SimulatedClass& c) {
    AddMethods(c, {{"finish", Sets("finished", true), AnswersNull()}});
});

}  // namespace
}  // namespace engine
