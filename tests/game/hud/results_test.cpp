// The results: judging a run against its three cups, the bar and its marks, the coins each
// cup pays (a tenth for a cup won before), records and coins stored before any animation,
// the defeat tracker's unlock offer, and where the next button leads.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiHelpers.h"
#include "game/ads/TMADManager.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelHooks.h"
#include "game/level/OverScorePane.h"
#include "game/menu/MenuCanvas.h"
#include "game/profile/PlayerDataManager.h"
#include "game/services/InterfaceManager.h"
#include "tests/game/hud/HudStage.h"

using namespace Crashline;
using hudtest::Course;
using hudtest::HudStage;
using hudtest::Level;

namespace {

// Checks the results of a run on two levels. The table tests call the judging and pay functions
// directly with plain numbers, using cups that pay one, two and three times a base amount. The
// fixture's tests stage a small level, set its clock, end the run and wait for the results panel,
// then read the stored progress and the widgets. Progress persists between runs within one test,
// and the tests on replays and repeated failures depend on that.
std::array<CupInfo, 3> Cups(float a, float b, float c, int coins = 100) {
    return {CupInfo{a, coins}, CupInfo{b, coins * 2}, CupInfo{c, coins * 3}};
}

// With a score, higher is better and the cups rise; with a time, lower is better and they fall.
// Reaching a mark exactly wins its cup: 40 s against 40 gives all three.
TEST(CupJudgeTable, CupsAndBarStopByScoreOrTime) {
    // Where the three cups sit on the bar. Between two marks the bar moves in proportion: 150 lies
    // halfway from 100 to 200, so it stops at 0.3 + 0.5 * 0.4 = 0.5. Below the first cup a time
    // counts from the limit: 70 s of 90 is 20 of the 30 s down to 60, so 2/3 * 0.3 = 0.2.
    const std::array<float, 3> marks{0.3f, 0.7f, 1.0f};
    struct Case {
        const char* what;
        bool scored;
        float score;
        std::array<CupInfo, 3> cups;
        int cupLevel;
        float bar;
    } cases[] = {
        {"150 of 100/200/300", true, 150, Cups(100, 200, 300), 1, 0.5f},
        {"350 of 100/200/300", true, 350, Cups(100, 200, 300), 3, 1.0f},
        {"250 of 100/200/300", true, 250, Cups(100, 200, 300), 2, 0.85f},
        {"50 of 100/200/300", true, 50, Cups(100, 200, 300), 0, 0.15f},
        {"55 s of 60/50/40", false, 55, Cups(60, 50, 40), 1, 0.5f},
        {"40 s of 60/50/40", false, 40, Cups(60, 50, 40), 3, 1.0f},
        {"70 s of 60/50/40, limit 90", false, 70, Cups(60, 50, 40), 0, 0.2f},
        {"90 s at the 90 s limit", false, 90, Cups(60, 50, 40), 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit of 90 is passed for the score cases too, but their expected bars start from a
        // score of zero and do not depend on it.
        CupJudge j = CupJudge::Judge(c.scored, c.score, c.cups, marks, 90);
        EXPECT_EQ(j.cupLevel, c.cupLevel);
        EXPECT_NEAR(j.barTargetValue, c.bar, 1e-5f);
    }
}

TEST(CupJudgeTable, ACupWonBeforePaysATenth) {
    auto cups = Cups(60, 50, 40);
    // The second argument is how many cups were won before: that many entries, counted from the
    // first cup, drop to a tenth, and the rest pay in full.
    EXPECT_EQ(CupCoins(cups, 0), (std::array<int, 3>{100, 200, 300}));
    EXPECT_EQ(CupCoins(cups, 1), (std::array<int, 3>{10, 200, 300}));
    EXPECT_EQ(CupCoins(cups, 3), (std::array<int, 3>{10, 20, 30}));
}

class Results : public HudStage {
  protected:
    /// A timed checkpoint level (cups 60/50/40 s paying 100/200/300) finished in `seconds`.
    void Finish(int levelID, float seconds, bool win = true, int storyLevels = 3) {
        std::string fields =
            R"("levelID": )" + std::to_string(levelID) +
            R"(, "timeLimit": 90, "cupInfos": [{"score": 60, "coins": 100}, {"score": 50, "coins": 200}, {"score": 40, "coins": 300}])";
        // A failed assertion in this helper leaves only Finish; the calling test carries on.
        ASSERT_TRUE(Stage(Level(fields, hudtest::Course(2)), storyLevels));
        StartRunning();
        // The clock is set by hand and stopped, so the run is judged on exactly this time however
        // many frames pass until the results show.
        lm->gameTime = seconds;
        lm->stopTime = true;
        if (win)
            lm->GameWin();
        else
            lm->GameFail("车辆损毁");
        // Returns as soon as the panel is shown, which lets a test look at the state before the
        // animations have run.
        ASSERT_TRUE(RunUntil([] { return GameCanvas::Over() && GameCanvas::Over()->shown; }, 3));
    }
    // Valid only after Finish, as it goes through the results panel. Call it again after each
    // Finish instead of keeping the reference, since every run is staged anew.
    OverScorePane& Score() { return *GameCanvas::Over()->overScorePane; }
};

TEST_F(Results, RecordsAndCoinsAreStoredBeforeAnyAnimation) {
    PlayerDataManager::SetCoins(1000);
    Finish(2, 45);
    // The score view has only just opened: the bar has not moved yet.
    EXPECT_LT(Score().cupBar->barValue, 0.05f);
    // 45 s beats the 60 and 50 s cups but not the 40 s one, so the first two pay.
    EXPECT_EQ(PlayerDataManager::Coins(), 1000 + 100 + 200);
    EXPECT_FLOAT_EQ(unit->BestTime(), 45);
    EXPECT_EQ(unit->BestCupLevel(), 2);
    EXPECT_EQ(PlayerDataManager::StoryLevelPassed(), 2);
    EXPECT_TRUE(GameCanvas::Over()->isNewScore);
    EXPECT_EQ(TextAt("OverPanel/Title")->text, "成功");

    // Then the show: the bar stops at 0.85, two marks pop, the third cup is crossed out,
    // and the coins count up to the reward.
    RunSeconds(9);
    OverScoreCupBar& bar = *Score().cupBar;
    // 45 s is halfway from 50 to 40, so the bar ends halfway between the marks 0.7 and 1.0.
    EXPECT_NEAR(bar.barValue, 0.85f, 1e-4f);
    EXPECT_EQ(bar.cupScaleFinish, (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(Score().cupPane->redLine[0]->ActiveSelf(), false);
    EXPECT_EQ(Score().cupPane->redLine[2]->ActiveSelf(), true);
    // The label shows this run's reward, not the player's total of 1300.
    EXPECT_EQ(Score().coinText->text, "300");
    EXPECT_TRUE(GameCanvas::Over()->buttonPane->ActiveSelf());
    EXPECT_EQ(PlayerDataManager::Coins(), 1300)
        << "the count-up shows the coins, it does not credit them again";
}

TEST_F(Results, AFullPurseStaysFullAfterAWin) {
    PlayerDataManager::SetCoins(2147483647);
    Finish(2, 45);
    EXPECT_EQ(PlayerDataManager::Coins(), 2147483647);
    RunSeconds(9);  // the count-up credits nothing more
    EXPECT_EQ(PlayerDataManager::Coins(), 2147483647);
}

TEST_F(Results, AReplayedFirstCupPaysATenthAndANewCupInFull) {
    Finish(1, 55);  // first cup
    EXPECT_EQ(PlayerDataManager::Coins(), 100);
    Finish(1, 48);  // again: first cup a tenth, second in full
    EXPECT_EQ(PlayerDataManager::Coins(), 100 + 10 + 200);
    EXPECT_TRUE(Score().bestMark->ActiveSelf()) << "48 s beats 55 s";
    Finish(1, 58);  // slower: one cup, no record
    EXPECT_EQ(PlayerDataManager::Coins(), 310 + 10);
    // The slower run still pays for the cup it reached but must not overwrite the stored record.
    EXPECT_FLOAT_EQ(unit->BestTime(), 48);
    EXPECT_FALSE(GameCanvas::Over()->isNewScore);
}

TEST_F(Results, AFailureShowsTheReasonAndChangesNothing) {
    PlayerDataManager::SetCoins(50);
    // 30 s would be enough for all three cups, so the unchanged coins show that the failure itself
    // withholds the pay.
    Finish(1, 30, false);
    EXPECT_EQ(PlayerDataManager::Coins(), 50);
    EXPECT_EQ(unit->BestCupLevel(), 0);
    // The largest finite float stands for no record yet: any real time is lower and would replace
    // it.
    EXPECT_EQ(unit->BestTime(), 3.4028235e38f);
    EXPECT_EQ(PlayerDataManager::StoryLevelPassed(), 0);
    EXPECT_EQ(TextAt("OverPanel/Title")->text, "失败");
    EXPECT_TRUE(Score().failPane->ActiveSelf());
    EXPECT_EQ(Score().failText->text, "车辆损毁");
    EXPECT_FALSE(GameCanvas::Over()->nextButton->ActiveSelf());
    EXPECT_TRUE(GameCanvas::Over()->buttonPane->ActiveSelf()) << "the buttons come with the reason";
}

TEST_F(Results, FailingTheSameLevelTwiceOffersTheUnlockExceptOnTheModesLastLevel) {
    struct Step {
        int levelID;
        bool offer;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"same level twice", {{2, false}, {2, true}, {2, true}}},
        {"another level in between restarts the count", {{1, false}, {2, false}, {1, false}, {1, true}}},
        {"the mode's last level never offers", {{3, false}, {3, false}}},
    };
    // The offer is a video offer: it shows only with an approved switch record.
    TamselInterface approved;
    approved.market_reviwed_status = 1;
    // The source hands out a pointer to the local record, so it is reset at the end of the test,
    // before that record goes out of scope.
    InterfaceManager::SetAdRecordSource([&] { return &approved; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tracker is static and keeps its state between cases. Without the reset, the first
        // case's failures on level 2 could count towards the next case.
        PlayerDataManager::levelModel = 0;
        PlayerDataManager::defeatId = -1;
        PlayerDataManager::defeatCount = 0;
        for (const Step& s : c.steps) {
            Finish(s.levelID, 30, false);
            EXPECT_EQ(Score().unlockPane->ActiveSelf(), s.offer) << "level " << s.levelID;
        }
    }
    InterfaceManager::SetAdRecordSource(nullptr);
}

TEST_F(Results, InReviewModeTheUnlockOfferStaysHidden) {
    // A precondition: with an approved record in place, the hidden offer below would prove
    // nothing.
    ASSERT_TRUE(InterfaceManager::IsFakeGame()) << "no approved record";
    for (int i = 0; i < 2; ++i) Finish(2, 30, false);
    RunFrames(2);
    // The two failures were counted, enough for an offer in the test above, so it is the mode that
    // hides it.
    EXPECT_EQ(PlayerDataManager::defeatCount, 2);
    EXPECT_FALSE(Score().unlockPane->ActiveSelf());
}

TEST_F(Results, NextGoesOnInTheModeOrHomeAfterItsLastLevel) {
    Finish(2, 45);
    MenuCanvas::LastPageName = "Story";
    GameCanvas::Over()->NextButton();
    LevelConfig* config = LevelConfig::Instance();
    EXPECT_EQ(LevelConfig::currentLevelUnit.Get(), config->storyLevelList[2].Get());
    EXPECT_EQ(MenuCanvas::LastPageName, "Story") << "the menu keeps its page";
    RunFrames(1);  // the menu loads

    // After the last level: home, and the won run is kept as the results keep it.
    Finish(3, 45);
    int bestSaves = 0, replaySaves = 0;   // the results' own request at level end is not the button's
    TMADManager::InterstitialShowCD = 5;  // each request through the advert front door counts this down
    LevelHooks::ghostExists = [] { return true; };
    LevelHooks::saveBestHistroy = [&] { ++bestSaves; };
    LevelHooks::saveReplay = [&] { ++replaySaves; };
    auto failures = [] {
        int n = 0;
        for (auto& c : engine::AnalyticsSdk::Recorded())
            n += c.kind == engine::AnalyticsCall::Kind::LevelFail;
        return n;
    };
    const int failuresBefore = failures();
    LevelConfig::currentLevelUnit = nullptr;
    GameCanvas::Over()->NextButton();
    EXPECT_EQ(LevelConfig::currentLevelUnit.Get(), nullptr) << "no level after the last";
    EXPECT_EQ(MenuCanvas::LastPageName, "") << "home: the menu's first page";
    EXPECT_EQ(TMADManager::InterstitialShowCD, 4) << "home asks for one interstitial";
    EXPECT_EQ(bestSaves, 1) << "a new best time stores the best run";
    EXPECT_EQ(replaySaves, 0);
    EXPECT_EQ(failures(), failuresBefore) << "a win is not reported as a failure";
}

}  // namespace
