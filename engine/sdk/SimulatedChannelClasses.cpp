// The store channels' Android side on the desktop (see ChannelSimulation.h).
//
//   1. shared helpers: advert loads and shows through the AdSimulation, listener fields
//   2. Xiaomi glue classes (BannerClass, InterstitialClass, RewardClass), served on demand
//   3. Huawei glue classes (the same three names, other methods), served on demand
//   4. vivo glue classes (BannerClass served on demand; the rest always there)
//   5. 9Game glue classes (Banner, Insert, Reward, Splash)
//   6. the channel activity's own methods (consent, logins, exits)
#include <memory>
#include <string>

#include "engine/android/AndroidSimulation.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/ChannelDialog.h"
#include "engine/sdk/ChannelSimulation.h"

namespace engine {
namespace {

constexpr const char* kWrongThread = "android.view.ViewRootImpl$CalledFromWrongThreadException";
constexpr const char* kWrongThreadText =
    "Only the original thread that created a view hierarchy can touch its views.";
constexpr const char* kActivity = "com.unity3d.player.UnityPlayerActivity";

struct ServedChannel : Service {
    explicit ServedChannel(App&) {}
    std::string name;
};

std::string Glue(const char* name) {
    return std::string(ChannelSimulation::kPackage) + name;
}

// --- 1. shared helpers ------------------------------------------------------------------

// One advert slot of a glue class: the loaded advert's id sits in the static field `field`.
// A load asks the network; its answer goes to `listener` as `okMethod` or `failMethod`(code, message).
JavaValue LoadInto(JavaCall& call, const std::string& network, AdFormat format, const std::string& field,
                   const JavaValue& placement, const JavaValue& listener, const char* okMethod,
                   const char* failMethod, const char* requestMethod = nullptr) {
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

// --- 2. Xiaomi ----------------------------------------------------------------------------

void DefineXiaomi(AndroidSimulation& sim) {
    const char* net = "Xiaomi";
    sim.Define(Glue("InterstitialClass"))
        .Static("LoadAd",
                [net](JavaCall& call) {
                    return LoadInto(call, net, AdFormat::FullScreenVideo, "videoAd", call.Arg(0), call.Arg(1),
                                    "onAdLoadSuccess", "onAdLoadFailed", "onAdRequestSuccess");
                })
        .Static("LoadPicAd",
                [net](JavaCall& call) {
                    return LoadInto(call, net, AdFormat::Interstitial, "picAd", call.Arg(0), call.Arg(1),
                                    "onAdLoadSuccess", "onAdLoadFailed", "onAdRequestSuccess");
                })
        .Static("ShowAd",
                [net](JavaCall& call) {
                    if (!RequireUi(call)) return JavaValue{};
                    ShowThrough(
                        call, net, AdFormat::FullScreenVideo, "videoAd", call.Arg(1),
                        {"onAdShow", "onAdClick", "onVideoEnd", "onAdClosed", nullptr, "onRenderFail"});
                    return JavaValue{};
                })
        .Static("ShowPicAd", [net](JavaCall& call) {
            if (!RequireUi(call)) return JavaValue{};
            ShowThrough(call, net, AdFormat::Interstitial, "picAd", call.Arg(1),
                        {"onAdShow", "onAdClick", nullptr, "onAdClosed", nullptr, "onRenderFail"});
            return JavaValue{};
        });
    sim.Define(Glue("RewardClass"))
        .Static("LoadReward",
                [net](JavaCall& call) {
                    return LoadInto(call, net, AdFormat::Reward, "rewardAd", call.Arg(0), call.Arg(1),
                                    "onAdLoadSuccess", "onAdLoadFailed", "onAdRequestSuccess");
                })
        .Static("ShowReward", [net](JavaCall& call) {
            ShowThrough(
                call, net, AdFormat::Reward, "rewardAd", call.Arg(1),
                {"onAdPresent", "onAdClick", "onVideoComplete", "onAdDismissed", "onReward", "onAdFailed"});
            return JavaValue{};
        });
    sim.Define(Glue("BannerClass"))
        .Static("ReqAd",
                [net](JavaCall& call) {
                    if (!RequireUi(call)) return JavaValue{};
                    return LoadInto(call, net, AdFormat::Banner, "bannerAd", call.Arg(0), call.Arg(1),
                                    "onBannerAdLoadSuccess", "onAdLoadFailed");
                })
        .Static("LoadAd",
                [net](JavaCall& call) {
                    if (!RequireUi(call)) return JavaValue{};
                    uint64_t ad = static_cast<uint64_t>(
                        call.sim.StaticField(call.className, "bannerAd").AsLong().value_or(0));
                    call.sim.SetStatic(call.className, "shownBanner", JavaValue(static_cast<int64_t>(ad)));
                    ShowThrough(call, net, AdFormat::Banner, "bannerAd", call.Arg(1),
                                {"onAdShow", "onAdClick", nullptr, "onAdDismiss", nullptr, "onRenderFail"});
                    return JavaValue{};
                })
        .Static("HideBannerView", [net](JavaCall& call) {
            if (!RequireUi(call)) return JavaValue{};
            auto shown = static_cast<uint64_t>(
                call.sim.StaticField(call.className, "shownBanner").AsLong().value_or(0));
            if (shown) AdSimulation::Current().Dispose(net, AdFormat::Banner, shown);
            call.sim.SetStatic(call.className, "shownBanner", JavaValue(int64_t{0}));
            return JavaValue{};
        });
}

// --- 3. Huawei ----------------------------------------------------------------------------

void DefineHuawei(AndroidSimulation& sim) {
    const char* net = "Huawei";
    sim.Define(Glue("BannerClass"))
        .Static("LoadBanner",
                [net](JavaCall& call) {
                    if (!RequireUi(call)) return JavaValue{};
                    return LoadInto(call, net, AdFormat::Banner, "bannerAd", call.Arg(1), call.Arg(2),
                                    "onAdLoaded", "onAdFailed");
                })
        .Static("ShowBanner",
                [net](JavaCall& call) {
                    uint64_t ad = static_cast<uint64_t>(
                        call.sim.StaticField(call.className, "bannerAd").AsLong().value_or(0));
                    call.sim.SetStatic(call.className, "shownBanner", JavaValue(static_cast<int64_t>(ad)));
                    ShowThrough(call, net, AdFormat::Banner, "bannerAd",
                                call.sim.StaticField(call.className, "bannerAdListener"),
                                {nullptr, "onAdClicked", nullptr, "onAdClosed", nullptr, nullptr});
                    return JavaValue{};
                })
        .Static("HideBanner", [net](JavaCall& call) {
            if (!RequireUi(call)) return JavaValue{};
            auto shown = static_cast<uint64_t>(
                call.sim.StaticField(call.className, "shownBanner").AsLong().value_or(0));
            if (shown) AdSimulation::Current().Dispose(net, AdFormat::Banner, shown);
            call.sim.SetStatic(call.className, "shownBanner", JavaValue(int64_t{0}));
            return JavaValue{};
        });
    auto inter = [net](const char* field, AdFormat format) {
        return [net, field, format](JavaCall& call) {
            return LoadInto(call, net, format, field, call.Arg(1), call.Arg(2), "onAdLoaded", "onAdFailed");
        };
    };
    auto interShow = [net](const char* field, AdFormat format) {
        return [net, field, format](JavaCall& call) {
            ShowThrough(call, net, format, field,
                        call.sim.StaticField(call.className, std::string(field) + "Listener"),
                        {"onAdOpened", "onAdClicked", nullptr, "onAdClosed", nullptr, "onAdFailed"});
            return JavaValue{};
        };
    };
    sim.Define(Glue("InterstitialClass"))
        .Static("LoadInter_video", inter("videoAd", AdFormat::FullScreenVideo))
        .Static("LoadInter_pic", inter("picAd", AdFormat::Interstitial))
        .Static("ShowInter_video", interShow("videoAd", AdFormat::FullScreenVideo))
        .Static("ShowInter_pic", interShow("picAd", AdFormat::Interstitial));
    sim.Define(Glue("RewardClass"))
        .Static("LoadReward",
                [net](JavaCall& call) {
                    return LoadInto(call, net, AdFormat::Reward, "rewardAd", call.Arg(1), call.Arg(2),
                                    "onRewardedLoaded", "onRewardAdFailedToLoad");
                })
        .Static("ShowReward", [net](JavaCall& call) {
            ShowThrough(call, net, AdFormat::Reward, "rewardAd", call.Arg(1),
                        {"onRewardAdOpened", nullptr, nullptr, "onRewardAdClosed", "onRewarded",
                         "onRewardAdFailedToShow"});
            return JavaValue{};
        });
}

// --- 4. vivo ------------------------------------------------------------------------------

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
                    if (!ad || sim.StaticField(kAdTool, "shownBanner").AsLong().value_or(0) != 0) return JavaValue{};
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
                                                 view->fields["posId"].AsString().value_or(""), ad, std::move(s));
                    return JavaValue{};
                })
        .Method("HideBannerView", [](JavaCall& call) {
            if (!RequireUi(call)) return JavaValue{};
            call.sim.SetStatic(kAdTool, "bannerVisible", JavaValue(false));
            auto shown = static_cast<uint64_t>(call.sim.StaticField(kAdTool, "shownBanner").AsLong().value_or(0));
            if (shown) AdSimulation::Current().Dispose("Oppo", AdFormat::Banner, shown);
            call.sim.SetStatic(kAdTool, "shownBanner", JavaValue(int64_t{0}));
            return JavaValue{};
        });
}

SimulatedClassRegistration vivoReward(Glue("RewardVideoClass"), [](SimulatedClass& c) {
    c.Static("LoadRewardVideo", [](JavaCall& call) {
         call.sim.SetStatic(call.className, "mediaListener", call.Arg(3));
         return LoadInto(call, "Vivo", AdFormat::Reward, "rewardAd", call.Arg(1), call.Arg(2), "onAdReady",
                         "onAdFailed");
     }).Static("ShowRewardVideo", [](JavaCall& call) {
        ShowThrough(call, "Vivo", AdFormat::Reward, "rewardAd",
                    call.sim.StaticField(call.className, "rewardAdListener"),
                    {"onAdShow", "onAdClick", "onVideoCompletion", "onAdClose", "onRewardVerify",
                     "onAdFailed", call.sim.StaticField(call.className, "mediaListener")});
        return JavaValue{};
    });
});

SimulatedClassRegistration vivoInter(Glue("InterstitialVideoClass"), [](SimulatedClass& c) {
    c.Static("LoadVideoAd",
             [](JavaCall& call) {
                 return LoadInto(call, "Vivo", AdFormat::FullScreenVideo, "videoAd", call.Arg(1), call.Arg(2),
                                 "onAdReady", "onAdFailed");
             })
        .Static("ShowVideoAd",
                [](JavaCall& call) {
                    ShowThrough(call, "Vivo", AdFormat::FullScreenVideo, "videoAd",
                                call.sim.StaticField(call.className, "videoAdListener"),
                                {"onAdShow", "onAdClick", nullptr, "onAdClose", nullptr, "onAdFailed"});
                    return JavaValue{};
                })
        .Static("LoadImageAd",
                [](JavaCall& call) {
                    return LoadInto(call, "Vivo", AdFormat::Interstitial, "picAd", call.Arg(1), call.Arg(2),
                                    "onAdReady", "onAdFailed");
                })
        .Static("ShowImageAd", [](JavaCall& call) {
            ShowThrough(call, "Vivo", AdFormat::Interstitial, "picAd",
                        call.sim.StaticField(call.className, "picAdListener"),
                        {"onAdShow", "onAdClick", nullptr, "onAdClose", nullptr, "onAdFailed"});
            return JavaValue{};
        });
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
    auto record = [](const char* field) {
        return [field](JavaCall& call) {
            call.self->fields[field] = JavaValue(call.self->fields[field].AsInt().value_or(0) + 1);
            return JavaValue{};
        };
    };
    c.Method("Agree", record("agreed"))
        .Method("Init", record("inited"))
        .Method("InitAD",
                [](JavaCall& call) {
                    call.self->fields["adAppId"] = call.Arg(0);
                    return JavaValue{};
                })
        .Method("loginVivoAccount", record("vivoLogins"))
        .Method("fillRealName", record("realNameFills"))
        .Method("jumpLunTan", record("forumJumps"))
        .Method("Login", record("logins"))
        .Method("SetWXReceiver",
                [](JavaCall& call) {
                    call.self->fields["wxReceiver"] = call.Arg(0);
                    return JavaValue{};
                })
        .Method("WXLogin",
                [](JavaCall& call) {
                    // WeChat's own authorisation screen; its answer comes back as a message.
                    AndroidSimulation& sim = call.sim;
                    JavaValue receiver = call.self->fields["wxReceiver"];
                    int n = call.self->fields["wxLogins"].AsInt().value_or(0) + 1;
                    call.self->fields["wxLogins"] = JavaValue(n);
                    ChannelDialog::Ask("微信登录", "允许本游戏使用你的微信账号登录？", "允许", "拒绝",
                                       [&sim, receiver, n](bool ok) {
                                           if (!receiver.AsProxy()) return;
                                           if (ok)
                                               sim.CallProxy(receiver, "WXLogSuccess",
                                                             {"wx-code-" + std::to_string(n)});
                                           else
                                               sim.CallProxy(receiver, "WXLogFail", {"-4"});
                                       });
                    return JavaValue{};
                })
        .Method("ExitGame", [](JavaCall& call) {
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
