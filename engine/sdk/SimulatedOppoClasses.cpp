// The OPPO channel's libraries on the desktop: the HeyTap advertising SDK (its manager, the
// init parameters and the advert objects) and the OPPO game centre (login, verified info,
// the leisure page and the exit dialog). Adverts go through the AdSimulation as "Oppo".
//
// Scripting: the static field "nextInitError" of MobAdManager (a text) makes the next init
// fail with it; "nextLoginError" of GameCenterSDK makes the next login fail.
#include <memory>
#include <string>

#include "engine/android/AndroidSimulation.h"
#include "engine/android/SimulatedTable.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/ChannelDialog.h"

namespace engine {
namespace {

// These constants serve both as registered class names and as keys for static fields, so the value
// one method stores under a name is the value another reads back.
constexpr const char* kManager = "com.heytap.msp.mobad.api.MobAdManager";
constexpr const char* kBuilder = "com.heytap.msp.mobad.api.InitParams$Builder";
constexpr const char* kParams = "com.heytap.msp.mobad.api.InitParams";
constexpr const char* kGameCenter = "com.nearme.game.sdk.GameCenterSDK";
constexpr const char* kNet = "Oppo";
// The init listener hears nothing until this delay has passed, so a caller has to cope with init
// returning before success or failure is known.
constexpr int64_t kInitDelayMs = 200;

SimulatedClassRegistration builder(kBuilder, [](SimulatedClass& c) {
    AddMethods(c, {{"setDebug", Keeps("debug"), AnswersSelf()}}).Method("build", [](JavaCall& call) {
        JavaObjectPtr p = call.sim.MakeObject(kParams);
        // The parameters receive a copy of the fields the builder holds at this moment, so a
        // setter called on the builder afterwards does not alter an object already built.
        p->fields = call.self->fields;
        return JavaValue(p);
    });
});
// An empty definition is enough, since the fields arrive from build and no method of this class is
// called here.
SimulatedClassRegistration params(kParams, [](SimulatedClass&) {});

SimulatedClassRegistration manager(kManager, [](SimulatedClass& c) {
    // The null defaults carry meaning: a null nextInitError reads as an empty text, which init
    // takes as "no scripted error".
    c.StaticField("sInstance", JavaValue{})
        .StaticField("nextInitError", JavaValue{})
        .StaticField("initListener", JavaValue{})
        .StaticField("appId", JavaValue{});
    AddStatics(c, {{"getInstance", RecordsNothing(), AnswersSingleton("sInstance")}});
    c.Method("init", [](JavaCall& call) {
        // Both null checks run before any static is touched, so a call that throws leaves a
        // scripted nextInitError waiting for the next init.
        if (!call.Arg(0).AsObject()) return call.Throw("java.lang.NullPointerException", "context is null");
        // The listener is the fourth argument; the third is not read here.
        JavaValue listener = call.Arg(3);
        if (!listener.AsProxy()) return call.Throw("java.lang.NullPointerException", "listener is null");
        AndroidSimulation& sim = call.sim;
        sim.SetStatic(kManager, "initListener", listener);
        sim.SetStatic(kManager, "appId", call.Arg(1));
        std::string error = sim.StaticField(kManager, "nextInitError").AsString().value_or("");
        // A missing or empty app id wins over the script: with nextInitError "network" and an
        // empty id, the listener gets "appId is empty".
        if (call.Arg(1).AsString().value_or("").empty()) error = "appId is empty";
        // Cleared whichever way this init ends, so one scripted error is used up by one call, even
        // when the app id message replaced it.
        sim.SetStatic(kManager, "nextInitError", JavaValue{});
        // The listener and the error text are captured by value, because the static holding the
        // text is already cleared when the lambda runs.
        sim.RunOnUiThreadDelayed(
            [&sim, listener, error] {
                if (error.empty())
                    sim.CallProxy(listener, "onSuccess");
                else
                    sim.CallProxy(listener, "onFailed", {error});
            },
            kInitDelayMs);
        return JavaValue{};
    });
});

// --- advert objects: (activity, posId, listener) or (activity, posId) + setAdListener ------

struct AdKind {
    // Kept as a bare pointer, so it must refer to text that outlives the registration; g_ads
    // passes string literals.
    const char* cls;
    // Selects the format asked of AdSimulation and, when it is Reward, a different set of listener
    // method names.
    AdFormat format;
};

// Registers one advert class whose methods cooperate through the instance fields "posId",
// "listener" and "ad". The last holds the simulation's id of a loaded advert, with 0 for none: the
// answer to loadAd sets it, showAd takes it and puts 0 back, and destroyAd disposes of one that is
// still waiting.
void DefineAd(const AdKind kind) {
    // Owns the registrations until the program ends. Each sits behind a unique_ptr, so its address
    // stays the same when a later call makes the vector grow.
    static std::vector<std::unique_ptr<SimulatedClassRegistration>> regs;
    regs.push_back(std::make_unique<SimulatedClassRegistration>(kind.cls, [kind](SimulatedClass& c) {
        c.Constructor([](JavaCall& call) {
             if (!call.Arg(0).AsObject())
                 return call.Throw("java.lang.NullPointerException", "activity is null");
             call.self->fields["posId"] = call.Arg(1);
             // In the two-argument form the listener comes later through setAdListener, which
             // overwrites this field.
             call.self->fields["listener"] = call.Arg(2);
             call.self->fields["ad"] = JavaValue(int64_t{0});
             return JavaValue{};
         })
            .Method("setAdListener",
                    [](JavaCall& call) {
                        call.self->fields["listener"] = call.Arg(0);
                        return JavaValue{};
                    })
            .Method("getAdView",
                    [](JavaCall& call) {
                        // The view is created on first use and then kept, so repeated calls answer
                        // the same object.
                        if (call.self->fields["view"].IsNull())
                            call.self->fields["view"] = JavaValue(call.sim.MakeObject("android.view.View"));
                        // The view carries what its strip needs once the container shows it.
                        if (JavaObjectPtr view = call.self->fields["view"].AsObject()) {
                            // These three values are copied afresh at each call. A getAdView made
                            // before the load has answered therefore gives the view an "ad" of 0.
                            view->fields["ad"] = call.self->fields["ad"];
                            view->fields["posId"] = call.self->fields["posId"];
                            view->fields["listener"] = call.self->fields["listener"];
                        }
                        return call.self->fields["view"];
                    })
            .Method("loadAd",
                    [kind](JavaCall& call) {
                        AndroidSimulation& sim = call.sim;
                        // The load callback works through this handle and not through call, which
                        // is only a reference belonging to the current invocation.
                        JavaObjectPtr self = call.self;
                        AdSlot slot;
                        slot.placementId = self->fields["posId"].AsString().value_or("");
                        bool reward = kind.format == AdFormat::Reward;
                        AdSimulation::Current().Load(
                            kNet, kind.format, slot, [&sim, self, reward](const AdLoadResult& r) {
                                // Read when the load answers, not when it starts, so a listener
                                // set in between is the one that is told.
                                JavaValue l = self->fields["listener"];
                                if (l.IsNull()) return;
                                if (r.ok) {
                                    // Stored before the listener is called, so a showAd made from
                                    // inside onAdReady or onAdSuccess already finds the advert.
                                    self->fields["ad"] = JavaValue(static_cast<int64_t>(r.ad));
                                    sim.CallProxy(l, reward ? "onAdSuccess" : "onAdReady");
                                } else {
                                    sim.CallProxy(l, reward ? "onAdFail" : "onAdFailed", {r.code, r.message});
                                }
                            });
                        return JavaValue{};
                    })
            .Method("showAd",
                    [kind](JavaCall& call) {
                        AndroidSimulation& sim = call.sim;
                        JavaObjectPtr self = call.self;
                        // A field that holds no number counts as 0 and takes the same "not ready"
                        // path as an advert that was never loaded.
                        uint64_t ad = static_cast<uint64_t>(self->fields["ad"].AsLong().value_or(0));
                        JavaValue l = self->fields["listener"];
                        if (ad == 0) {
                            if (!l.IsNull()) sim.CallProxy(l, "onAdFailed", {-1, "ad not ready"});
                            return JavaValue{};
                        }
                        // Reset before Show, so one load pays for one show: a second showAd
                        // without a new loadAd is answered with code -1.
                        self->fields["ad"] = JavaValue(int64_t{0});
                        // Builds a callback that calls the named listener method, or an empty
                        // function when there is no listener. The name is captured as a pointer,
                        // so pass literals only. The listener is the one set when showAd was
                        // called; a later setAdListener does not affect this show.
                        auto fire = [&sim, l](const char* m, JavaArgs a = {}) -> std::function<void()> {
                            if (l.IsNull()) return nullptr;
                            return [&sim, l, m, a] { sim.CallProxy(l, m, a); };
                        };
                        AdShowListener s;
                        bool reward = kind.format == AdFormat::Reward;
                        s.onShow = fire(reward ? "onVideoPlayStart" : "onAdShow");
                        s.onClick = fire("onAdClick");
                        s.onVideoComplete = fire(reward ? "onVideoPlayComplete" : "onVideoPlayComplete");
                        if (reward) {
                            s.onRewardVerify = [&sim, l](bool v) {
                                // Only a positive verification reaches the listener; a false one
                                // produces no call.
                                if (v && !l.IsNull()) sim.CallProxy(l, "onReward");
                            };
                            // Shared by the completion and close callbacks, which both run after
                            // this method's locals are gone; a plain local captured by reference
                            // would dangle.
                            auto watched = std::make_shared<bool>(false);
                            s.onVideoComplete = [&sim, l, watched] {
                                *watched = true;
                                sim.CallProxy(l, "onVideoPlayComplete");
                            };
                            // Relies on completion being reported before the close:
                            // onVideoPlayClose gets 15000 if the video had completed by then and
                            // 3000 if it was closed early.
                            s.onClose = [&sim, l, watched] {
                                sim.CallProxy(l, "onVideoPlayClose",
                                              {JavaValue(int64_t{*watched ? 15000 : 3000})});
                            };
                        } else {
                            s.onClose = fire("onAdClose");
                        }
                        AdSimulation::Current().Show(kNet, kind.format,
                                                     self->fields["posId"].AsString().value_or(""), ad,
                                                     std::move(s));
                        return JavaValue{};
                    })
            .Method("destroyAd", [kind](JavaCall& call) {
                // After showAd the id is 0, so an advert handed over for showing is not disposed
                // of here.
                uint64_t ad = static_cast<uint64_t>(call.self->fields["ad"].AsLong().value_or(0));
                if (ad) AdSimulation::Current().Dispose(kNet, kind.format, ad);
                return JavaValue{};
            });
    }));
}

// Splashes load and show as soon as they are made, as the library's do.
void DefineSplash(const char* cls) {
    static std::vector<std::unique_ptr<SimulatedClassRegistration>> regs;
    regs.push_back(std::make_unique<SimulatedClassRegistration>(cls, [](SimulatedClass& c) {
        c.Constructor([](JavaCall& call) {
            AndroidSimulation& sim = call.sim;
            // The splash object keeps no fields of its own; listener and position travel inside
            // the callbacks, so the new object need not be held for the advert to appear.
            JavaValue l = call.Arg(2);
            AdSlot slot;
            slot.placementId = call.Arg(1).AsString().value_or("");
            std::string pos = slot.placementId;
            AdSimulation::Current().Load(kNet, AdFormat::Splash, slot, [&sim, l, pos](const AdLoadResult& r) {
                // A failed load ends here with onAdFailed, and Show is not reached.
                if (!r.ok) {
                    if (!l.IsNull()) sim.CallProxy(l, "onAdFailed", {r.code, r.message});
                    return;
                }
                AdShowListener s;
                // Without a listener the callbacks stay empty, yet the splash is still shown.
                if (!l.IsNull()) {
                    s.onShow = [&sim, l] { sim.CallProxy(l, "onAdShow"); };
                    s.onClose = [&sim, l] { sim.CallProxy(l, "onAdDismissed"); };
                }
                AdSimulation::Current().Show(kNet, AdFormat::Splash, pos, r.ad, std::move(s));
            });
            return JavaValue{};
        });
    }));
}

// The initialiser runs during static initialisation, and its bool exists only to trigger these
// calls. A new advert class needs a line here, with the format that decides its behaviour in
// DefineAd.
const bool g_ads = [] {
    DefineAd({"com.heytap.msp.mobad.api.ad.InterstitialVideoAd", AdFormat::FullScreenVideo});
    DefineAd({"com.heytap.msp.mobad.api.ad.InterstitialAd", AdFormat::Interstitial});
    DefineAd({"com.heytap.msp.mobad.api.ad.RewardVideoAd", AdFormat::Reward});
    DefineAd({"com.heytap.msp.mobad.api.ad.BannerAd", AdFormat::Banner});
    DefineSplash("com.heytap.msp.mobad.api.ad.SplashAd");
    DefineSplash("com.heytap.msp.mobad.api.ad.LandSplashAd");
    return true;
}();

// --- the game centre ------------------------------------------------------------------------

SimulatedClassRegistration gameCenter(kGameCenter, [](SimulatedClass& c) {
    // appSecret doubles as the "init was called" mark that doLogin tests, while leisureJumps
    // starts at 0 and only counts calls.
    c.StaticField("sInstance", JavaValue{})
        .StaticField("appSecret", JavaValue{})
        .StaticField("nextLoginError", JavaValue{})
        .StaticField("loginCallback", JavaValue{})
        .StaticField("exitCallback", JavaValue{})
        .StaticField("leisureJumps", 0);
    AddStatics(c, {{"getInstance", RecordsNothing(), AnswersSingleton("sInstance")}});
    c.Static("init",
             [](JavaCall& call) {
                 // The argument order differs from MobAdManager's init: here the secret comes
                 // first and the context second.
                 if (!call.Arg(1).AsObject())
                     return call.Throw("java.lang.NullPointerException", "context is null");
                 call.sim.SetStatic(kGameCenter, "appSecret", call.Arg(0));
                 return JavaValue{};
             })
        .Method(
            "doLogin",
            [](JavaCall& call) {
                AndroidSimulation& sim = call.sim;
                JavaValue cb = call.Arg(1);
                if (!cb.AsProxy()) return call.Throw("java.lang.NullPointerException", "callback is null");
                sim.SetStatic(kGameCenter, "loginCallback", cb);
                // Tested before nextLoginError is read, so a login made too early fails with -1
                // and leaves the scripted error for the next login after init.
                if (sim.StaticField(kGameCenter, "appSecret").AsString().value_or("").empty()) {
                    sim.RunOnUiThreadDelayed(
                        [&sim, cb] {
                            sim.CallProxy(cb, "onFailure", {"sdk not init", -1});
                        },
                        0);
                    return JavaValue{};
                }
                std::string error = sim.StaticField(kGameCenter, "nextLoginError").AsString().value_or("");
                // Cleared before the outcome is decided, so the login after a scripted failure
                // goes on to the account screen.
                sim.SetStatic(kGameCenter, "nextLoginError", JavaValue{});
                if (!error.empty()) {
                    sim.RunOnUiThreadDelayed(
                        [&sim, cb, error] {
                            // The player's cancel below uses code 1004 as well, so only the
                            // message tells the two apart.
                            sim.CallProxy(cb, "onFailure", {error, 1004});
                        },
                        0);
                    return JavaValue{};
                }
                // The game centre's own account screen.
                ChannelDialog::Ask(
                    "OPPO游戏中心", "使用OPPO账号登录游戏", "登录", "取消", [&sim, cb](bool ok) {
                        // Success hands over one JSON text holding token and ssoid, which the game
                        // has to parse; the values are fixed, so each login yields the same
                        // account.
                        if (ok)
                            sim.CallProxy(cb, "onSuccess", {"{\"token\":\"oppo-token\",\"ssoid\":\"1001\"}"});
                        else
                            sim.CallProxy(cb, "onFailure", {"用户取消登录", 1004});
                    });
                return JavaValue{};
            })
        .Method("doGetVerifiedInfo",
                [](JavaCall& call) {
                    AndroidSimulation& sim = call.sim;
                    JavaValue cb = call.Arg(0);
                    // Without a callback the call does nothing; with one, the answer is a fixed
                    // age of 20, whether or not a login took place.
                    if (cb.AsProxy())
                        sim.RunOnUiThreadDelayed(
                            [&sim, cb] { sim.CallProxy(cb, "onSuccess", {"{\"age\":20}"}); }, 0);
                    return JavaValue{};
                })
        .Method("jumpLeisureSubject",
                [](JavaCall& call) {
                    // Each call only adds one and opens no page: after two calls the static reads
                    // 2.
                    int n = call.sim.StaticField(kGameCenter, "leisureJumps").AsInt().value_or(0);
                    call.sim.SetStatic(kGameCenter, "leisureJumps", JavaValue(n + 1));
                    return JavaValue{};
                })
        .Method("onExit", [](JavaCall& call) {
            AndroidSimulation& sim = call.sim;
            JavaValue cb = call.Arg(1);
            // Stored before the dialog is answered, so the static shows the latest callback even
            // if the player cancels.
            sim.SetStatic(kGameCenter, "exitCallback", cb);
            ChannelDialog::Ask("退出游戏", "确定要退出游戏吗？", "退出游戏", "取消", [&sim, cb](bool quit) {
                // Cancelling calls nothing back, so the game simply carries on; leaving is up to
                // the callback's exitGame.
                if (quit && cb.AsProxy()) sim.CallProxy(cb, "exitGame");
            });
            return JavaValue{};
        });
});

}  // namespace
}  // namespace engine
