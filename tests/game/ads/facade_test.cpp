// The advert facade against the simulated networks: who completes a rewarded show and how
// often, the interstitial priorities and intervals, rotation between rewarded sources,
// review mode, the banner cap, the slot descriptions, and advert callbacks that arrive after
// their receiver is gone.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/VideoAdService.h"
#include "game/ads/AdBUImplemention.h"
#include "game/ads/AdDummyImplemention.h"
#include "game/ads/AdMobImplemention.h"
#include "game/ads/AdPavoImplemention.h"
#include "game/ads/TamselAdsManager.h"
#include "game/services/InterfaceManager.h"
#include "tests/game/ads/AdStage.h"

using namespace Crashline;
using adtest::AdStage;
using adtest::kApprovedRewards;
using engine::AdFormat;
using engine::AdShowOutcome;

namespace {

using Facade = AdStage;

// Each row gives a source, how its show ends, and how many paid and unpaid closes must follow. The
// sources differ when a show fails: ByteDance reports nothing, while the engine's service reports
// an unfinished video.
TEST_F(Facade, EachRewardedSourceCompletesItsOwnShowExactlyOnce) {
    struct Case {
        const char* what;
        const char* network;
        AdShowOutcome outcome;
        int closed, notFinished;
    } cases[] = {
        {"ByteDance verified then closed", "Pangle", AdShowOutcome::WatchedToEnd, 1, 0},
        {"ByteDance closed early", "Pangle", AdShowOutcome::ClosedEarly, 0, 1},
        {"ByteDance verify false", "Pangle", AdShowOutcome::RewardNotVerified, 0, 1},
        {"ByteDance verify after close", "Pangle", AdShowOutcome::RewardAfterClose, 0, 1},
        {"ByteDance clicked and watched", "Pangle", AdShowOutcome::Click, 1, 0},
        {"ByteDance closes twice", "Pangle", AdShowOutcome::SecondClose, 1, 0},
        {"ByteDance show fails", "Pangle", AdShowOutcome::ShowFails, 0, 0},
        {"engine video finished", "Pavo", AdShowOutcome::WatchedToEnd, 1, 0},
        {"engine video skipped", "Pavo", AdShowOutcome::Skip, 0, 1},
        {"engine video closes twice", "Pavo", AdShowOutcome::SecondClose, 1, 0},
        {"engine video fails", "Pavo", AdShowOutcome::ShowFails, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool pangle = std::string(c.network) == "Pangle";
        // The second record leaves out the ByteDance switch, so the engine's service is the one
        // that serves. The approved record has both switches on, and ByteDance goes first.
        std::string record = pangle
                                 ? kApprovedRewards
                                 : R"({"market_reviwed_status":1,"encouraged_ad_strategy_pavoad_switch":1})";
        Stage(record);
        int complete = 0, unfinished = 0;
        TMADManager::onRewardComplete.Add([&] { ++complete; });
        TMADManager::onRewardUnFinish.Add([&] { ++unfinished; });
        ASSERT_TRUE(TMADManager::IsRewardReady());
        // The simulation's counts run on from one pass to the next, so the reload is measured
        // against this value.
        int loadsBefore = ads().LoadCount(c.network, AdFormat::Reward);
        ads().ScriptShow(c.network, AdFormat::Reward, c.outcome);
        TMADManager::ShowRewardAD();
        // The result has to arrive in a later frame. A callback inside the show call would reach
        // the receivers before the caller had finished its own work.
        EXPECT_EQ(closed + notFinished, 0) << "nothing arrives inside the show call";
        RunSeconds(1);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(notFinished, c.notFinished);
        EXPECT_EQ(complete, c.closed);
        EXPECT_EQ(unfinished, c.notFinished);
        // With no answer to a failed ByteDance show, its source stays marked as in flight. In the
        // other cases the close or the error clears it.
        EXPECT_EQ(facade->RewardInFlight(), c.outcome == AdShowOutcome::ShowFails && pangle
                                                ? AdManager::RewardSource::BuReward
                                                : AdManager::RewardSource::None);
        if (c.outcome != AdShowOutcome::ShowFails || !pangle) {
            EXPECT_EQ(ads().LoadCount(c.network, AdFormat::Reward), loadsBefore + 1)
                << "the next video loads";
        }
        // The object goes at once, so that the next pass does not stage a second facade beside
        // this one. The static events must be cleared too, because their handlers refer to
        // counters that end with this pass.
        engine::Object::DestroyImmediate(host);
        TMADManager::onRewardComplete.Clear();
        TMADManager::onRewardUnFinish.Clear();
        RunFrames(1);
    }
}

// The engine's interstitial plays a video from the same service and of the same format as its
// rewarded one, so the facade has to tell the two closes apart.
TEST_F(Facade, InterstitialClosesPayNoVideoButton) {
    Stage(R"({"market_reviwed_status":1,"ctrl_pop_switch":1,"ctrl_pavoad_pop_switch":1,
              "encouraged_ad_strategy_pavoad_switch":1})");
    // An engine-video interstitial watched to the end, and an own-promotion dismissal.
    TMADManager::ShowInterstitialAD();
    RunSeconds(2);
    // Raises the own-promotion event directly, as no such advert is on the screen.
    TamselAdsManager::interstitialDidDismissScreen.Invoke();
    RunFrames(2);
    // Proves that the interstitial was really shown; without this the zero counts below would say
    // nothing.
    EXPECT_EQ(ads().ShowCount("Pavo", AdFormat::Reward), 1);
    EXPECT_EQ(closed + notFinished, 0);
    // A rewarded show then pays once.
    ASSERT_TRUE(TMADManager::IsRewardReady());
    TMADManager::ShowRewardAD();
    RunSeconds(2);
    EXPECT_EQ(closed, 1);
}

TEST_F(Facade, InterstitialsFollowPriorityAndIntervalOnScaledTime) {
    // The five sources get levels 0 to 4, lowest first, and an interval of 30 s each. A request
    // takes the first source in that order whose timer has passed its interval.
    Stage(R"({"market_reviwed_status":1,"ctrl_pop_switch":1,"bu_pop_level":0,"admob_pop_level":1,
              "pavoad_pop_level":2,"bu_splash_level":3,"bu_videoad_level":4,
              "ctrl_bu_pop_switch":1,"ctrl_admob_pop_switch":1,"ctrl_pavoad_pop_switch":1,"ctrl_bu_splash_switch":1,
              "ctrl_bu_videoad_switch":1,"ctrl_bu_pop_time":30,"ctrl_admob_pop_time":30,"ctrl_pavoad_pop_time":30,
              "ctrl_bu_splash_time":30,"ctrl_bu_videoad_time":30})");
    AdManager& m = *facade;
    // Makes a request and returns the name of the source that the facade chose for it.
    auto request = [&] {
        TMADManager::ShowInterstitialAD();
        return std::string(AdManager::TargetName(m._targetAdInterstitial));
    };
    EXPECT_EQ(request(), "AdBUImplemention");
    // Being chosen sets the source's timer back to zero, which puts it out of reach until its
    // interval has passed again.
    EXPECT_FLOAT_EQ(m.buImp_time, 0);
    RunSeconds(10);
    EXPECT_EQ(request(), "AdMobImplemention") << "its timer started at 10000";
    RunSeconds(10);
    // At 20 s the ByteDance timer stands at 20 and the AdMob timer at 10, both under 30, so the
    // third source is next.
    EXPECT_EQ(request(), "AdPavoImplemention");
    RunSeconds(20);
    // ByteDance's timer now stands at 40, past its interval, and its level 0 puts it ahead of the
    // sources behind it that are also ready.
    EXPECT_EQ(request(), "AdBUImplemention") << "40 s after the first request";

    // With the other timers at zero, AdMob is the one source that could serve. Its timer must be
    // greater than the interval, so a value of exactly 30 leaves just the dummy.
    m.admob_time = 30;  // equal to its interval: not yet
    m.buImp_time = 0;
    m.pavoad_time = 0;
    m.buSpash_time = 0;
    m.buVideo_time = 0;
    EXPECT_EQ(request(), "AdDummyImplemention");
    engine::Time::SetTimeScale(0);
    float before = m.admob_time;
    RunSeconds(5);
    EXPECT_FLOAT_EQ(m.admob_time, before) << "a paused game stops the timers";
    EXPECT_GT(m.overFullScreenTime, 4.9f) << "the level-end timer runs on unscaled time";
    engine::Time::SetTimeScale(1);
}

// Lower levels come first. The levels are put straight into the facade's record and sorted by a
// direct call, so no advert has to be shown.
TEST_F(Facade, PriorityLevelsSortWithTheFixedOrderForTies) {
    using C = AdManager::ChineseADType;
    struct Case {
        const char* what;
        std::string levels;  // admob, pavo, bu, splash, video
        std::array<C, 5> order;
    } cases[] = {
        {"all equal",
         R"("admob_pop_level":0,"pavoad_pop_level":0,"bu_pop_level":0,"bu_splash_level":0,"bu_videoad_level":0)",
         {C::Admob, C::Pavo, C::BuImp, C::BuSpash, C::BuVideo}},
        {"reversed",
         R"("admob_pop_level":4,"pavoad_pop_level":3,"bu_pop_level":2,"bu_splash_level":1,"bu_videoad_level":0)",
         {C::BuVideo, C::BuSpash, C::BuImp, C::Pavo, C::Admob}},
        {"1000 and -1 are not placed",
         R"("admob_pop_level":1000,"pavoad_pop_level":-1,"bu_pop_level":5,"bu_splash_level":5,"bu_videoad_level":7)",
         {C::BuImp, C::BuSpash, C::BuVideo, C::BuSpash, C::BuVideo}},
    };
    Stage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        facade->m_tmInterface = adtest::Record("{" + c.levels + "}");
        facade->ChineseSortAdList();
        // In the last case the list starts in the fixed order Admob, Pavo, BuImp, BuSpash,
        // BuVideo. The three valid sources overwrite cells 0 to 2, and cells 3 and 4 keep BuSpash
        // and BuVideo. That is why these two appear twice, and why nothing is left over from the
        // case before.
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(facade->chineseAdList[i], c.order[i]) << "cell " << i;
    }
}

// The GDT bridge is replaced by two functions on the facade's static hooks, so the test can switch
// its readiness on and off and count its shows.
TEST_F(Facade, RotationAlternatesAndSurvivesAShrinkingOrEmptyList) {
    bool gdtReady = true;
    int gdtShows = 0;
    AdManager::gdtReward.RewardIsLoaded = [&] { return gdtReady; };
    AdManager::gdtReward.ShowRewardVideoAd = [&] { ++gdtShows; };
    Stage(kApprovedRewards);
    ads().SetPolicy(engine::AdHeadlessPolicy::Manual);  // videos stay open: only the choice counts here
    std::vector<std::string> served;
    for (int i = 0; i < 3; ++i) {
        // The hook for GDT never reaches the simulation, so the server is found by elimination: a
        // higher Pangle count means ByteDance, otherwise the hook's own counter decides.
        int before = ads().ShowCount("Pangle", AdFormat::Reward);
        TMADManager::ShowRewardAD();
        served.push_back(ads().ShowCount("Pangle", AdFormat::Reward) > before ? "BU"
                         : gdtShows                                           ? "GDT"
                                                                              : "?");
        // Under the manual policy a ByteDance video stays open until it is closed here, and the
        // next round needs it gone.
        if (served.back() == "BU") ads().CloseOverlay();
        gdtShows = 0;
        RunSeconds(1);
    }
    EXPECT_EQ(served, (std::vector<std::string>{"BU", "GDT", "BU"}));
    closed = notFinished = 0;
    // The list shrinks to ByteDance alone while the index points past it.
    facade->rewardTypeID = 5;
    // ByteDance is now the one entry left, so the index of 5 set above has to come back to 0
    // before it is used.
    gdtReady = false;
    EXPECT_TRUE(facade->CheckRewardADType());
    EXPECT_EQ(facade->rewardTypeID, 0);
    // Empty list: the show does nothing and raises nothing.
    ads().ScriptLoad("Pangle", AdFormat::Reward, engine::AdLoadOutcome::NeverAnswers, -1);
    // Empties the remaining sources one by one: GDT is already not ready, the loaded ByteDance
    // video is dropped and its reload never answers, and the engine's video is used up by the next
    // line.
    bridge->rewardAd = nullptr;
    engine::VideoAdService::Show(nullptr);  // uses up the engine's video
    RunFrames(1);
    // Counted after the engine's video was used up, so that show is not taken for one made by the
    // facade.
    int shows = static_cast<int>(ads().Shows().size());
    TMADManager::ShowRewardAD();
    RunSeconds(1);
    EXPECT_EQ(static_cast<int>(ads().Shows().size()), shows);
    EXPECT_EQ(closed + notFinished, 0);
}

// The review record has its advert switches on as well, so the review status alone must keep the
// networks from starting.
TEST_F(Facade, ReviewModeStartsNoNetworkAndTheApprovedRecordDoes) {
    struct Case {
        const char* what;
        const char* record;
        bool fake, pangleLoads;
    } cases[] = {
        {"review", R"({"market_reviwed_status":0,"ctrl_pop_switch":1,"ctrl_bu_pop_switch":1,
                      "encouraged_ad_strategy_buad_switch":1,"ctrl_bu_banner_switch":1})",
         true, false},
        {"approved", kApprovedRewards, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the counts of the pass before; otherwise its loads would be counted in this one.
        ads().ClearRecords();
        Stage(c.record);
        EXPECT_EQ(InterfaceManager::IsFakeGame(), c.fake);
        EXPECT_EQ(ads().LoadCount("Pangle", AdFormat::Reward) > 0, c.pangleLoads);
        EXPECT_EQ(TMADManager::IsRewardReady(), c.pangleLoads);
        if (c.fake) {
            EXPECT_STREQ(AdManager::TargetName(facade->_targetAdBanner), "AdDummyImplemention");
            ASSERT_NE(facade->_adDummyImp, nullptr);
            EXPECT_NE(facade->_adDummyImp->Placeholder(), nullptr)
                << "the DummyBanner template is placed, hidden";
            // Asks for adverts directly. Even then no show may reach a network, since the dummy
            // takes the requests.
            AdManager::ShowOverAD();
            TMADManager::ShowBanner();
            RunSeconds(1);
            EXPECT_TRUE(ads().Shows().empty());
        }
        TMADManager::HideBanner();
        engine::Object::DestroyImmediate(host);
        RunFrames(1);
    }
}

// Two rules meet here: a banner closed by the player stays away until the next hide, and after
// five closes it stays away for good.
TEST_F(Facade, BannerCloseCapAndTheBannerRefill) {
    Stage(kApprovedRewards);
    TMADManager::ShowBanner();
    RunFrames(2);
    ASSERT_TRUE(ads().BannerShowing());
    // Loads made while staging are already in the count, so the refill is checked as one more than
    // this.
    int bannerLoads = ads().LoadCount("Pangle", AdFormat::Banner);
    ASSERT_TRUE(ads().CloseBanner());
    RunSeconds(0.5f);
    EXPECT_EQ(TMADManager::bannerCloseTimes, 1);
    EXPECT_EQ(ads().LoadCount("Pangle", AdFormat::Banner), bannerLoads + 1)
        << "a closed banner loads the next";
    TMADManager::ShowBanner();
    RunFrames(2);
    EXPECT_FALSE(ads().BannerShowing()) << "after a close nothing shows until a hide";
    // The first close was made above, so these four bring the count to five. Each round hides
    // first, because a show straight after a close does nothing.
    for (int i = 0; i < 4; ++i) {
        TMADManager::HideBanner();  // destroys the view and loads a fresh banner
        RunSeconds(0.5f);
        TMADManager::ShowBanner();
        RunSeconds(0.5f);
        ASSERT_TRUE(ads().CloseBanner()) << "close " << i + 2;
        RunSeconds(0.5f);
    }
    EXPECT_EQ(TMADManager::bannerCloseTimes, 5);
    // The hide lifts the block left by the last close, so the cap alone can be what keeps the
    // banner away.
    TMADManager::HideBanner();
    TMADManager::ShowBanner();
    RunSeconds(0.5f);
    EXPECT_FALSE(ads().BannerShowing()) << "five closes: never again in this process";
    // An interstitial close is no banner close.
    TMADManager::ShowInterstitialAD();
    RunSeconds(1.5f);
    EXPECT_EQ(TMADManager::bannerCloseTimes, 5);
}

// The slot builders are static and need neither a scene nor a network, so this is a plain test
// without the fixture.
TEST(ByteDanceSlots, EachLoadAsksForItsSlot) {
    using B = ADBUManagerPavo;
    // The fields are the image size, the express size and the orientation. An express size of 0 by
    // 0 means that the slot sets none. The interstitial takes its height from the width it is
    // given: 1080 yields 1500, while 999 yields 1200. The splash takes the given size as its
    // express size, and its image size stays 1080 by 1920.
    struct Case {
        const char* what;
        engine::AdSlot slot;
        int w, h, ew, eh, orientation;
    } cases[] = {
        {"reward", B::RewardSlot("r"), 1080, 1920, 0, 0, 2},
        {"full-screen", B::FullScreenSlot("v"), 1080, 1920, 0, 0, 2},
        {"interstitial on 1080", B::InterstitialSlot("i", 1080), 1080, 1920, 1080, 1500, 0},
        {"interstitial on 999", B::InterstitialSlot("i", 999), 1080, 1920, 999, 1200, 0},
        {"banner", B::BannerSlot("b"), 1080, 1920, 320, 50, 2},
        {"splash", B::SplashSlot("s", 1920, 1080), 1080, 1920, 1920, 1080, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.slot.imageWidth, c.w);
        EXPECT_EQ(c.slot.imageHeight, c.h);
        EXPECT_EQ(c.slot.expressWidth, c.ew);
        EXPECT_EQ(c.slot.expressHeight, c.eh);
        EXPECT_EQ(c.slot.orientation, c.orientation);
    }
    EXPECT_TRUE(B::RewardSlot("r").supportDeepLink);
    EXPECT_TRUE(B::SplashSlot("s", 1, 1).splashButtonDownloadBar);
    EXPECT_TRUE(B::SplashSlot("s", 1, 1).downloadConfirmPopup);
}

// The first half keeps one load unanswered and the second lets each load fail. In both, repeated
// requests must not add loads of their own.
TEST_F(Facade, OneLoadInFlightPerKindAndFailuresBackOff) {
    ads().ScriptLoad("Pangle", AdFormat::Reward, engine::AdLoadOutcome::NeverAnswers);
    Stage(R"({"market_reviwed_status":1,"encouraged_ad_strategy_buad_switch":1})");
    EXPECT_EQ(ads().LoadCount("Pangle", AdFormat::Reward), 1);
    // Each readiness query could start a load, so thirty of them in thirty frames check that the
    // one in flight blocks the rest.
    for (int i = 0; i < 30; ++i) {
        TMADManager::IsRewardReady();
        RunFrames(1);
    }
    EXPECT_EQ(ads().LoadCount("Pangle", AdFormat::Reward), 1) << "the silent load stays the one in flight";

    // Failing loads: each readiness query after a failure waits for the back-off.
    ads().ClearRecords();
    ads().ScriptLoad("Pangle", AdFormat::FullScreenVideo, engine::AdLoadOutcome::NoFill, -1);
    // Asks once a frame for seven seconds at 60 frames a second. With answers after 50 ms the
    // loads fall near 0, 2.05 and 6.1 s, and the next would wait 8 s more. A back-off fixed at 2 s
    // would fit in a fourth load.
    for (int i = 0; i < 60 * 7; ++i) {
        bridge->LoadExpressFullScreenVideoAd();
        RunFrames(1);
    }
    // At 0 s, then 2 s after the first failure and 4 s after the second: three in seven seconds.
    EXPECT_EQ(ads().LoadCount("Pangle", AdFormat::FullScreenVideo), 3);
}

// The record is announced once, before the facade exists, so the facade has to fetch it when it
// starts instead of waiting for the event.
TEST_F(Facade, ALateFacadeTakesTheRecordAlreadyAnnounced) {
    auto* services = engine::GameObject::Create("Services");
    auto* im = services->AddComponent<InterfaceManager>();
    // Set before the first frame, so the manager finds this record when it starts.
    im->defaultConfigAndroid = kApprovedRewards;
    RunSeconds(1);
    ASSERT_TRUE(im->Finished());
    // Stage gets no record here, so whatever the facade holds afterwards came from the
    // InterfaceManager.
    Stage();
    ASSERT_TRUE(facade->m_tmInterface.has_value());
    EXPECT_FALSE(InterfaceManager::IsFakeGame());
    EXPECT_STREQ(AdManager::TargetName(facade->_targetAdBanner), "AdBUImplemention");
}

// The open video still holds callbacks to the bridge, and through it to the facade. When it
// closes, a receiver that is gone must be skipped, with no reward paid.
TEST_F(Facade, DestroyingTheFacadeOrTheBridgeWithAnOverlayOpenRaisesNothing) {
    for (bool bridgeGoes : {false, true}) {
        SCOPED_TRACE(bridgeGoes ? "bridge destroyed" : "facade destroyed");
        Stage(kApprovedRewards);
        int complete = 0;
        TMADManager::onRewardComplete.Add([&] { ++complete; });
        // The manual policy leaves the video open after its end, which gives time to destroy the
        // receiver between the two.
        ads().SetPolicy(engine::AdHeadlessPolicy::Manual);
        ASSERT_TRUE(TMADManager::IsRewardReady());
        TMADManager::ShowRewardAD();
        // The video lasts 1 s, so after 2 s it has ended and just the close is outstanding.
        RunSeconds(2);  // watched to the end, not yet closed
        ASSERT_TRUE(ads().OverlayOpen());
        if (bridgeGoes)
            engine::Object::Destroy(bridge.Get());
        else
            engine::Object::Destroy(facade.Get());
        // Destroy takes effect at the end of the frame, so a frame has to pass before the close;
        // otherwise the receiver would still be there.
        RunFrames(1);
        ads().CloseOverlay();
        RunSeconds(1);
        EXPECT_EQ(complete, 0);
        EXPECT_EQ(closed, 0);
        engine::Object::Destroy(host);
        RunFrames(1);
        // The handler refers to this pass's own counter and must not outlive it.
        TMADManager::onRewardComplete.Clear();
        // The next pass stages its adverts under the normal policy again.
        ads().SetPolicy(engine::AdHeadlessPolicy::WatchToEnd);
    }
}

}  // namespace
