// The store channels' Android side on the desktop (see ChannelSimulation.h).
//
//   1. shared helpers: advert loads and shows through the AdSimulation, listener fields
//   2. the glue classes' advert slots as one table per channel (load, show, hide)
//   3. Xiaomi and Huawei (BannerClass, InterstitialClass, RewardClass), served on demand
//   4. the vivo and OPPO banners, written out and served on demand; vivo's other slots
//   5. 9Game glue classes (Banner, Insert, Reward, Splash), written out: their adverts come as objects
//   6. the channel activity's own methods (consent, logins, exits)
#include <memory>
#include <string>

#include "engine/android/AndroidSimulation.h"
#include "engine/android/SimulatedTable.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/ChannelDialog.h"
#include "engine/sdk/ChannelSimulation.h"

namespace engine {
namespace {

// Answers the Java calls that the store channels' glue classes would receive on a device, using
// simulated classes, adverts and dialogs. A load passes a placement to AdSimulation and keeps the
// advert's id in a static field of the glue class or in a controller object; a show takes that id
// out and turns the network's events into calls on the listener proxy, under the method names that
// channel uses. Serve picks which channel defines the three shared class names, while the other
// classes register themselves when the program starts. Callbacks hold the AndroidSimulation by
// reference, so it must outlive pending loads, shows and dialogs.
constexpr const char* kWrongThread = "android.view.ViewRootImpl$CalledFromWrongThreadException";
constexpr const char* kWrongThreadText =
    "Only the original thread that created a view hierarchy can touch its views.";
constexpr const char* kActivity = "com.unity3d.player.UnityPlayerActivity";

// Remembers the channel name last passed to Serve, so that Served can report it. The name stays
// empty until Serve has run once.
struct ServedChannel : Service {
    explicit ServedChannel(App&) {}
    std::string name;
};

// Nothing is put between the two parts, so kPackage has to end with its own separator and `name`
// is the bare class name.
std::string Glue(const char* name) {
    return std::string(ChannelSimulation::kPackage) + name;
}

// --- 1. shared helpers ------------------------------------------------------------------

// One advert slot of a glue class: the loaded advert's id sits in the static field `field`.
// A load asks the network; its answer goes to `listener` as `okMethod` or `failMethod`(code, message).
JavaValue LoadInto(JavaCall& call, const std::string& network, AdFormat format, const std::string& field,
                   const JavaValue& placement, const JavaValue& listener, const char* okMethod,
                   const char* failMethod, const char* requestMethod = nullptr) {
    // Placeholder
    AndroidSimulation& sim = call.sim;
    std::string cls(call.className);
    std::string pos = placement.AsString().value_or("");
    if (!listener.AsProxy()) return call.Throw("java.lang.NullPointerException", "listener is null");
    sim.SetStatic(cls, field + "Listener", listener);
    AdSlot slot;
    slot.placementId = pos;
    AdSimulation::Current().Load(
        network, format, slot,
        [&sim, cls, field, listener, okMethod, failMethod, requestMethod](const AdLoadResult& r) {
            if (r.ok) {
                sim.SetStatic(cls, field, JavaValue(static_cast<int64_t>(r.ad)));
                if (requestMethod) sim.CallProxy(listener, requestMethod);
                sim.CallProxy(listener, okMethod);
            } else {
                sim.CallProxy(listener, failMethod, {r.code, r.message});
            }
        });
    sim.SetStatic(cls, field + "Pos", JavaValue(pos));
    return JavaValue{};
}

// The advert in `field`, taken (an advert shows once); 0 when none is loaded.
uint64_t TakeAd(JavaCall& call, const std::string& field) {
    std::string cls(call.className);
    uint64_t ad = static_cast<uint64_t>(call.sim.StaticField(cls, field).AsLong().value_or(0));
    call.sim.SetStatic(cls, field, JavaValue(int64_t{0}));
    return ad;
}

// Method names of one listener for the show's events (nullptr: the listener has none).
struct ShowNames {
    const char* show = nullptr;
    const char* click = nullptr;
    const char* complete = nullptr;
    const char* close = nullptr;
    const char* reward = nullptr;
    const char* fail = nullptr;
    /// Where `complete` goes when not to the show's listener (vivo's media listener).
    JavaValue completeTo;
};

void ShowThrough(JavaCall& call, const std::string& network, AdFormat format, const std::string& field,
                 const JavaValue& listener, ShowNames n) {
    AndroidSimulation& sim = call.sim;
    std::string cls(call.className);
    uint64_t ad = TakeAd(call, field);
    if (!listener.IsNull()) sim.SetStatic(cls, field + "ShowListener", listener);
    auto fire = [&sim, listener](const char* m) -> std::function<void()> {
        if (!m || listener.IsNull()) return nullptr;
        return [&sim, listener, m] { sim.CallProxy(listener, m); };
    };
    if (ad == 0) {
        // The libraries answer a show of nothing with their failure callback.
        if (n.fail && !listener.IsNull()) {
            JavaValue l = listener;
            const char* m = n.fail;
            sim.RunOnUiThreadDelayed([&sim, l, m] { sim.CallProxy(l, m, {-1, "ad not loaded"}); }, 0);
        }
        return;
    }
    AdShowListener s;
    s.onShow = fire(n.show);
    s.onClick = fire(n.click);
    s.onVideoComplete = fire(n.complete);
    if (n.complete && !n.completeTo.IsNull()) {
        JavaValue to = n.completeTo;
        const char* m = n.complete;
        s.onVideoComplete = [&sim, to, m] { sim.CallProxy(to, m); };
    }
    s.onClose = fire(n.close);
    if (n.reward && !listener.IsNull()) {
        JavaValue l = listener;
        const char* m = n.reward;
        s.onRewardVerify = [&sim, l, m](bool v) {
            if (v) sim.CallProxy(l, m);
        };
    }
    if (n.fail && !listener.IsNull()) {
        JavaValue l = listener;
        const char* m = n.fail;
        s.onShowFailed = [&sim, l, m](const std::string& msg) { sim.CallProxy(l, m, {-1, msg}); };
    }
    std::string pos = sim.StaticField(cls, field + "Pos").AsString().value_or("");
    AdSimulation::Current().Show(network, format, pos, ad, std::move(s));
}

bool RequireUi(JavaCall& call) {
    if (call.sim.OnUiThread()) return true;
    call.Throw(kWrongThread, kWrongThreadText);
    return false;
}

// --- 2. the advert slots as tables ------------------------------------------------------

// Which calls of a slot the library refuses off the UI thread.
enum OnUi : unsigned { kNone = 0, kLoad = 1, kShow = 2, kHide = 4 };

// One advert slot of a glue class. The load is a static method taking a placement and a
// listener (kept in `field` + "Listener"); the show takes its own listener or reuses the
// load's; a banner slot has a hide, and its show keeps the strip's advert in "shownBanner".
struct GlueLoad {
    const char* method;
    size_t placementArg, listenerArg;
    const char* loaded;     // told when the advert arrived
    const char* failed;     // told (code, message) when none came
    const char* requested;  // told just before `loaded`; nullptr: not
};
struct GlueShow {
    const char* method;
    int listenerArg;  // -1: the load's listener
    ShowNames events;
};
struct GlueAdvert {
    const char* glueClass;  // under ChannelSimulation::kPackage
    const char* network;
    AdFormat format;
    const char* field;  // the static field holding the loaded advert's id
    GlueLoad load;
    GlueShow show;
    const char* hide;  // banners only
    unsigned onUi;
    int mediaListenerArg;  // a second listener of the load, told when the video ends (vivo); -1: none
};

// Listener names of the shows: shown, clicked, completed, closed, rewarded, failed.
// clang-format off
const GlueAdvert kXiaomi[] = {
    {"InterstitialClass", "Xiaomi", AdFormat::FullScreenVideo, "videoAd",
     {"LoadAd", 0, 1, "onAdLoadSuccess", "onAdLoadFailed", "onAdRequestSuccess"},
     {"ShowAd", 1, {"onAdShow", "onAdClick", "onVideoEnd", "onAdClosed", nullptr, "onRenderFail"}},
     nullptr, kShow, -1},
    {"InterstitialClass", "Xiaomi", AdFormat::Interstitial, "picAd",
     {"LoadPicAd", 0, 1, "onAdLoadSuccess", "onAdLoadFailed", "onAdRequestSuccess"},
     {"ShowPicAd", 1, {"onAdShow", "onAdClick", nullptr, "onAdClosed", nullptr, "onRenderFail"}},
     nullptr, kShow, -1},
    {"RewardClass", "Xiaomi", AdFormat::Reward, "rewardAd",
     {"LoadReward", 0, 1, "onAdLoadSuccess", "onAdLoadFailed", "onAdRequestSuccess"},
     {"ShowReward", 1, {"onAdPresent", "onAdClick", "onVideoComplete", "onAdDismissed", "onReward", "onAdFailed"}},
     nullptr, kNone, -1},
    // The banner's "LoadAd" puts the loaded strip on the screen.
    {"BannerClass", "Xiaomi", AdFormat::Banner, "bannerAd",
     {"ReqAd", 0, 1, "onBannerAdLoadSuccess", "onAdLoadFailed", nullptr},
     {"LoadAd", 1, {"onAdShow", "onAdClick", nullptr, "onAdDismiss", nullptr, "onRenderFail"}},
     "HideBannerView", kLoad | kShow | kHide, -1},
};

const GlueAdvert kHuawei[] = {
    {"BannerClass", "Huawei", AdFormat::Banner, "bannerAd",
     {"LoadBanner", 1, 2, "onAdLoaded", "onAdFailed", nullptr},
     {"ShowBanner", -1, {nullptr, "onAdClicked", nullptr, "onAdClosed", nullptr, nullptr}},
     "HideBanner", kLoad | kHide, -1},
    {"InterstitialClass", "Huawei", AdFormat::FullScreenVideo, "videoAd",
     {"LoadInter_video", 1, 2, "onAdLoaded", "onAdFailed", nullptr},
     {"ShowInter_video", -1, {"onAdOpened", "onAdClicked", nullptr, "onAdClosed", nullptr, "onAdFailed"}},
     nullptr, kNone, -1},
    {"InterstitialClass", "Huawei", AdFormat::Interstitial, "picAd",
     {"LoadInter_pic", 1, 2, "onAdLoaded", "onAdFailed", nullptr},
     {"ShowInter_pic", -1, {"onAdOpened", "onAdClicked", nullptr, "onAdClosed", nullptr, "onAdFailed"}},
     nullptr, kNone, -1},
    {"RewardClass", "Huawei", AdFormat::Reward, "rewardAd",
     {"LoadReward", 1, 2, "onRewardedLoaded", "onRewardAdFailedToLoad", nullptr},
     {"ShowReward", 1, {"onRewardAdOpened", nullptr, nullptr, "onRewardAdClosed", "onRewarded", "onRewardAdFailedToShow"}},
     nullptr, kNone, -1},
};

// vivo's video and picture slots are always there (their class names are vivo's own).
const GlueAdvert kVivo[] = {
    {"RewardVideoClass", "Vivo", AdFormat::Reward, "rewardAd",
     {"LoadRewardVideo", 1, 2, "onAdReady", "onAdFailed", nullptr},
     {"ShowRewardVideo", -1, {"onAdShow", "onAdClick", "onVideoCompletion", "onAdClose", "onRewardVerify", "onAdFailed"}},
     nullptr, kNone, 3},
    {"InterstitialVideoClass", "Vivo", AdFormat::FullScreenVideo, "videoAd",
     {"LoadVideoAd", 1, 2, "onAdReady", "onAdFailed", nullptr},
     {"ShowVideoAd", -1, {"onAdShow", "onAdClick", nullptr, "onAdClose", nullptr, "onAdFailed"}},
     nullptr, kNone, -1},
    {"InterstitialVideoClass", "Vivo", AdFormat::Interstitial, "picAd",
     {"LoadImageAd", 1, 2, "onAdReady", "onAdFailed", nullptr},
     {"ShowImageAd", -1, {"onAdShow", "onAdClick", nullptr, "onAdClose", nullptr, "onAdFailed"}},
     nullptr, kNone, -1},
};
// clang-format on

// The load, show and hide of one slot as static methods of its glue class.
void AddAdvert(SimulatedClass& c, const GlueAdvert& a) {
    const GlueAdvert* slot = &a;  // the tables live as long as the program
    c.Static(a.load.method, [slot](JavaCall& call) {
        if ((slot->onUi & kLoad) && !RequireUi(call)) return JavaValue{};
        const GlueLoad& load = slot->load;
        if (slot->mediaListenerArg >= 0)
            call.sim.SetStatic(call.className, "mediaListener",
                               call.Arg(static_cast<size_t>(slot->mediaListenerArg)));
        return LoadInto(call, slot->network, slot->format, slot->field, call.Arg(load.placementArg),
                        call.Arg(load.listenerArg), load.loaded, load.failed, load.requested);
    });
    c.Static(a.show.method, [slot](JavaCall& call) {
        if ((slot->onUi & kShow) && !RequireUi(call)) return JavaValue{};
        AndroidSimulation& sim = call.sim;
        std::string cls(call.className);
        if (slot->hide)
            sim.SetStatic(cls, "shownBanner",
                          JavaValue(sim.StaticField(cls, slot->field).AsLong().value_or(0)));
        const GlueShow& show = slot->show;
        JavaValue listener = show.listenerArg >= 0
                                 ? call.Arg(static_cast<size_t>(show.listenerArg))
                                 : sim.StaticField(cls, std::string(slot->field) + "Listener");
        ShowNames events = show.events;
        if (slot->mediaListenerArg >= 0) events.completeTo = sim.StaticField(cls, "mediaListener");
        ShowThrough(call, slot->network, slot->format, slot->field, listener, events);
        return JavaValue{};
    });
    if (!a.hide) return;
    c.Static(a.hide, [slot](JavaCall& call) {
        if ((slot->onUi & kHide) && !RequireUi(call)) return JavaValue{};
        auto shown =
            static_cast<uint64_t>(call.sim.StaticField(call.className, "shownBanner").AsLong().value_or(0));
        if (shown) AdSimulation::Current().Dispose(slot->network, slot->format, shown);
        call.sim.SetStatic(call.className, "shownBanner", JavaValue(int64_t{0}));
        return JavaValue{};
    });
}

// Every slot of a channel's table, or the slots of one glue class.
template <size_t N>
void AddAdverts(AndroidSimulation& sim, const GlueAdvert (&table)[N]) {
    for (const GlueAdvert& a : table) AddAdvert(sim.Define(Glue(a.glueClass)), a);
}
template <size_t N>
void AddAdverts(SimulatedClass& c, const GlueAdvert (&table)[N], std::string_view glueClass) {
    for (const GlueAdvert& a : table)
        if (glueClass == a.glueClass) AddAdvert(c, a);
}

// --- 3. Xiaomi and Huawei -----------------------------------------------------------------

void DefineXiaomi(AndroidSimulation& sim) {
    AddAdverts(sim, kXiaomi);
}

void DefineHuawei(AndroidSimulation& sim) {
    AddAdverts(sim, kHuawei);
}

// --- 4. vivo and OPPO banners -----------------------------------------------------------

void DefineVivoBanner(AndroidSimulation& sim) {
    // The vivo banner's view sits in the publisher's banner container: hiding the container
    // takes the strip off the screen.
    constexpr const char* kAdTool = "com.orvo.game.AndroidADTool";
    sim.Define(kAdTool).Method("HideBannerView", [](JavaCall& call) {
        if (!RequireUi(call)) return JavaValue{};
        call.sim.SetStatic(kAdTool, "bannerVisible", JavaValue(false));
        std::string glue = Glue("BannerClass");
        auto shown = static_cast<uint64_t>(call.sim.StaticField(glue, "shownBanner").AsLong().value_or(0));
        if (shown) AdSimulation::Current().Dispose("Vivo", AdFormat::Banner, shown);
        call.sim.SetStatic(glue, "shownBanner", JavaValue(int64_t{0}));
        return JavaValue{};
    });
    sim.Define(Glue("BannerClass")).Static("LoadBannerAd", [](JavaCall& call) {
        AndroidSimulation& sim = call.sim;
        std::string cls(call.className);
        JavaValue listener = call.Arg(2);
        if (!listener.AsProxy()) return call.Throw("java.lang.NullPointerException", "listener is null");
        sim.SetStatic(cls, "bannerAdListener", listener);
        AdSlot slot;
        slot.placementId = call.Arg(1).AsString().value_or("");
        std::string pos = slot.placementId;
        AdSimulation::Current().Load(
            "Vivo", AdFormat::Banner, slot, [&sim, listener, pos](const AdLoadResult& r) {
                if (!r.ok) {
                    sim.CallProxy(listener, "onAdFailed", {r.code, r.message});
                    return;
                }
                // The ready banner hands its view over; the strip shows once the view is placed.
                JavaObjectPtr view = sim.MakeObject("android.view.View");
                view->fields["ad"] = JavaValue(static_cast<int64_t>(r.ad));
                sim.CallProxy(listener, "onAdReady", {JavaValue(view)});
                AdShowListener s;
                s.onClose = [&sim, listener] { sim.CallProxy(listener, "onAdClose"); };
                s.onShow = [&sim, listener] { sim.CallProxy(listener, "onAdShow"); };
                sim.SetStatic(Glue("BannerClass"), "shownBanner", JavaValue(static_cast<int64_t>(r.ad)));
                AdSimulation::Current().Show("Vivo", AdFormat::Banner, pos, r.ad, std::move(s));
            });
        return JavaValue{};
    });
}

void DefineOppoBanner(AndroidSimulation& sim) {
    // The OPPO banner's view sits in the publisher's banner container: showing the container
    // puts its strip on the screen, hiding it takes the strip away (the advert stays loaded).
    constexpr const char* kAdTool = "com.orvo.game.AndroidADTool";
    sim.Define(kAdTool)
        .Method("ShowBannerView",
                [](JavaCall& call) {
                    if (!RequireUi(call)) return JavaValue{};
                    AndroidSimulation& sim = call.sim;
                    sim.SetStatic(kAdTool, "bannerVisible", JavaValue(true));
                    JavaObjectPtr view = sim.StaticField(kAdTool, "bannerView").AsObject();
                    if (!view) return JavaValue{};
                    auto ad = static_cast<uint64_t>(view->fields["ad"].AsLong().value_or(0));
                    if (!ad || sim.StaticField(kAdTool, "shownBanner").AsLong().value_or(0) != 0)
                        return JavaValue{};
                    JavaValue listener = view->fields["listener"];
                    AdShowListener s;
                    s.onShow = [&sim, listener] {
                        if (listener.AsProxy()) sim.CallProxy(listener, "onAdShow");
                    };
                    s.onClose = [&sim, listener] {
                        sim.SetStatic(kAdTool, "shownBanner", JavaValue(int64_t{0}));
                        if (listener.AsProxy()) sim.CallProxy(listener, "onAdClose");
                    };
                    sim.SetStatic(kAdTool, "shownBanner", JavaValue(static_cast<int64_t>(ad)));
                    AdSimulation::Current().Show("Oppo", AdFormat::Banner,
                                                 view->fields["posId"].AsString().value_or(""), ad,
                                                 std::move(s));
                    return JavaValue{};
                })
        .Method("HideBannerView", [](JavaCall& call) {
            if (!RequireUi(call)) return JavaValue{};
            call.sim.SetStatic(kAdTool, "bannerVisible", JavaValue(false));
            auto shown =
                static_cast<uint64_t>(call.sim.StaticField(kAdTool, "shownBanner").AsLong().value_or(0));
            if (shown) AdSimulation::Current().Dispose("Oppo", AdFormat::Banner, shown);
            call.sim.SetStatic(kAdTool, "shownBanner", JavaValue(int64_t{0}));
            return JavaValue{};
        });
}

SimulatedClassRegistration vivoReward(Glue("RewardVideoClass"),
                                      [](SimulatedClass& c) { AddAdverts(c, kVivo, "RewardVideoClass"); });

SimulatedClassRegistration vivoInter(Glue("InterstitialVideoClass"), [](SimulatedClass& c) {
    AddAdverts(c, kVivo, "InterstitialVideoClass");
});

JavaValue ShowSplash(JavaCall& call, const std::string& network) {
    AndroidSimulation& sim = call.sim;
    JavaValue listener = call.Arg(2);
    AdSlot slot;
    slot.placementId = call.Arg(1).AsString().value_or("");
    std::string pos = slot.placementId;
    AdSimulation::Current().Load(
        network, AdFormat::Splash, slot, [&sim, listener, pos, network](const AdLoadResult& r) {
            if (!r.ok) {
                if (!listener.IsNull()) sim.CallProxy(listener, "onNoAD", {r.code, r.message});
                return;
            }
            AdShowListener s;
            if (!listener.IsNull()) {
                s.onShow = [&sim, listener] { sim.CallProxy(listener, "onADPresent"); };
                s.onClose = [&sim, listener] { sim.CallProxy(listener, "onADDismissed"); };
            }
            AdSimulation::Current().Show(network, AdFormat::Splash, pos, r.ad, std::move(s));
        });
    return JavaValue{};
}

SimulatedClassRegistration vivoSplash(Glue("SplashActivity"), [](SimulatedClass& c) {
    c.Static("ShowSplash", [](JavaCall& call) { return ShowSplash(call, "Vivo"); });
});
SimulatedClassRegistration vivoLandSplash(Glue("LandSplashActivity"), [](SimulatedClass& c) {
    c.Static("ShowSplash", [](JavaCall& call) { return ShowSplash(call, "Vivo"); });
});

// --- 5. 9Game -----------------------------------------------------------------------------

// The NGA listeners get the advert's controller object with "onReadyAd"; the game shows through it.
JavaValue JiuYouLoad(JavaCall& call, AdFormat format, const char* field) {
    AndroidSimulation& sim = call.sim;
    std::string cls(call.className);
    JavaValue listener = call.Arg(2);
    if (!listener.AsProxy()) return call.Throw("java.lang.NullPointerException", "listener is null");
    sim.SetStatic(cls, std::string(field) + "Listener", listener);
    AdSlot slot;
    slot.placementId = call.Arg(1).AsString().value_or("");
    std::string pos = slot.placementId;
    AdSimulation::Current().Load(
        "JiuYou", format, slot, [&sim, listener, format, pos](const AdLoadResult& r) {
            if (!r.ok) {
                sim.CallProxy(listener, "onErrorAd", {r.code, r.message});
                return;
            }
            JavaObjectPtr controller = sim.MakeObject("cn.sirius.nga.properties.NGAdController");
            controller->fields["ad"] = JavaValue(static_cast<int64_t>(r.ad));
            controller->fields["format"] = JavaValue(static_cast<int>(format));
            controller->fields["pos"] = JavaValue(pos);
            controller->fields["listener"] = listener;
            sim.CallProxy(listener, "onRequestAd");
            sim.CallProxy(listener, "onReadyAd", {JavaValue(controller)});
            if (format == AdFormat::Banner) {
                AdShowListener s;
                s.onShow = [&sim, listener] { sim.CallProxy(listener, "onShowAd"); };
                s.onClose = [&sim, listener] { sim.CallProxy(listener, "onCloseAd"); };
                sim.SetStatic(std::string(ChannelSimulation::kPackage) + "Banner", "shownBanner",
                              JavaValue(static_cast<int64_t>(r.ad)));
                AdSimulation::Current().Show("JiuYou", AdFormat::Banner, pos, r.ad, std::move(s));
            }
        });
    return JavaValue{};
}

JavaValue JiuYouShow(JavaCall& call) {
    AndroidSimulation& sim = call.sim;
    JavaObjectPtr controller = call.Arg(0).AsObject();
    if (!controller) return call.Throw("java.lang.NullPointerException", "controller is null");
    uint64_t ad = static_cast<uint64_t>(controller->fields["ad"].AsLong().value_or(0));
    if (ad == 0) return call.Throw("java.lang.IllegalStateException", "ad already shown");
    controller->fields["ad"] = JavaValue(int64_t{0});
    auto format = static_cast<AdFormat>(controller->fields["format"].AsInt().value_or(0));
    JavaValue listener = controller->fields["listener"];
    AdShowListener s;
    s.onShow = [&sim, listener] { sim.CallProxy(listener, "onShowAd"); };
    s.onClick = [&sim, listener] { sim.CallProxy(listener, "onClickAd"); };
    s.onVideoComplete = [&sim, listener] { sim.CallProxy(listener, "onCompletedAd"); };
    s.onClose = [&sim, listener] { sim.CallProxy(listener, "onCloseAd"); };
    AdSimulation::Current().Show("JiuYou", format, controller->fields["pos"].AsString().value_or(""), ad,
                                 std::move(s));
    return JavaValue{};
}

SimulatedClassRegistration ngaController("cn.sirius.nga.properties.NGAdController", [](SimulatedClass&) {});
SimulatedClassRegistration jiuyouBanner(Glue("Banner"), [](SimulatedClass& c) {
    c.Static("LoadBanner", [](JavaCall& call) {
         return JiuYouLoad(call, AdFormat::Banner, "bannerAd");
     }).Static("HideBanner", [](JavaCall& call) {
        auto shown =
            static_cast<uint64_t>(call.sim.StaticField(call.className, "shownBanner").AsLong().value_or(0));
        if (shown) AdSimulation::Current().Dispose("JiuYou", AdFormat::Banner, shown);
        call.sim.SetStatic(call.className, "shownBanner", JavaValue(int64_t{0}));
        return JavaValue{};
    });
});
SimulatedClassRegistration jiuyouInsert(Glue("Insert"), [](SimulatedClass& c) {
    c.Static("LoadVideo", [](JavaCall& call) {
         return JiuYouLoad(call, AdFormat::FullScreenVideo, "videoAd");
     }).Static("ShowVideo", [](JavaCall& call) { return JiuYouShow(call); });
});
SimulatedClassRegistration jiuyouReward(Glue("Reward"), [](SimulatedClass& c) {
    c.Static("LoadAd", [](JavaCall& call) {
         return JiuYouLoad(call, AdFormat::Reward, "rewardAd");
     }).Static("ShowAd", [](JavaCall& call) { return JiuYouShow(call); });
});
SimulatedClassRegistration jiuyouSplash(Glue("Splash"), [](SimulatedClass& c) {
    c.Static("Show", [](JavaCall& call) {
        JavaArgs args{call.Arg(0), call.Arg(1), JavaValue{}};
        JavaCall inner{call.sim, nullptr, args, call.className, call.method, std::nullopt};
        return ShowSplash(inner, "JiuYou");
    });
});

// --- 6. the channel activity --------------------------------------------------------------

// Exit dialogs of the channel libraries: a question with quit and cancel. Quit ends the game
// (or tells the vivo callback); cancel tells the callback or does nothing.
void AskExit(AndroidSimulation& sim, JavaValue callback) {
    ChannelDialog::Ask("退出游戏", "确定要退出游戏吗？", "退出游戏", "取消", [&sim, callback](bool quit) {
        if (callback.AsProxy()) {
            sim.CallProxy(callback, quit ? "onExitConfirm" : "onExitCancel");
        } else if (quit) {
            Application::Quit();
        }
    });
}

SimulatedClassRegistration channelActivity(kActivity, [](SimulatedClass& c) {
    AddMethods(c, {
                      {"Agree", Counts("agreed"), AnswersNull()},
                      {"Init", Counts("inited"), AnswersNull()},
                      {"InitAD", Keeps("adAppId"), AnswersNull()},
                      {"loginVivoAccount", Counts("vivoLogins"), AnswersNull()},
                      {"fillRealName", Counts("realNameFills"), AnswersNull()},
                      {"jumpLunTan", Counts("forumJumps"), AnswersNull()},
                      {"Login", Counts("logins"), AnswersNull()},
                      {"SetWXReceiver", Keeps("wxReceiver"), AnswersNull()},
                  });
    c.Method("WXLogin", [](JavaCall& call) {
         // WeChat's own authorisation screen; its answer comes back as a message.
         AndroidSimulation& sim = call.sim;
         JavaValue receiver = call.self->fields["wxReceiver"];
         int n = call.self->fields["wxLogins"].AsInt().value_or(0) + 1;
         call.self->fields["wxLogins"] = JavaValue(n);
         ChannelDialog::Ask("微信登录", "允许本游戏使用你的微信账号登录？", "允许", "拒绝",
                            [&sim, receiver, n](bool ok) {
                                if (!receiver.AsProxy()) return;
                                if (ok)
                                    sim.CallProxy(receiver, "WXLogSuccess", {"wx-code-" + std::to_string(n)});
                                else
                                    sim.CallProxy(receiver, "WXLogFail", {"-4"});
                            });
         return JavaValue{};
     }).Method("ExitGame", [](JavaCall& call) {
        AskExit(call.sim, call.Arg(0));
        return JavaValue{};
    });
});

}  // namespace

void ChannelSimulation::Serve(std::string_view channel) {
    AndroidSimulation& sim = AndroidSimulation::Current();
    App::Current().Get<ServedChannel>().name = std::string(channel);
    // A fresh definition each time: a served class has only its channel's methods.
    for (const char* name : {"BannerClass", "InterstitialClass", "RewardClass"})
        sim.Define(Glue(name)) = SimulatedClass(Glue(name));
    if (channel == "Xiaomi")
        DefineXiaomi(sim);
    else if (channel == "Huawei")
        DefineHuawei(sim);
    else if (channel == "Vivo")
        DefineVivoBanner(sim);
    else if (channel == "Oppo")
        DefineOppoBanner(sim);
    Log::Info("android", "simulated glue classes of channel {}", channel);
}

std::string ChannelSimulation::Served() {
    return App::Current().Get<ServedChannel>().name;
}

}  // namespace engine
