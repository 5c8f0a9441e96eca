// The unlock rules over a profile: what opens with cars and story progress, the stored flags,
// and the congratulation tips, each once.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/level/LevelHooks.h"
#include "game/menu/UnlockShowConfig.h"
#include "game/profile/PlayerDataManager.h"
#include "game/ui/PublicCanvas.h"
#include "game/ui/TipPanel.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarInfo.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using UT = UnlockShowConfig::UnlockType;

namespace {

// Every test starts with the menu scene loaded and its car catalogue at hand. A fatal assertion in
// SetUp keeps the test body from running, so the tests use cars without checking it for null.
class Unlocks : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(LoadScene("MenuScene"));
        RunFrames(2);
        cars = CarConfig::Instance();
        ASSERT_NE(cars, nullptr) << "the menu scene carries the car catalogue";
    }
    /// Owns the first n cars of the catalogue that are not free.
    void OwnCars(int total) {
        for (auto& ref : cars->carInfoList) {
            // The total is a count to reach, not a number to add, and cars already owned count
            // towards it. With one car owned, OwnCars(2) buys one more and OwnCars(1) buys none.
            if (cars->CurrentOwnCarCount() >= total) break;
            // Cargo cars are skipped here so that the cargo career can only be opened through
            // OwnCargoCar.
            if (ref && !ref->IsCarUnlock() && !ref->useTransportation) ref->SetIsCarHaveBuy(true);
        }
    }
    void OwnCargoCar() {
        for (auto& ref : cars->carInfoList)
            if (ref && ref->useTransportation) ref->SetIsCarHaveBuy(true);
    }
    // Reads the label whether or not the panel is showing, so old text stays readable until
    // something replaces or clears it. A missing canvas, panel or label also reads as empty.
    std::string TipText() {
        PublicCanvas* canvas = PublicCanvas::Instance();
        TipPanel* tip = canvas ? canvas->tipPanel.Get() : nullptr;
        return tip && tip->showText ? tip->showText->text() : std::string();
    }
    CarConfig* cars = nullptr;
};

TEST_F(Unlocks, OpenStateFollowsCarsAndStoryProgress) {
    // The rows sit on both sides of each threshold: 4 and 5 levels for free mode, 9 and 10 for the
    // pickup, one and two cars for time mode.
    struct Case {
        int ownCars;
        int storyPassed;
        bool cargoCar;
        bool time, free, cargoPickup, cargoCareer;
    } cases[] = {
        {1, 0, false, false, false, false, false},
        {1, 4, false, false, false, false, false},
        {1, 5, false, false, true, false, false},
        {2, 5, false, true, true, false, false},
        {1, 9, false, false, true, false, false},
        {1, 10, true, true, true, true, true},  // the pickup is a second car
    };
    for (const Case& c : cases) {
        // Progress and purchases are wiped before each row is set up; otherwise the two cars of
        // the fourth row would still open time mode in the fifth.
        engine::PlayerPrefs::DeleteAll();
        OwnCars(c.ownCars);
        PlayerDataManager::SetStoryLevelPassed(c.storyPassed);
        if (c.cargoCar) OwnCargoCar();
        SCOPED_TRACE(::testing::Message() << c.ownCars << " cars, " << c.storyPassed << " levels");
        EXPECT_EQ(UnlockShowConfig::GetIsUnlock(UT::TimeModelNeedCarCount), c.time);
        EXPECT_EQ(UnlockShowConfig::GetIsUnlock(UT::FreeModelNeedLevelPassed), c.free);
        EXPECT_EQ(UnlockShowConfig::GetIsUnlock(UT::TransportationCarNeedLevelPassed), c.cargoPickup);
        EXPECT_EQ(UnlockShowConfig::GetIsUnlock(UT::TransportationModelNeedTransportationCarCount),
                  c.cargoCareer);
    }
    EXPECT_EQ(UnlockShowConfig::UnlockNeedValue(UT::TimeModelNeedCarCount), 2);
    EXPECT_EQ(UnlockShowConfig::UnlockNeedValue(UT::FreeModelNeedLevelPassed), 5);
    EXPECT_EQ(UnlockShowConfig::UnlockNeedValue(UT::TransportationCarNeedLevelPassed), 10);
    EXPECT_EQ(UnlockShowConfig::UnlockNeedValue(UT::TransportationModelNeedTransportationCarCount), 1);
    // The value 7 matches none of the four kinds above: its need reads 5, yet it stays closed
    // although the last row left story progress at 10.
    EXPECT_EQ(UnlockShowConfig::UnlockNeedValue(static_cast<UT>(7)), 5);
    EXPECT_FALSE(UnlockShowConfig::GetIsUnlock(static_cast<UT>(7)));
}

TEST_F(Unlocks, FlagsUseTheirKeysAndTheNewBadgeLastsUntilEnteredAcrossARestart) {
    PlayerDataManager::SetStoryLevelPassed(5);
    EXPECT_TRUE(UnlockShowConfig::IsModelNew(UT::FreeModelNeedLevelPassed));
    EXPECT_TRUE(LevelHooks::AnyModelNew()) << "the results' badge reads the rules through the hook";
    // Entering the mode is what ends its badge. The open flag is set on a different kind, so the
    // keys read below must differ in both prefix and kind.
    UnlockShowConfig::SetUnlockHasPlay(UT::FreeModelNeedLevelPassed, true);
    UnlockShowConfig::SetUnlockHasOpen(UT::TimeModelNeedCarCount, true);
    Restart();
    // The keys are spelled out because stored profiles depend on them; renaming an enum entry or
    // prefix would lose flags already saved.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsUnlockHasPlayFreeModelNeedLevelPassed", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsUnlockHasOpenTimeModelNeedCarCount", 0), 1);
    EXPECT_FALSE(UnlockShowConfig::IsModelNew(UT::FreeModelNeedLevelPassed));
}

TEST_F(Unlocks, TheTenthStoryLevelShowsBothTipsInOrderOnceAndANewCarItsOwn) {
    // Ten levels meet both story thresholds, 5 and 10, so a single check has two congratulations
    // to give.
    PlayerDataManager::SetStoryLevelPassed(10);
    LevelHooks::CheckStoryLevelPassPop();
    // The first tip's text is replaced before it can be read, so its open flag is the evidence
    // that it was handled.
    EXPECT_TRUE(UnlockShowConfig::IsUnlockHasOpen(UT::FreeModelNeedLevelPassed));
    EXPECT_TRUE(UnlockShowConfig::IsUnlockHasOpen(UT::TransportationCarNeedLevelPassed));
    RunSeconds(0.5f);
    EXPECT_EQ(TipText(), "恭喜解锁猛禽皮卡,并解锁【生涯模式-拉货司机】")
        << "the second tip replaces the first";
    RunSeconds(4);
    // TipText would still return the old message, so the label is cleared to make a repeated tip
    // visible.
    PublicCanvas::Instance()->tipPanel->showText->text = std::string();
    UnlockShowConfig::CheckStoryLevelPassPop();
    RunSeconds(0.5f);
    EXPECT_EQ(TipText(), "") << "each congratulation once per profile";

    OwnCars(2);
    UnlockShowConfig::CheckBuyCarPop();
    RunSeconds(0.5f);
    EXPECT_EQ(TipText(), "恭喜解锁【生涯模式-赛车手】");
}

TEST_F(Unlocks, WithoutACatalogueTheCarUnlocksReadClosed) {
    // The purchases go through the menu scene's catalogue, so they must be made before NewScene
    // replaces that scene.
    OwnCars(3);
    OwnCargoCar();
    NewScene();
    RunFrames(1);
    EXPECT_FALSE(UnlockShowConfig::GetIsUnlock(UT::TimeModelNeedCarCount));
    EXPECT_FALSE(UnlockShowConfig::GetIsUnlock(UT::TransportationModelNeedTransportationCarCount));
}

}  // namespace
