// The GDT and 4399 bridges against their simulated Android classes: the calls and their
// arguments in order, which closes pay and which do not, the retries with their back-off, and
// a GDT video paying a video button once through the facade.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/android/AndroidSimulation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/serial/Reflect.h"
#include "game/ads/AdManager.h"
#include "game/ads/GDTPavoManager.h"
#include "game/ads/SDK_4399_Mgr.h"
#include "game/ads/TMADManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/rewards/RewardVideoButtons.h"
#include "game/services/TMIDManager.h"
#include "tests/game/ads/AdStage.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Consent.h"

using namespace Crashline;
using engine::AdFormat;
using engine::AdShowOutcome;

namespace {

// Filters the simulation's call log by class and keeps the order of the calls. Comparing the
// result with a full list therefore checks the sequence and also that no further call was made.
std::vector<std::string> Methods(const std::string& cls) {
    std::vector<std::string> out;
    for (const auto& c : engine::AndroidSimulation::Current().Calls())
        if (c.className == cls) out.push_back(c.method);
    return out;
}

class Bridges : public testsupport::AppFixture {
  protected:
    // Consent comes before the scene and its bridges, since the networks may load only after it.
    // The short delays and advert lengths keep the waits in the tests small; a longer load delay
    // would break the tests that look at a load still under way.
    void SetUp() override {
        AppFixture::SetUp();
        testsupport::GiveConsent();  // the player agreed: the networks may load
        NewScene("Bridges");
        ads().SetLoadDelayMs(50);
        ads().videoSeconds = 0.5f;
        ads().interstitialSeconds = 0.3f;
        ads().splashSeconds = 0.3f;
        // A show without a scripted outcome is watched to its end, which the paying tests count
        // on.
        ads().SetPolicy(engine::AdHeadlessPolicy::WatchToEnd);
    }
    engine::AdSimulation& ads() { return engine::AdSimulation::Current(); }
    engine::AndroidSimulation& sim() { return engine::AndroidSimulation::Current(); }

    /// The facade with the GDT bridge beside it, as the service template places them.
    void StageGdt(bool withFacade) {
        // The two advert components are assigned by hand before the first frame runs, so the
        // bridge has both when it starts its work.
        host = engine::GameObject::Create("Ads");
        host->AddComponent<TMADManager>();
        if (withFacade) facade = host->AddComponent<AdManager>();
        gdt = host->AddComponent<GDTPavoManager>();
        gdt->gdtRewardVideo = host->AddComponent<GDTRewardVideo>();
        gdt->gdtIntersititial = host->AddComponent<GDTIntersititial>();
        RunFrames(1);
        if (withFacade) {
            // Only GDT serves rewarded videos in this record.
            facade->HandleonInterfaceFinish(adtest::Record(R"({"market_reviwed_status":1})"));
            // The counters belong to the facade's events, so they stay at zero in tests staged
            // without a facade.
            facade->onInterstitialClosed.Add([this] { ++closed; });
            facade->onInterstitialNotFinishClosed.Add([this] { ++notFinished; });
        }
    }
    void WaitGdtLoaded() {
        // The first load starts about 3 s after the start and answers 50 ms later, so 6 s leaves
        // room for it. A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(RunUntil([] { return GDTRewardVideo::isLoaded; }, 6));
    }
    /// Lets the advert that is starting run its course (a scripted ending opens no overlay).
    void PlayOut() {
        // The result of this first wait is ignored on purpose: with a scripted ending no overlay
        // opens and the half second simply passes. The second wait then succeeds at once, and the
        // last half second lets the close callbacks and their follow-up work arrive.
        RunUntil([&] { return ads().OverlayOpen(); }, 0.5f);
        ASSERT_TRUE(RunUntil([&] { return !ads().OverlayOpen(); }, 5));
        RunSeconds(0.5f);
    }

    engine::GameObject* host = nullptr;
    engine::Ref<AdManager> facade;
    engine::Ref<GDTPavoManager> gdt;
    int closed = 0, notFinished = 0;
};

// No facade is needed here: the bridge starts the package and its loads by itself.
TEST_F(Bridges, GdtStartsThePackageThenLoadsBothAdvertsWithTheirSettings) {
    StageGdt(false);
    auto init = sim().CallsTo("com.qq.e.comm.managers.GDTAdSdk", "init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].args[1], engine::JavaValue(TMIDManager::UnionAppID()));
    ASSERT_EQ(sim().CallCount("com.qq.gdt.action.GDTAction", "init"), 1);
    // The two waits of 2.5 s and 1 s lie on either side of the 3 s start delay, so the first check
    // must find no advert object and the second must find one.
    RunSeconds(2.5f);
    EXPECT_EQ(sim().CallCount("com.qq.e.ads.rewardvideo.RewardVideoAD", "<init>"), 0)
        << "3 s after the start";
    RunSeconds(1);
    // The listener and the options have to be set before loadAD. The exact list also proves that
    // just one load was made, because a second one would add to it.
    EXPECT_EQ(Methods("com.qq.e.ads.rewardvideo.RewardVideoAD"),
              (std::vector<std::string>{"<init>", "setListener", "setMuted",
                                        "setServerSideVerificationOptions", "loadAD"}));
    auto made = sim().CallsTo("com.qq.e.ads.rewardvideo.RewardVideoAD", "<init>");
    EXPECT_EQ(made[0].args[1], engine::JavaValue(TMIDManager::UnionRewardID()));
    EXPECT_EQ(sim().CallsTo("com.qq.e.ads.rewardvideo.RewardVideoAD", "setMuted")[0].args[0],
              engine::JavaValue(false));
    EXPECT_EQ(Methods("com.qq.e.ads.interstitial2.UnifiedInterstitialAD"),
              (std::vector<std::string>{"<init>", "setVideoMuted", "loadFullScreenAD"}));
    // Both adverts began loading at 3 s with the same 50 ms delay, so the full-screen one needs no
    // wait of its own.
    WaitGdtLoaded();
    EXPECT_TRUE(gdt->RewardIsLoaded());
    EXPECT_TRUE(gdt->FullScreenIsLoaded());
}

TEST_F(Bridges, GdtRetriesBackOffAndAQueryStartsNoSecondLoadWhileOneIsUnderWay) {
    // One error is scripted, before staging so that the first load meets it; the second load
    // succeeds.
    ads().ScriptLoad("GDT", AdFormat::Reward, engine::AdLoadOutcome::Error, 1);
    StageGdt(false);
    // The load starts at 3 s and answers at 3.05 s. Waiting 3.02 s after the staging frame lands
    // between the two, while the load is still in flight.
    RunSeconds(3.02f);  // the first loads start
    EXPECT_EQ(ads().LoadCount("GDT", AdFormat::Reward), 1);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(gdt->RewardIsLoaded()) << "in flight: no new load";
    EXPECT_EQ(ads().LoadCount("GDT", AdFormat::Reward), 1);
    RunSeconds(0.5f);  // the error arrives; the next attempt waits 2 s
    for (int i = 0; i < 5; ++i) gdt->RewardIsLoaded();
    EXPECT_EQ(ads().LoadCount("GDT", AdFormat::Reward), 1);
    // The error came at about 3.05 s and the back-off ends near 5.05 s; it is now past 5.5 s. A
    // reload started by a timer would already have answered, so the false from the next query
    // shows that the query itself starts the load.
    RunSeconds(2);
    EXPECT_FALSE(gdt->RewardIsLoaded());
    EXPECT_EQ(ads().LoadCount("GDT", AdFormat::Reward), 2) << "one load for the query after the back-off";
    WaitGdtLoaded();
}

// Three errors in a row and then a success. The test notes the time of each load and compares the
// gaps between them.
TEST_F(Bridges, GdtFullScreenErrorsRetryAfterTenSecondsThenTwiceAsLong) {
    ads().ScriptLoad("GDT", AdFormat::FullScreenVideo, engine::AdLoadOutcome::Error, 3);
    StageGdt(false);
    std::vector<double> loadTimes;
    // The four loads span about 70 s: waits of 10, 20 and 40 s plus three answers of 50 ms. The
    // time limit ends the loop when a retry fails to come, and the size check after it then
    // reports that.
    while (loadTimes.size() < 4 && engine::Time::UnscaledNow() < 120) {
        RunFrames(1);
        // The time is read after the frame in which the count rose, so it can be late by a frame;
        // the 0.1 s tolerance below covers this.
        if (ads().LoadCount("GDT", AdFormat::FullScreenVideo) > static_cast<int>(loadTimes.size()))
            loadTimes.push_back(engine::Time::UnscaledNow());
    }
    ASSERT_EQ(loadTimes.size(), 4u);
    const double delay = ads().LoadDelayMs() / 1000.0;  // the error arrives this long after its load
    const double waits[] = {10, 20, 40};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(loadTimes[i + 1] - loadTimes[i], waits[i] + delay, 0.1) << i;
    ASSERT_TRUE(RunUntil([] { return GDTIntersititial::isLoaded; }, 2));
    EXPECT_EQ(gdt->gdtIntersititial->Backoff(), 0) << "a success resets the back-off";
}

// A reward that arrives after the close is too late and counts as not finished, and a second close
// of the same video must not pay again.
TEST_F(Bridges, GdtPaysOnlyAVideoTheNetworkRewardedBeforeItsClose) {
    StageGdt(true);
    struct Case {
        AdShowOutcome outcome;
        int closed, notFinished;
    } cases[] = {{AdShowOutcome::WatchedToEnd, 1, 0},
                 {AdShowOutcome::ClosedEarly, 0, 1},
                 {AdShowOutcome::RewardNotVerified, 0, 1},
                 {AdShowOutcome::RewardAfterClose, 0, 1},
                 {AdShowOutcome::SecondClose, 1, 0}};
    // All cases run on one staged facade, so each pass after the first shows the video that the
    // previous close loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::AdShowOutcomeName(c.outcome));
        WaitGdtLoaded();
        closed = notFinished = 0;
        ads().ScriptShow("GDT", AdFormat::Reward, c.outcome);
        TMADManager::ShowRewardAD();
        // The source is marked in flight as soon as the show call returns. This confirms that GDT
        // was chosen and that the script set above is the one being played.
        ASSERT_EQ(facade->RewardInFlight(), AdManager::RewardSource::GDT);
        RunSeconds(2);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(notFinished, c.notFinished);
        // The load count adds up over the passes. From the second pass on, the wait at the top of
        // the loop is what shows that the reload came.
        EXPECT_GE(ads().LoadCount("GDT", AdFormat::Reward), 2) << "every close loads the next";
    }
    // The counter is kept in the preferences and grows with each show, one for each of the five
    // cases.
    EXPECT_GE(engine::PlayerPrefs::GetInt("UMGDTRewardShow", 0), 5);
}

// The facade reports a close without knowing who asked for the video. The button's videoWait flag
// links the two, and paying clears it.
TEST_F(Bridges, AGdtVideoWatchedPaysTheVideoButtonOnce) {
    StageGdt(true);
    WaitGdtLoaded();
    // Starting from zero lets the balance be read directly as the amount paid.
    PlayerDataManager::SetCoins(0);
    auto* button = engine::GameObject::Create("TopCoin")->AddComponent<TopCoinVideoButton>();
    RunFrames(1);
    button->VideoButton();
    EXPECT_TRUE(TopCoinVideoButton::videoWait);
    PlayOut();
    EXPECT_EQ(PlayerDataManager::Coins(), 200);
    EXPECT_FALSE(TopCoinVideoButton::videoWait);
    EXPECT_EQ(closed, 1);
    // The next video's close (nothing pending) pays nothing more.
    WaitGdtLoaded();
    // Shown without a button press. The close is still counted, but no button is waiting and the
    // balance stays at 200.
    TMADManager::ShowRewardAD();
    PlayOut();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(PlayerDataManager::Coins(), 200);
}

// Reuses the timings and PlayOut of the GDT fixture but has no facade, so results are read from
// the static TMADManager events.
class Union4399 : public Bridges {
  protected:
    // The bridge comes from its template rather than from AddComponent, so the placement names
    // checked below are the ones stored there.
    void Stage() {
        host = engine::GameObject::Create("Ads");
        host->AddComponent<TMADManager>();
        engine::GameObject* bridge = Spawn("Protos/SDK/SDK_4399");  // the 4399 channel's template
        ASSERT_NE(bridge, nullptr);
        mgr = bridge->GetComponent<SDK_4399_Mgr>();
        ASSERT_TRUE(mgr);
        TMADManager::onRewardComplete.Add([this] { ++complete; });
        TMADManager::onRewardUnFinish.Add([this] { ++unfinished; });
        RunFrames(1);
    }
    // The name is compared as a std::string because two char pointers would compare by address.
    // Names other than "reward" select the full-screen video. The object can still be null before
    // its first load, hence the check before the call into it.
    bool Ready(const char* cls) {
        auto* obj = cls == std::string("reward") ? &mgr->rewardVideo : &mgr->fullScreenVideo;
        return !obj->IsNull() && obj->Call<bool>("isReady");
    }
    engine::Ref<SDK_4399_Mgr> mgr;
    int complete = 0, unfinished = 0;
};

TEST_F(Union4399, InitThenEveryKindLoadsWithItsPlacement) {
    Stage();
    auto init = sim().CallsTo("com.mob4399.adunion.AdUnionSDK", "init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_TRUE(init[0].args[0].AsObject()) << "the activity";
    EXPECT_EQ(init[0].args[1], engine::JavaValue("4399-app-placeholder"));
    EXPECT_EQ(init[0].args[2], engine::JavaValue(false));
    EXPECT_EQ(init[0].args[3].AsProxy()->InterfaceName(), "com.mob4399.adunion.listener.OnAuInitListener");
    EXPECT_EQ(SDK_4399_Mgr::ins, mgr.Get());
    // Gives the init listener time to answer and the loads that follow it time to be made.
    RunSeconds(0.5f);
    struct Made {
        const char* cls;
        const char* placement;
        const char* listener;
    } made[] = {{"AdUnionInterstitial", "4399-inter-pic", "OnAuInterstitialAdListener"},
                {"AdUnionRewardVideo", "4399-reward", "OnAuRewardVideoAdListener"},
                {"AdUnionFullScreenVideo", "4399-inter-video", "OnAuFullScreenVideoAdListener"}};
    for (const Made& m : made) {
        SCOPED_TRACE(m.cls);
        auto calls = sim().CallsTo(std::string("com.mob4399.adunion.") + m.cls, "<init>");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[1], engine::JavaValue(m.placement));
        // The listener is read as the last argument, not at a fixed index, because the full-screen
        // video takes an orientation before it.
        EXPECT_EQ(calls[0].args.back().AsProxy()->InterfaceName(),
                  std::string("com.mob4399.adunion.listener.") + m.listener);
    }
    EXPECT_EQ(sim().CallsTo("com.mob4399.adunion.AdUnionFullScreenVideo", "<init>")[0].args[2],
              engine::JavaValue(2))
        << "horizontal";
}

TEST_F(Union4399, ACompletedVideoThenAnEarlyClosedOnePaysOnlyTheFirst) {
    Stage();
    ASSERT_TRUE(RunUntil([&] { return Ready("reward"); }, 2));
    mgr->ShowRewardVideo();
    // The show is posted to the UI thread, so the Java call has not happened yet when
    // ShowRewardVideo returns.
    EXPECT_EQ(sim().CallCount("com.mob4399.adunion.AdUnionRewardVideo", "show"), 0) << "on the UI thread";
    PlayOut();
    EXPECT_EQ(complete, 1);
    // The completion mark must be cleared once it has paid. Left set, it would make the early
    // close below pay as well.
    EXPECT_FALSE(SDK_4399_Mgr::isComp);
    ASSERT_TRUE(RunUntil([&] { return Ready("reward"); }, 2)) << "the close loaded the next";
    ads().ScriptShow("4399", AdFormat::Reward, AdShowOutcome::ClosedEarly);
    mgr->ShowRewardVideo();
    PlayOut();
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(unfinished, 1);
}

TEST_F(Union4399, AShowCancelsOnlyItsOwnPendingReloadsAndFailuresBackOff) {
    // Scripted before Stage so that the first load already fails. The third load has no script and
    // succeeds.
    ads().ScriptLoad("4399", AdFormat::Reward, engine::AdLoadOutcome::Error, 2);
    Stage();
    RunSeconds(0.5f);
    using K = SDK_4399_Mgr::Kind;
    // The first failure set a wait of 5 s and queued one reload, which is still pending after half
    // a second.
    EXPECT_EQ(mgr->Backoff(K::RewardVideo), 5);
    EXPECT_EQ(mgr->Pending(K::RewardVideo), 1);
    // An interstitial watched and closed: its reload waits 5 s.
    ASSERT_TRUE(RunUntil(
        [&] { return sim().CallCount("com.mob4399.adunion.AdUnionInterstitial", "<init>") == 1; }, 1));
    // Longer than the 50 ms load, so the interstitial is ready to show.
    RunSeconds(0.3f);
    mgr->ShowInterstitial();
    PlayOut();
    // The steps since the first failure take less than 5 s, so the reward reload is still queued
    // and the checks below see cancellations, not reloads that ran out by themselves.
    EXPECT_EQ(mgr->Pending(K::Interstitial), 1);
    mgr->ShowFullScreenVideo();
    EXPECT_EQ(mgr->Pending(K::Interstitial), 1) << "another kind's show leaves it";
    EXPECT_EQ(mgr->Pending(K::RewardVideo), 1);
    // No rewarded video is loaded at this point; the call is made for its effect on the queue.
    mgr->ShowRewardVideo();
    EXPECT_EQ(mgr->Pending(K::RewardVideo), 0) << "its own show cancels it";
    EXPECT_EQ(mgr->Pending(K::Interstitial), 1);
    // The second failure doubles the wait.
    mgr->LoadRewardVideo();
    // The queued reload was cancelled above, so this direct load is the one that takes the second
    // scripted error, and the wait goes from 5 to 10 s.
    RunSeconds(0.5f);
    EXPECT_EQ(mgr->Backoff(K::RewardVideo), 10);
    // The 12 s cover the 10 s wait and the load after it. That load succeeds and sets the back-off
    // to zero.
    ASSERT_TRUE(RunUntil([&] { return Ready("reward"); }, 12));
    EXPECT_EQ(mgr->Backoff(K::RewardVideo), 0);
}

TEST_F(Union4399, BannerAndSplashGoIntoTheActivitysRootLayout) {
    Stage();
    RunSeconds(0.5f);
    // The layout is looked up through the simulated activity, so the child counts below come from
    // the view that the adverts are added to and not from the bridge's own record.
    engine::AndroidJavaObject root = engine::AndroidJavaClass("com.unity3d.player.UnityPlayer")
                                         .GetStatic<engine::AndroidJavaObject>("currentActivity")
                                         .Call<engine::AndroidJavaObject>("findViewById", 16908290);
    ASSERT_FALSE(root.IsNull());
    mgr->ShowSplash();
    // The work on the views runs on the UI thread and needs frames to pass before its calls can be
    // seen.
    RunFrames(2);
    auto load = sim().CallsTo("com.mob4399.adunion.AdUnionSplash", "loadSplashAd");
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(load[0].args[2], engine::JavaValue("4399-splash"));
    EXPECT_EQ(root.Call<int>("getChildCount"), 1) << "the splash's frame layout";
    ASSERT_TRUE(RunUntil([&] { return root.Call<int>("getChildCount") == 0; }, 3)) << "gone with the splash";

    mgr->ShowBanner();
    ASSERT_TRUE(RunUntil([] { return engine::AdSimulation::Current().BannerShowing(); }, 2));
    RunFrames(2);
    EXPECT_EQ(sim().StaticField("com.orvo.game.AndroidADTool", "bannerVisible"), engine::JavaValue(true));
    // The count is static and may not be zero here, so the check is on the difference.
    int closes = TMADManager::bannerCloseTimes;
    ads().CloseBanner();
    RunFrames(3);
    EXPECT_EQ(TMADManager::bannerCloseTimes, closes + 1);
    EXPECT_EQ(sim().StaticField("com.orvo.game.AndroidADTool", "bannerVisible"), engine::JavaValue(false));
}

}  // namespace
