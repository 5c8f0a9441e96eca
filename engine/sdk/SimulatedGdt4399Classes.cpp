// Simulated Java classes of the Tencent GDT advert package and of the 4399 advert union, as
// far as the game calls them. Both answer through the App's AdSimulation (networks "GDT"
// and "4399"): loads answer after its delay, shows open its overlay, and every listener
// call arrives later on the simulated UI thread. They live here rather than beside the other
// simulated classes because they stand on the advert network of engine/sdk.
//
// GDT: com.qq.e.comm.managers.GDTAdSdk.init(context, appId); the conversion-action module
// com.qq.gdt.action.GDTAction.init(context, actionSetId, secretKey); the rewarded video
// com.qq.e.ads.rewardvideo.RewardVideoAD(context, posId) with setListener, setMuted,
// setServerSideVerificationOptions(userId, customData), loadAD, getECPM, getECPMLevel,
// showAD; the unified interstitial com.qq.e.ads.interstitial2.UnifiedInterstitialAD(activity,
// posId, listener) with setVideoMuted, loadFullScreenAD, loadAD, getECPM, getECPMLevel,
// showFullScreenAD(activity), show.
//
// 4399: com.mob4399.adunion.AdUnionSDK.init(activity, appId, debug, OnAuInitListener) and the
// advert objects AdUnionInterstitial, AdUnionRewardVideo, AdUnionFullScreenVideo (each made
// with its listener, and loading as it is made), AdUnionBanner (loadAd) and AdUnionSplash
// (loadSplashAd into a container already inside the activity's views). Shows, and the
// banner and splash, must come on the UI thread, as on a device. A test makes the next
// initialisation fail by setting AdUnionSDK's static "nextInitError".
#include <memory>
#include <string>
#include <vector>

#include "engine/android/AndroidSimulation.h"
#include "engine/android/SimulatedTable.h"
#include "engine/sdk/AdSimulation.h"

namespace engine {
namespace {

// Registers models of Java advert classes that keep their state in named fields of the Java object
// and pass the work to one shared advert network. For adverts that wait to be shown, a constructor
// or load method goes through LoadFor, which fills "ad" and "ready"; a show method then spends
// "ready" and gives the network the id and a set of callbacks, which Tell turns into listener
// calls. Banner and splash skip those two fields and show straight from the load answer. Callbacks
// hold the simulation by raw pointer, so it must outlive the calls still waiting.
constexpr const char* kGdt = "GDT";
constexpr const char* k4399 = "4399";
// The dollar sign is Java's binary name form for a nested class, so a lookup by this text needs it
// as written.
constexpr const char* kWrongThread = "android.view.ViewRootImpl$CalledFromWrongThreadException";
constexpr const char* kWrongThreadText =
    "Only the original thread that created a view hierarchy can touch its views.";

// Asks for the current simulation at each use instead of keeping a reference, so the registrations
// below, built during static initialisation, do not tie themselves to one instance.
AdSimulation& Net() {
    return AdSimulation::Current();
}

// Calls a listener method if the object has a listener.
void Tell(AndroidSimulation& sim, const JavaValue& listener, const std::string& method,
          const JavaArgs& args = {}) {
    // A listener that is null or not a proxy is dropped silently. A rewarded video loaded before
    // setListener therefore still becomes ready; just the listener call is lost.
    if (listener.AsProxy()) sim.CallProxy(listener, method, args);
}

// Loads one advert for `self` (fields "posId", "listener") and keeps its id in "ad" once it
// arrives; `loaded` and `failed` name the listener methods.
void LoadFor(AndroidSimulation& sim, const JavaObjectPtr& self, const char* network, AdFormat format,
             std::vector<std::string> loaded, std::string failed, AdSlot slot = {}) {
    // The placement always comes from the object, so whatever the caller put in the slot's
    // placementId is overwritten; callers fill in the other slot fields.
    slot.placementId = self->fields["posId"].AsString().value_or("");
    // Cleared as soon as a load starts, so an advert that was ready before can no longer be shown
    // while the new one is on its way.
    self->fields["ready"] = false;
    // The waiting answer holds the object weakly, so a load in progress does not keep alive an
    // advert the game has let go of; the answer is then discarded.
    std::weak_ptr<JavaObject> weak = self;
    AndroidSimulation* s = &sim;
    // Shared between this function and the callback, because the id is known only after Load
    // returns, by which time the callback has already been built and handed over.
    auto expected = std::make_shared<int64_t>(0);
    int64_t ad = static_cast<int64_t>(
        Net().Load(network, format, slot, [s, weak, loaded, failed, expected](const AdLoadResult& r) {
            JavaObjectPtr obj = weak.lock();
            // Compares the id this load was given with the id the object holds now. If load 5 is
            // followed by load 6 on the same object, "ad" is 6 when the answer to 5 comes, so that
            // answer changes nothing and reaches no listener. After 6 fails, "ad" is 0 and a late
            // answer to 5 is still refused.
            if (!obj || obj->fields["ad"].AsLong().value_or(0) != *expected)
                return;  // superseded by a newer load
            // Read when the answer arrives, not when the load starts, so a listener set or
            // replaced in between is the one that is called.
            JavaValue listener = obj->fields["listener"];
            if (!r.ok) {
                // Zero stands for no advert. "ready" needs no reset here, as it was cleared when
                // the load began.
                obj->fields["ad"] = int64_t{0};
                Tell(*s, listener, failed, {r.message});
                return;
            }
            obj->fields["ready"] = true;
            // The names are called in the order given, and "ready" is already true, so a listener
            // may call show from inside the first of them.
            for (const auto& m : loaded) Tell(*s, listener, m);
        }));
    *expected = ad;
    // Both ids are stored after Load returns. This relies on the answer coming later: one
    // delivered inside Load would find the two still out of step with the new advert.
    self->fields["ad"] = ad;
}

// --- GDT ---------------------------------------------------------------------------------

SimulatedClassRegistration gdtSdk("com.qq.e.comm.managers.GDTAdSdk", [](SimulatedClass& c) {
    // The app id is kept as a static so that it can be read back after init; the advert classes
    // below do not look at it, so they load whether or not init was called.
    c.StaticField("appId", JavaValue{}).Static("init", [](JavaCall& call) {
        if (!call.Arg(0).AsObject()) return call.Throw("java.lang.NullPointerException", "context is null");
        call.sim.SetStatic(call.className, "appId", call.Arg(1));
        return JavaValue{};
    });
});

SimulatedClassRegistration gdtAction("com.qq.gdt.action.GDTAction", [](SimulatedClass& c) {
    c.StaticField("actionSetId", JavaValue{});
    // The index 1 picks the action set id, as the context comes first.
    AddStatics(c, {{"init", Keeps("actionSetId", 1), AnswersNull()}});
});

SimulatedClassRegistration gdtReward("com.qq.e.ads.rewardvideo.RewardVideoAD", [](SimulatedClass& c) {
    // The listener is not a constructor argument here, unlike in the interstitial; it comes
    // through setListener.
    c.Constructor([](JavaCall& call) {
        if (!call.Arg(0).AsObject()) return call.Throw("java.lang.NullPointerException", "context is null");
        call.self->fields["posId"] = call.Arg(1);
        call.self->fields["muted"] = false;
        return JavaValue{};
    });
    // The price answers are fixed values and do not depend on a load, while isValid follows
    // "ready" and turns false again once the advert is shown.
    AddMethods(c, {
                      {"setListener", Keeps("listener"), AnswersNull()},
                      {"setMuted", Keeps("muted"), AnswersNull()},
                      {"isValid", RecordsNothing(), AnswersField("ready")},
                      {"getECPM", RecordsNothing(), AnswersValue(120)},
                      {"getECPMLevel", RecordsNothing(), AnswersValue("A1")},
                  });
    // The two values are only stored here and are read when loadAD is called, so options set after
    // loadAD reach the next load and not the one under way.
    c.Method("setServerSideVerificationOptions",
             [](JavaCall& call) {
                 call.self->fields["userId"] = call.Arg(0);
                 call.self->fields["customData"] = call.Arg(1);
                 return JavaValue{};
             })
        .Method("loadAD",
                [](JavaCall& call) {
                    AdSlot slot;
                    // Options that were never set, or were set to null, go to the network as empty
                    // text.
                    slot.userId = call.self->fields["userId"].AsString().value_or("");
                    slot.mediaExtra = call.self->fields["customData"].AsString().value_or("");
                    LoadFor(call.sim, call.self, kGdt, AdFormat::Reward, {"onADLoad", "onVideoCached"},
                            "onError", slot);
                    return JavaValue{};
                })
        .Method("showAD", [](JavaCall& call) {
            AndroidSimulation* s = &call.sim;
            JavaValue listener = call.self->fields["listener"];
            if (!call.self->fields["ready"].AsBool().value_or(false)) {
                // The refusal is handed to the UI thread's queue with no delay rather than called
                // from here, so that it takes the same route as the other listener calls.
                s->RunOnUiThreadDelayed(
                    [s, listener] { Tell(*s, listener, "onError", {"advert not loaded"}); }, 0);
                return JavaValue{};
            }
            // Cleared before the show begins, so a second showAD without a new loadAD takes the
            // error path above.
            call.self->fields["ready"] = false;  // one show per load
            // Each callback copies the listener held at the time of showAD. A later setListener
            // does not affect a show in progress, and the callbacks do not need the advert object
            // itself.
            AdShowListener l;
            l.onShow = [s, listener] {
                Tell(*s, listener, "onADShow");
                Tell(*s, listener, "onADExpose");
            };
            l.onClick = [s, listener] { Tell(*s, listener, "onADClick"); };
            l.onVideoComplete = [s, listener] { Tell(*s, listener, "onVideoComplete"); };
            // A refused reward makes no listener call, so the game learns of it only by the
            // absence of onReward.
            l.onRewardVerify = [s, listener](bool verified) {
                if (!verified) return;
                // The reward details travel as a Java map, filled through the simulated put method
                // so that game code can read it with ordinary map calls.
                JavaObjectPtr map = s->MakeObject("java.util.HashMap");
                s->Call(map, "put", {"transId", "gdt-simulated-trans"});
                Tell(*s, listener, "onReward", {JavaValue(map)});
            };
            l.onClose = [s, listener] { Tell(*s, listener, "onADClose"); };
            l.onShowFailed = [s, listener](const std::string& m) { Tell(*s, listener, "onError", {m}); };
            // Ids are kept in the field as signed Java longs and turned back to unsigned here; the
            // round trip gives back the same id.
            Net().Show(kGdt, AdFormat::Reward, call.self->fields["posId"].AsString().value_or(""),
                       static_cast<uint64_t>(call.self->fields["ad"].AsLong().value_or(0)), std::move(l));
            return JavaValue{};
        });
});

// Shared by both show methods. The format comes from the method that was called, not from what the
// object remembers of its load.
JavaValue GdtInterstitialShow(JavaCall& call, AdFormat format) {
    AndroidSimulation* s = &call.sim;
    JavaValue listener = call.self->fields["listener"];
    // Without a ready advert the call does nothing and tells the listener nothing, whereas the
    // rewarded video reports onError in that case.
    if (!call.self->fields["ready"].AsBool().value_or(false)) return JavaValue{};
    call.self->fields["ready"] = false;
    AdShowListener l;
    l.onShow = [s, listener] {
        Tell(*s, listener, "onADOpened");
        Tell(*s, listener, "onADExposure");
    };
    l.onClick = [s, listener] { Tell(*s, listener, "onADClicked"); };
    l.onClose = [s, listener] { Tell(*s, listener, "onADClosed"); };
    // A failed show has its own listener method here, separate from onNoAD, which reports a failed
    // load.
    l.onShowFailed = [s, listener](const std::string& m) { Tell(*s, listener, "onRenderFail", {m}); };
    Net().Show(kGdt, format, call.self->fields["posId"].AsString().value_or(""),
               static_cast<uint64_t>(call.self->fields["ad"].AsLong().value_or(0)), std::move(l));
    return JavaValue{};
}

SimulatedClassRegistration gdtInterstitial(
    "com.qq.e.ads.interstitial2.UnifiedInterstitialAD", [](SimulatedClass& c) {
        c.Constructor([](JavaCall& call) {
            if (!call.Arg(0).AsObject())
                return call.Throw("java.lang.NullPointerException", "activity is null");
            call.self->fields["posId"] = call.Arg(1);
            call.self->fields["listener"] = call.Arg(2);
            return JavaValue{};
        });
        AddMethods(c, {
                          {"setVideoMuted", Keeps("videoMuted"), AnswersNull()},
                          {"isValid", RecordsNothing(), AnswersField("ready")},
                          {"getECPM", RecordsNothing(), AnswersValue(80)},
                          {"getECPMLevel", RecordsNothing(), AnswersValue("B2")},
                      });
        // Both load methods share the object's "ad" and "ready" fields, so one object holds one
        // advert at a time: calling loadAD while a full-screen load is waiting supersedes it. The
        // full-screen load also reports onVideoCached, after the two calls common to both.
        c.Method("loadFullScreenAD",
                 [](JavaCall& call) {
                     call.self->fields["fullScreen"] = true;
                     LoadFor(call.sim, call.self, kGdt, AdFormat::FullScreenVideo,
                             {"onADReceive", "onRenderSuccess", "onVideoCached"}, "onNoAD");
                     return JavaValue{};
                 })
            .Method("loadAD",
                    [](JavaCall& call) {
                        call.self->fields["fullScreen"] = false;
                        LoadFor(call.sim, call.self, kGdt, AdFormat::Interstitial,
                                {"onADReceive", "onRenderSuccess"}, "onNoAD");
                        return JavaValue{};
                    })
            .Method("showFullScreenAD",
                    [](JavaCall& call) { return GdtInterstitialShow(call, AdFormat::FullScreenVideo); })
            .Method("show", [](JavaCall& call) { return GdtInterstitialShow(call, AdFormat::Interstitial); });
    });

// --- 4399 --------------------------------------------------------------------------------

constexpr const char* kUnionSdk = "com.mob4399.adunion.AdUnionSDK";

SimulatedClassRegistration unionSdk(kUnionSdk, [](SimulatedClass& c) {
    c.StaticField("nextInitError", JavaValue(""))
        .StaticField("appId", JavaValue{})
        .Static("init", [](JavaCall& call) {
            if (!call.Arg(0).AsObject())
                return call.Throw("java.lang.NullPointerException", "activity is null");
            // A missing listener is refused here, while the advert constructors below accept one
            // and simply make no calls to it.
            if (!call.Arg(3).AsProxy())
                return call.Throw("java.lang.NullPointerException", "listener is null");
            AndroidSimulation* s = &call.sim;
            // The error is read and reset at the call, not when the answer is delivered, so it
            // belongs to this init alone. If a test sets "no network" and init is called twice in
            // a row, the first answers onFailed with that text and the second does not see it.
            std::string error = s->StaticField(kUnionSdk, "nextInitError").AsString().value_or("");
            s->SetStatic(kUnionSdk, "nextInitError", JavaValue(""));
            // Stored before the outcome is known, so the app id is present even when the
            // initialisation reports failure.
            s->SetStatic(kUnionSdk, "appId", call.Arg(1));
            JavaValue listener = call.Arg(3);
            Net().Post([s, listener, error] {
                if (error.empty())
                    Tell(*s, listener, "onSucceed");
                else
                    Tell(*s, listener, "onFailed", {error});
            });
            return JavaValue{};
        });
});

// Shows of a 4399 advert: the listener names for shown, clicked, completed and closed.
JavaValue UnionShow(JavaCall& call, AdFormat format, const char* shown, const char* clicked,
                    const char* complete, const char* closed) {
    // Checked before "ready" is touched, so a show from the wrong thread throws without using up
    // the advert, and a later call on the UI thread can still show it.
    if (!call.sim.OnUiThread()) return call.Throw(kWrongThread, kWrongThreadText);
    if (!call.self->fields["ready"].AsBool().value_or(false)) return JavaValue{};
    call.self->fields["ready"] = false;
    AndroidSimulation* s = &call.sim;
    JavaValue listener = call.self->fields["listener"];
    AdShowListener l;
    // The names are captured as bare pointers and read long after this function returns, so
    // callers must pass string literals or other text that lives as long as the program.
    l.onShow = [s, listener, shown] { Tell(*s, listener, shown); };
    l.onClick = [s, listener, clicked] { Tell(*s, listener, clicked); };
    // Null means the advert has no completed event, as with the interstitial. The callback is then
    // left unset, because making a string from a null pointer is undefined behaviour.
    if (complete) l.onVideoComplete = [s, listener, complete] { Tell(*s, listener, complete); };
    l.onClose = [s, listener, closed] { Tell(*s, listener, closed); };
    Net().Show(k4399, format, call.self->fields["posId"].AsString().value_or(""),
               static_cast<uint64_t>(call.self->fields["ad"].AsLong().value_or(0)), std::move(l));
    return JavaValue{};
}

// The position of the listener differs between classes: index 2 for most, index 3 where the
// orientation sits in between. On a throw nothing is stored, and callers that go on to load must
// look at call.thrown first.
JavaValue UnionConstruct(JavaCall& call, size_t listenerArg) {
    if (!call.Arg(0).AsObject()) return call.Throw("java.lang.NullPointerException", "activity is null");
    call.self->fields["posId"] = call.Arg(1);
    call.self->fields["listener"] = call.Arg(listenerArg);
    return JavaValue{};
}

SimulatedClassRegistration unionInterstitial(
    "com.mob4399.adunion.AdUnionInterstitial", [](SimulatedClass& c) {
        c.Constructor([](JavaCall& call) {
             JavaValue r = UnionConstruct(call, 2);
             // Loading starts from the constructor, so there is no load method on this class and a
             // new advert needs a new object. The check keeps a constructor that threw from
             // starting a load for an object with no placement.
             if (!call.thrown)
                 LoadFor(call.sim, call.self, k4399, AdFormat::Interstitial, {"onInterstitialLoaded"},
                         "onInterstitialLoadFailed");
             return r;
         }).Method("show", [](JavaCall& call) {
            return UnionShow(call, AdFormat::Interstitial, "onInterstitialShow", "onInterstitialClicked",
                             nullptr, "onInterstitialClosed");
        });
    });

SimulatedClassRegistration unionReward("com.mob4399.adunion.AdUnionRewardVideo", [](SimulatedClass& c) {
    c.Constructor([](JavaCall& call) {
         JavaValue r = UnionConstruct(call, 2);
         if (!call.thrown)
             LoadFor(call.sim, call.self, k4399, AdFormat::Reward, {"onVideoAdLoaded"}, "onVideoAdFailed");
         return r;
     })
        .Method("isReady", [](JavaCall& call) { return call.self->fields["ready"]; })
        .Method("show", [](JavaCall& call) {
            return UnionShow(call, AdFormat::Reward, "onVideoAdShow", "onVideoAdClicked", "onVideoAdComplete",
                             "onVideoAdClosed");
        });
});

SimulatedClassRegistration unionFullScreen(
    "com.mob4399.adunion.AdUnionFullScreenVideo", [](SimulatedClass& c) {
        c.Constructor([](JavaCall& call) {
             // The arguments are activity, placement, orientation and listener, hence 3 for the
             // listener.
             JavaValue r = UnionConstruct(call, 3);
             if (!call.thrown) {
                 AdSlot slot;
                 // An orientation that is not an integer is passed on as 0.
                 slot.orientation = call.Arg(2).AsInt().value_or(0);
                 LoadFor(call.sim, call.self, k4399, AdFormat::FullScreenVideo, {"onVideoAdLoaded"},
                         "onVideoAdFailed", slot);
             }
             return r;
         })
            .Method("isReady", [](JavaCall& call) { return call.self->fields["ready"]; })
            .Method("show", [](JavaCall& call) {
                return UnionShow(call, AdFormat::FullScreenVideo, "onVideoAdShow", "onVideoAdClicked",
                                 "onVideoAdComplete", "onVideoAdClosed");
            });
    });

SimulatedClassRegistration unionBanner("com.mob4399.adunion.AdUnionBanner", [](SimulatedClass& c) {
    c.Constructor([](JavaCall& call) {
         // Tested before the arguments, so a null activity on the wrong thread gives the thread
         // exception. The other union constructors in this file have no such test.
         if (!call.sim.OnUiThread()) return call.Throw(kWrongThread, kWrongThreadText);
         return UnionConstruct(call, 2);
     }).Method("loadAd", [](JavaCall& call) {
        AndroidSimulation* s = &call.sim;
        // The banner object must be kept by the game until the answer comes, or no listener call
        // is made at all.
        std::weak_ptr<JavaObject> weak = call.self;
        AdSlot slot;
        slot.placementId = call.self->fields["posId"].AsString().value_or("");
        // Does not use LoadFor or its id check, so two loadAd calls give two answers, each with
        // its own view and its own show. The slot is copied into the callback because its
        // placement is needed again for the show.
        Net().Load(k4399, AdFormat::Banner, slot, [s, weak, slot](const AdLoadResult& r) {
            JavaObjectPtr self = weak.lock();
            if (!self) return;
            JavaValue listener = self->fields["listener"];
            if (!r.ok) {
                Tell(*s, listener, "onBannerFailed", {r.message});
                return;
            }
            JavaObjectPtr view = s->MakeObject("android.view.View");
            // Holds the latest view; a later successful load replaces it.
            self->fields["view"] = JavaValue(view);
            // The listener gets the view before the show starts, so the game can add it to its
            // layout ahead of any click or close.
            Tell(*s, listener, "onBannerLoaded", {JavaValue(view)});
            AdShowListener l;
            l.onClick = [s, listener] { Tell(*s, listener, "onBannerClicked"); };
            l.onClose = [s, listener] { Tell(*s, listener, "onBannerClosed"); };
            Net().Show(k4399, AdFormat::Banner, slot.placementId, r.ad, std::move(l));
        });
        return JavaValue{};
    });
});

SimulatedClassRegistration unionSplash("com.mob4399.adunion.AdUnionSplash", [](SimulatedClass& c) {
    // Keeps nothing on the object: the listener and slot are copied into the callback, so a splash
    // still runs its course if the game drops the AdUnionSplash at once.
    c.Method("loadSplashAd", [](JavaCall& call) {
        if (!call.sim.OnUiThread()) return call.Throw(kWrongThread, kWrongThreadText);
        if (!call.Arg(0).AsObject()) return call.Throw("java.lang.NullPointerException", "activity is null");
        JavaObjectPtr container = call.Arg(1).AsObject();
        // The null test must come first, as the type test and the parent lookup below both use the
        // container.
        if (!container || !call.sim.IsInstanceOf(container, "android.view.ViewGroup"))
            return call.Throw("java.lang.IllegalArgumentException", "splash container must be a ViewGroup");
        // A null parent means the container was never added to another view. A ViewGroup that was
        // just made and not yet attached therefore throws, so the game must add it before calling.
        if (container->fields["mParent"].IsNull())
            return call.Throw("java.lang.IllegalStateException", "splash container is not in the window");
        AndroidSimulation* s = &call.sim;
        JavaValue listener = call.Arg(3);
        AdSlot slot;
        slot.placementId = call.Arg(2).AsString().value_or("");
        Net().Load(k4399, AdFormat::Splash, slot, [s, listener, slot](const AdLoadResult& r) {
            if (!r.ok) {
                Tell(*s, listener, "onSplashLoadFailed", {r.message});
                return;
            }
            AdShowListener l;
            l.onShow = [s, listener] { Tell(*s, listener, "onSplashExposure"); };
            l.onClick = [s, listener] { Tell(*s, listener, "onSplashClicked"); };
            // Skipping and running to the end both reach the listener as onSplashDismissed, so the
            // game cannot tell the two apart and needs a single path onward.
            l.onSkip = [s, listener] { Tell(*s, listener, "onSplashDismissed"); };
            l.onVideoComplete = [s, listener] { Tell(*s, listener, "onSplashDismissed"); };
            // The show follows directly on a successful load; there is no separate show method,
            // and success is first visible to the game as onSplashExposure.
            Net().Show(k4399, AdFormat::Splash, slot.placementId, r.ad, std::move(l));
        });
        return JavaValue{};
    });
});

}  // namespace
}  // namespace engine
