// The simulated advert networks: load answers, the callback order of each show outcome, the
// overlay's own endings on unscaled time, and that no callback runs inside the call that
// caused it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/VideoAdService.h"
#include "tests/support/AppFixture.h"

namespace {

using engine::AdFormat;
using engine::AdLoadOutcome;
using engine::AdShowOutcome;
using AdNetworks = testsupport::AppFixture;

// Builds a listener that writes one word per callback, so a test can compare the whole sequence at
// once. The callbacks hold a reference to the log, which must outlive every frame in which the
// advert may still report. The failure text is dropped.
engine::AdShowListener Recorder(std::vector<std::string>& log) {
    engine::AdShowListener l;
    l.onShow = [&log] { log.push_back("show"); };
    l.onClick = [&log] { log.push_back("click"); };
    l.onVideoComplete = [&log] { log.push_back("complete"); };
    l.onSkip = [&log] { log.push_back("skip"); };
    l.onClose = [&log] { log.push_back("close"); };
    l.onRewardVerify = [&log](bool v) { log.push_back(v ? "verify" : "verify-false"); };
    l.onShowFailed = [&log](const std::string&) { log.push_back("failed"); };
    return l;
}

// Each case scripts the next load's answer, then checks that nothing arrives inside the call and
// what has arrived a second later.
TEST_F(AdNetworks, LoadsAnswerLaterAsScripted) {
    auto& ads = engine::AdSimulation::Current();
    struct Case {
        AdLoadOutcome outcome;
        bool answers, ok;
        int code;
    } cases[] = {{AdLoadOutcome::Loaded, true, true, 0},
                 {AdLoadOutcome::Error, true, false, 40001},
                 {AdLoadOutcome::NoFill, true, false, 20001},
                 {AdLoadOutcome::NeverAnswers, false, false, 0}};
    for (const Case& c : cases) {
        ads.ScriptLoad("Net", AdFormat::Reward, c.outcome);
        int answers = 0;
        // Stays at its defaults when no answer comes, so the NeverAnswers row also checks that a
        // fresh result is not ok and has code 0.
        engine::AdLoadResult got;
        engine::AdSlot slot;
        slot.placementId = "p1";
        ads.Load("Net", AdFormat::Reward, slot, [&](const engine::AdLoadResult& r) { ++answers, got = r; });
        EXPECT_EQ(answers, 0) << "never inside the load call";
        RunSeconds(1);
        EXPECT_EQ(answers, c.answers ? 1 : 0);
        EXPECT_EQ(got.ok, c.ok);
        EXPECT_EQ(got.code, c.code);
    }
    // The record of loads covers the unanswered one too: four cases, four entries.
    ASSERT_EQ(ads.Loads().size(), 4u);
    EXPECT_EQ(ads.Loads()[0].slot.placementId, "p1");
}

// One second is enough for a scripted outcome to play out. The reward check may come before or
// after the close, an early end brings no check at all, and a failed show reports nothing but the
// failure.
TEST_F(AdNetworks, EachShowOutcomeSendsTheNetworksCallbacksInOrder) {
    auto& ads = engine::AdSimulation::Current();
    using V = std::vector<std::string>;
    struct Case {
        AdShowOutcome outcome;
        V expected;
    } cases[] = {
        {AdShowOutcome::WatchedToEnd, {"show", "complete", "verify", "close"}},
        {AdShowOutcome::ClosedEarly, {"show", "skip", "close"}},
        {AdShowOutcome::RewardNotVerified, {"show", "complete", "verify-false", "close"}},
        {AdShowOutcome::RewardAfterClose, {"show", "complete", "close", "verify"}},
        {AdShowOutcome::Click, {"show", "click", "complete", "verify", "close"}},
        {AdShowOutcome::Skip, {"show", "skip", "close"}},
        {AdShowOutcome::ShowFails, {"failed"}},
        {AdShowOutcome::SecondClose, {"show", "complete", "verify", "close", "close"}},
    };
    for (const Case& c : cases) {
        // Adds the outcome's name to a failure message, as the cases share the same checks.
        SCOPED_TRACE(engine::AdShowOutcomeName(c.outcome));
        V log;
        ads.ScriptShow("Net", AdFormat::Reward, c.outcome);
        ads.Show("Net", AdFormat::Reward, "p", 7, Recorder(log));
        // Show only starts the advert. Callbacks come in later frames, so the caller is never
        // re-entered.
        EXPECT_TRUE(log.empty());
        RunSeconds(1);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(ads.OverlayOpen());
    }
}

TEST_F(AdNetworks, UnscriptedVideosEndByTheOverlayOnUnscaledTime) {
    auto& ads = engine::AdSimulation::Current();
    ads.videoSeconds = 3;
    engine::Time::SetTimeScale(0);  // a paused game does not hold the advert up
    std::vector<std::string> log;
    ads.Show("Net", AdFormat::Reward, "p", 1, Recorder(log));
    ASSERT_TRUE(ads.OverlayOpen());
    // After 2 of the 3 seconds the advert is still up; another 1.5 makes 3.5 and it must have
    // ended by itself.
    RunSeconds(2);
    EXPECT_TRUE(ads.OverlayOpen());
    RunSeconds(1.5f);
    EXPECT_FALSE(ads.OverlayOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"show", "complete", "verify", "close"}));

    log.clear();
    ads.SetPolicy(engine::AdHeadlessPolicy::Manual);
    ads.Show("Net", AdFormat::Reward, "p", 2, Recorder(log));
    RunSeconds(1);
    // One second into a three-second video, so closing counts as a skip and no reward check
    // follows.
    EXPECT_TRUE(ads.CloseOverlay()) << "the close button works during the countdown";
    // Closing does not call the listener at once either; the frames deliver the callbacks.
    RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"show", "skip", "close"})) << "an early close";

    log.clear();
    ads.splashSeconds = 2;
    ads.Show("Net", AdFormat::Splash, "s", 4, Recorder(log));
    // Runs past the two splash seconds under the Manual policy still in force. A splash carries no
    // reward, so there is no verify in the list.
    RunSeconds(2.5f);
    EXPECT_FALSE(ads.OverlayOpen()) << "a splash's time runs out even with nobody to close it";
    EXPECT_EQ(log, (std::vector<std::string>{"show", "complete", "close"}));

    log.clear();
    ads.Show("Net", AdFormat::Reward, "p", 3, Recorder(log));
    // Takes the same network, format and number as the Show above. The show callback was already
    // due and still arrives, but nothing after it.
    ads.Dispose("Net", AdFormat::Reward, 3);
    RunFrames(3);
    EXPECT_FALSE(ads.OverlayOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"show"})) << "a disposed advert goes without a close";
    // The scale was set for the whole engine, so it is put back to normal speed.
    engine::Time::SetTimeScale(1);
}

// Waits double after each failure: 5, 10, then 20 seconds. The three scripted errors put the loads
// at about 0, 5, 15 and 35 seconds. The checks fall at 4, 6, 16 and 37 seconds, so the fourth load
// has succeeded by the last one.
TEST_F(AdNetworks, TheEngineVideoServiceGivesOneResultPerShowAndRetriesWithBackOff) {
    auto& ads = engine::AdSimulation::Current();
    // Scripted before Initialize, which starts the first load. The 3 makes that many loads fail.
    ads.ScriptLoad("Pavo", AdFormat::Reward, AdLoadOutcome::Error, 3);
    engine::VideoAdService::Initialize("app");
    RunSeconds(4);
    EXPECT_EQ(ads.LoadCount("Pavo", AdFormat::Reward), 1) << "no retry at once";
    RunSeconds(2);
    EXPECT_EQ(ads.LoadCount("Pavo", AdFormat::Reward), 2) << "5 s after the first failure";
    RunSeconds(10);
    EXPECT_EQ(ads.LoadCount("Pavo", AdFormat::Reward), 3) << "then 10 s";
    RunSeconds(21);
    ASSERT_TRUE(engine::VideoAdService::IsReady());
    std::vector<engine::VideoAdService::ShowResult> results;
    // The network reports its close twice here, while the caller must get a single Finished.
    ads.ScriptShow("Pavo", AdFormat::Reward, AdShowOutcome::SecondClose);
    engine::VideoAdService::Show([&](engine::VideoAdService::ShowResult r) { results.push_back(r); });
    RunSeconds(1);
    EXPECT_EQ(results, (std::vector{engine::VideoAdService::ShowResult::Finished}));
}

}  // namespace

namespace {

// Keeps the pause notices in the order they came, so a test sees both how many there were and
// which way each went.
class PauseProbe : public engine::Behaviour {
  public:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    std::vector<bool> pauses;
};

TEST_F(AdNetworks, AFullScreenAdvertStopsGameTimeBehindItAndABannerDoesNot) {
    auto& ads = engine::AdSimulation::Current();
    ads.videoSeconds = 2;
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
    std::vector<std::string> log;
    ads.Show("Net", AdFormat::Banner, "b", 1, Recorder(log));
    RunSeconds(0.5f);
    EXPECT_TRUE(probe->pauses.empty()) << "a banner shares the screen with the game";

    // Taken after the banner's half second, so the comparisons below measure the video alone.
    const double before = engine::Time::Now();
    ads.Show("Net", AdFormat::Reward, "p", 2, Recorder(log));
    RunSeconds(1);
    EXPECT_NEAR(engine::Time::Now(), before, 0.05) << "game time stands still behind the video";
    // One of the two seconds has passed, so a limit of three leaves ample room.
    ASSERT_TRUE(RunUntil([&] { return !ads.OverlayOpen(); }, 3)) << "the video's own countdown runs on";
    RunSeconds(1);
    // A full second runs after the close; 0.9 allows for the frames around it.
    EXPECT_GT(engine::Time::Now(), before + 0.9) << "and goes on once it closed";
    // Exactly one pause and one resume, with nothing added by the banner.
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

}  // namespace
