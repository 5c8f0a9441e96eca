// The channels' glue classes, slot by slot: what a load, a show, a show with nothing loaded, a
// failed load and a banner's hide tell the listeners, in order. The listener methods and their
// order are what the channel bridges are written against.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/android/AndroidJavaObject.h"
#include "engine/android/AndroidJavaProxy.h"
#include "engine/android/AndroidSimulation.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/ChannelSimulation.h"
#include "tests/support/AppFixture.h"

namespace {

using engine::AdFormat;
using engine::JavaArgs;
using engine::JavaValue;
using Log = std::vector<std::string>;

// A listener that writes down every method called on it, with its number of arguments.
class Recorder : public engine::AndroidJavaProxy {
  public:
    // The list is held by reference, so it must outlive the recorder's last call. Two recorders
    // can share one list, which keeps their calls in a common order.
    Recorder(Log& log, std::string prefix)
        : AndroidJavaProxy("com.test.Listener"), log_(log), prefix_(prefix) {}
    // Writes entries such as "onAdFailed/2" or "media:onVideoCompletion/0". Argument values are
    // not kept, so the tables pin names, order and counts only. Every method gets the same empty
    // answer.
    std::optional<JavaValue> Invoke(const std::string& method, const JavaArgs& args) override {
        log_.push_back(prefix_ + method + "/" + std::to_string(args.size()));
        return JavaValue{};
    }

  private:
    Log& log_;
    std::string prefix_;
};

// One advert slot of one channel: which glue methods to call, where their arguments go, and the
// exact list of listener calls expected at each stage. The lists are compared whole, so an extra,
// missing or reordered call fails the row.
struct Slot {
    const char* channel;
    const char* glueClass;
    const char* network;
    AdFormat format;
    const char* load;
    // Indexes into the four load arguments. A listenerArg below 3 leaves the last place to the
    // media listener.
    size_t placementArg, listenerArg;
    const char* show;
    int showListenerArg;  // -1: none passed
    const char* hide;     // nullptr: not a banner
    // In the order the test produces them: after a load, after a show of the loaded advert, after
    // a show with nothing loaded, and after a load that finds no advert.
    Log loaded, shown, showOfNothing, failed;
};

class ChannelGlue : public testsupport::AppFixture {
  protected:
    // Calls a static method of the glue class on the UI thread, as the bridges do.
    void CallOnUi(const std::string& cls, const std::string& method, JavaArgs args) {
        // Captures copies, so the closure does not depend on the caller's arguments still being
        // there when it runs.
        engine::AndroidSimulation::Current().RunOnUiThread([cls, method, args] {
            // The result form hands back a Java exception as a value, so its message can be put in
            // the test failure.
            auto r = engine::AndroidJavaClass(cls).CallStaticResult(method, args);
            EXPECT_TRUE(r.Ok()) << method << ": " << (r.exception ? r.exception->message : "");
        });
        RunSeconds(0.1f);
    }
};

// Each row runs one slot through a fixed sequence: load, show with a click, hide if it is a
// banner, show again, then a load scripted to fail. The order matters, because the second show
// relies on the first having used up the advert.
TEST_F(ChannelGlue, EverySlotTellsItsListenersInTheLibrarysOrder) {
    const Log none;
    // One glue class can serve two formats through different methods, so it may appear twice. In
    // the Xiaomi banner row ReqAd loads and LoadAd shows, whatever the names suggest. The empty
    // list in the Huawei banner row means that showing nothing is silent there.
    const Slot slots[] = {
        {"Xiaomi",
         "InterstitialClass",
         "Xiaomi",
         AdFormat::FullScreenVideo,
         "LoadAd",
         0,
         1,
         "ShowAd",
         1,
         nullptr,
         {"onAdRequestSuccess/0", "onAdLoadSuccess/0"},
         {"onAdShow/0", "onAdClick/0", "onVideoEnd/0", "onAdClosed/0"},
         {"onRenderFail/2"},
         {"onAdLoadFailed/2"}},
        {"Xiaomi",
         "InterstitialClass",
         "Xiaomi",
         AdFormat::Interstitial,
         "LoadPicAd",
         0,
         1,
         "ShowPicAd",
         1,
         nullptr,
         {"onAdRequestSuccess/0", "onAdLoadSuccess/0"},
         {"onAdShow/0", "onAdClick/0", "onAdClosed/0"},
         {"onRenderFail/2"},
         {"onAdLoadFailed/2"}},
        {"Xiaomi",
         "RewardClass",
         "Xiaomi",
         AdFormat::Reward,
         "LoadReward",
         0,
         1,
         "ShowReward",
         1,
         nullptr,
         {"onAdRequestSuccess/0", "onAdLoadSuccess/0"},
         {"onAdPresent/0", "onAdClick/0", "onVideoComplete/0", "onReward/0", "onAdDismissed/0"},
         {"onAdFailed/2"},
         {"onAdLoadFailed/2"}},
        {"Xiaomi",
         "BannerClass",
         "Xiaomi",
         AdFormat::Banner,
         "ReqAd",
         0,
         1,
         "LoadAd",
         1,
         "HideBannerView",
         {"onBannerAdLoadSuccess/0"},
         {"onAdShow/0", "onAdClick/0", "onAdDismiss/0"},
         {"onRenderFail/2"},
         {"onAdLoadFailed/2"}},
        {"Huawei",
         "BannerClass",
         "Huawei",
         AdFormat::Banner,
         "LoadBanner",
         1,
         2,
         "ShowBanner",
         -1,
         "HideBanner",
         {"onAdLoaded/0"},
         {"onAdClicked/0", "onAdClosed/0"},
         none,
         {"onAdFailed/2"}},
        {"Huawei",
         "InterstitialClass",
         "Huawei",
         AdFormat::FullScreenVideo,
         "LoadInter_video",
         1,
         2,
         "ShowInter_video",
         -1,
         nullptr,
         {"onAdLoaded/0"},
         {"onAdOpened/0", "onAdClicked/0", "onAdClosed/0"},
         {"onAdFailed/2"},
         {"onAdFailed/2"}},
        {"Huawei",
         "InterstitialClass",
         "Huawei",
         AdFormat::Interstitial,
         "LoadInter_pic",
         1,
         2,
         "ShowInter_pic",
         -1,
         nullptr,
         {"onAdLoaded/0"},
         {"onAdOpened/0", "onAdClicked/0", "onAdClosed/0"},
         {"onAdFailed/2"},
         {"onAdFailed/2"}},
        {"Huawei",
         "RewardClass",
         "Huawei",
         AdFormat::Reward,
         "LoadReward",
         1,
         2,
         "ShowReward",
         1,
         nullptr,
         {"onRewardedLoaded/0"},
         {"onRewardAdOpened/0", "onRewarded/0", "onRewardAdClosed/0"},
         {"onRewardAdFailedToShow/2"},
         {"onRewardAdFailedToLoad/2"}},
        {"Vivo",
         "RewardVideoClass",
         "Vivo",
         AdFormat::Reward,
         "LoadRewardVideo",
         1,
         2,
         "ShowRewardVideo",
         -1,
         nullptr,
         {"onAdReady/0"},
         {"onAdShow/0", "onAdClick/0", "media:onVideoCompletion/0", "onRewardVerify/0", "onAdClose/0"},
         {"onAdFailed/2"},
         {"onAdFailed/2"}},
        {"Vivo",
         "InterstitialVideoClass",
         "Vivo",
         AdFormat::FullScreenVideo,
         "LoadVideoAd",
         1,
         2,
         "ShowVideoAd",
         -1,
         nullptr,
         {"onAdReady/0"},
         {"onAdShow/0", "onAdClick/0", "onAdClose/0"},
         {"onAdFailed/2"},
         {"onAdFailed/2"}},
        {"Vivo",
         "InterstitialVideoClass",
         "Vivo",
         AdFormat::Interstitial,
         "LoadImageAd",
         1,
         2,
         "ShowImageAd",
         -1,
         nullptr,
         {"onAdReady/0"},
         {"onAdShow/0", "onAdClick/0", "onAdClose/0"},
         {"onAdFailed/2"},
         {"onAdFailed/2"}},
    };
    // The overlay's pictures are the game's templates, not linked here: the adverts end unseen.
    engine::Log::Capture quiet;
    for (const Slot& s : slots) {
        // Failures name their row, for example "Xiaomi InterstitialClass.LoadAd".
        SCOPED_TRACE(std::string(s.channel) + " " + s.glueClass + "." + s.load);
        // Restarting keeps scripts and loaded adverts of one row out of the next. The simulation
        // is looked up after it, so the reference belongs to this row's run.
        Restart();
        engine::ChannelSimulation::Serve(s.channel);
        auto& ads = engine::AdSimulation::Current();
        std::string cls = std::string(engine::ChannelSimulation::kPackage) + s.glueClass;
        Log log;
        auto listener = std::make_shared<Recorder>(log, "");
        auto media = std::make_shared<Recorder>(log, "media:");
        // Places not filled below keep a default JavaValue. With placementArg 1 and listenerArg 2,
        // place 0 stays default, 1 is the position, 2 the listener and 3 the media listener.
        JavaArgs loadArgs(4);
        loadArgs[s.placementArg] = JavaValue("pos-1");
        loadArgs[s.listenerArg] = JavaValue(listener);
        // The check keeps the media listener from replacing a main listener placed at 3.
        if (s.listenerArg < 3) loadArgs[3] = JavaValue(media);
        JavaArgs showArgs(2);
        // The sign is tested before the cast, because -1 as a size_t would be a huge index.
        if (s.showListenerArg >= 0) showArgs[static_cast<size_t>(s.showListenerArg)] = JavaValue(listener);

        // What the listeners are told by one call and in the `seconds` after it.
        auto told = [&](const char* method, const JavaArgs& args, float seconds) {
            // Clearing first limits the answer to this one call. The list is returned as a copy,
            // so the next clear does not touch it.
            log.clear();
            CallOnUi(cls, method, args);
            RunSeconds(seconds);
            return log;
        };

        EXPECT_EQ(told(s.load, loadArgs, 2), s.loaded);

        // Scripted before the show it applies to. The click adds the click entry to the lists that
        // have one; the Huawei reward row expects none.
        ads.ScriptShow(s.network, s.format, engine::AdShowOutcome::Click);
        // Forty seconds leave room for the whole advert, as each shown list runs through to its
        // closed or dismissed call.
        EXPECT_EQ(told(s.show, showArgs, 40), s.shown);
        if (s.hide) {
            // The strip's advert is let go by the hide, whether or not it is still up.
            size_t disposes = ads.Disposes().size();
            CallOnUi(cls, s.hide, {});
            // Exactly one more dispose is allowed. Stopping here on a mismatch also keeps back()
            // from being read on an empty list.
            ASSERT_EQ(ads.Disposes().size(), disposes + 1);
            EXPECT_EQ(ads.Disposes().back().network, s.network);
        }

        // The advert showed once; nothing is loaded now.
        EXPECT_EQ(told(s.show, showArgs, 1), s.showOfNothing);

        // From here the network has no advert to give, so the same load arguments must now lead to
        // the failure call alone, without a success call before it.
        ads.ScriptLoad(s.network, s.format, engine::AdLoadOutcome::NoFill);
        EXPECT_EQ(told(s.load, loadArgs, 2), s.failed);
    }
}

}  // namespace
