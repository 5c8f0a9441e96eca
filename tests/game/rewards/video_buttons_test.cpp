// The rewarded-video buttons against the advert facade with the simulated networks: who gets
// paid, how often, and what each reward does, on the shipped screens where the buttons sit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "game/ads/ADBUManagerPavo.h"
#include "game/ads/AdManager.h"
#include "game/ads/TMADManager.h"
#include "game/level/GameCanvas.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelManager.h"
#include "game/level/OverPanel.h"
#include "game/level/OverScorePane.h"
#include "game/menu/CarShowPanel.h"
#include "game/menu/LevelSelectPanels.h"
#include "game/menu/MenuCanvas.h"
#include "game/profile/PlayerDataManager.h"
#include "game/rewards/RewardVideoButtons.h"
#include "game/services/TamselInterface.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/PublicCanvas.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Consent.h"

using namespace Crashline;
using engine::GameObject;

namespace {

// A record with each switch at 1, which StartAdverts hands to the facade so that adverts may run.
constexpr const char* kApproved =
    R"({"market_reviwed_status":1,"ctrl_pop_switch":1,"ctrl_bu_pop_switch":1,"ctrl_bu_banner_switch":1,
        "encouraged_ad_strategy_buad_switch":1,"encouraged_ad_strategy_pavoad_switch":1})";

// Sets up consent, simulated adverts and the steps shared by the button tests. StartAdverts must
// run before any test that expects a video. A failed assertion inside a helper leaves only that
// helper, and the test body carries on with the failure recorded.
class VideoButtons : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        testsupport::GiveConsent();  // the player agreed: videos load and rewards are counted
    }
    /// The advert layer on an object kept across scene loads, as the service template keeps it.
    void StartAdverts() {
        auto& ads = engine::AdSimulation::Current();
        // The short load delay and the half-second video keep the waits below within their limits.
        ads.SetLoadDelayMs(20);
        ads.videoSeconds = 0.5f;
        GameObject* host = GameObject::Create("Ads");
        GameObject::DontDestroyOnLoad(host);
        host->AddComponent<TMADManager>();
        host->AddComponent<ADBUManagerPavo>();
        AdManager* facade = host->AddComponent<AdManager>();
        // One frame lets the three components start before the record reaches the facade.
        RunFrames(1);
        TamselInterface record;
        engine::RecordFromJson(nlohmann::json::parse(kApproved), record);
        facade->HandleonInterfaceFinish(record);
        RunSeconds(1.5f);  // the package starts and makes its first loads
        ASSERT_TRUE(RunUntil([] { return TMADManager::IsRewardReady(); }, 5)) << "a video loads";
    }
    /// Plays the video the button started, to its end or closed early.
    void Watch(bool toEnd = true) {
        auto& ads = engine::AdSimulation::Current();
        // Waiting for the overlay to open comes first; without it the wait for a closed overlay
        // would succeed at once, before any video had played.
        ASSERT_TRUE(RunUntil([&] { return ads.OverlayOpen(); }, 3)) << "the video opens";
        if (!toEnd) ads.CloseOverlay();
        ASSERT_TRUE(RunUntil([&] { return !ads.OverlayOpen(); }, 5));
        RunSeconds(3.0f);  // the network's callbacks
    }
    // Returns the message and also closes the panel, so a second call finds only a message shown
    // since. A hidden or missing panel gives an empty string.
    std::string Popup() {
        PublicCanvas* canvas = PublicCanvas::Instance();
        PopUpPanel* panel = canvas ? canvas->popUpPanel.Get() : nullptr;
        if (!panel || !panel->GetGameObject()->ActiveInHierarchy()) return {};
        std::string text = panel->showText->text;
        panel->CloseButton();
        RunFrames(2);
        return text;
    }
    template <class B>
    B* Make(const char* name) {
        GameObject* go = GameObject::Create(name);
        return go->AddComponent<B>();
    }
};

// Both buttons hear the same close event, and the static videoWait flag of each class decides
// whether it pays. Only the class whose flag was raised by its own VideoButton call may react.
TEST_F(VideoButtons, OnlyTheClassThatAskedIsPaidAndOnlyOnce) {
    StartAdverts();
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(2);
    // Starting from zero makes the 200 coins below the exact reward.
    PlayerDataManager::SetCoins(0);
    auto* top = engine::GameObject::FindObjectOfType<TopCoinVideoButton>();
    ASSERT_NE(top, nullptr) << "the menu's top bar carries the coin video";
    auto* free = Make<FreeVideoButton>("Free");
    RunFrames(1);
    top->VideoButton();
    EXPECT_TRUE(TopCoinVideoButton::videoWait);
    EXPECT_FALSE(FreeVideoButton::videoWait);
    Watch();
    EXPECT_EQ(PlayerDataManager::Coins(), 200);
    EXPECT_FALSE(top->GetGameObject()->ActiveSelf()) << "the offer goes once taken";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("WatchVideoFreeKey", 0), 0) << "the other class ignores the event";
    EXPECT_FALSE(TopCoinVideoButton::videoWait);

    // A second completion with nothing pending pays nothing.
    AdManager::Instance()->onInterstitialClosed.Invoke();
    EXPECT_EQ(PlayerDataManager::Coins(), 200);
    (void)free;
}

// Covers two ways to lose the reward: closing the video before its end, and leaving the screen
// while it plays to the end.
TEST_F(VideoButtons, ClosedEarlyOrLeftWhileWatchingPaysNothingAndAnEarlyCloseSaysWhy) {
    StartAdverts();
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(2);
    PlayerDataManager::SetCoins(0);
    auto* top = engine::GameObject::FindObjectOfType<TopCoinVideoButton>();
    ASSERT_NE(top, nullptr);
    top->VideoButton();
    Watch(/*toEnd=*/false);
    EXPECT_EQ(PlayerDataManager::Coins(), 0) << "an early close";
    EXPECT_EQ(Popup(), "看完整个视频才能获得奖励") << "the player is told why";

    // The first video has been used up, so the next one must be loaded before the button can start
    // it.
    ASSERT_TRUE(RunUntil([] { return TMADManager::IsRewardReady(); }, 5));
    top->VideoButton();
    // Hiding the button withdraws its claim while the video is still running. Watch then plays it
    // to the end, and the close event finds nothing pending.
    top->GetGameObject()->SetActive(false);  // the player left the screen
    EXPECT_FALSE(TopCoinVideoButton::videoWait);
    Watch();
    EXPECT_EQ(PlayerDataManager::Coins(), 0);
}

// StartAdverts is left out, so no video can be ready. The flag must stay down after the refusal,
// or a later close event would pay for a video that never played.
TEST_F(VideoButtons, NoVideoReadyShowsTheLoadingMessage) {
    NewScene();
    auto* top = Make<TopCoinVideoButton>("TopCoin");
    RunFrames(1);
    top->VideoButton();
    RunFrames(1);
    EXPECT_EQ(Popup(), "视频正在加载中，请稍后再试");
    EXPECT_FALSE(TopCoinVideoButton::videoWait);
}

TEST_F(VideoButtons, TheResultsDoubleTheCoinsOfTheRunOnceTheVideoIsWatched) {
    StartAdverts();
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(1);
    // The level is looked up while the menu scene is loaded; the static currentLevelUnit carries
    // the choice into the next scene.
    LevelConfig::currentLevelUnit = LevelConfig::Instance()->FindByKey("Story1");
    ASSERT_TRUE(LoadScene("cece"));
    RunFrames(2);
    // Clearing the coins before the win means that the balance read later is the pay of this run
    // alone.
    PlayerDataManager::SetCoins(0);
    LevelManager::Instance()->GameWin();
    OverPanel* over = GameCanvas::Over();
    OverScorePane* score = over->overScorePane.Get();
    GameObject* button = score->doubleButton.Get();
    ASSERT_TRUE(RunUntil([&] { return button->ActiveInHierarchy(); }, 15)) << "the offer after the count-up";
    const int paid = PlayerDataManager::Coins();
    // With a pay of zero the doubling check below would hold even if the video gave nothing.
    ASSERT_GT(paid, 0);
    ASSERT_TRUE(RunUntil([] { return TMADManager::IsRewardReady(); }, 5));
    ASSERT_TRUE(engine::ui::Click(button));
    Watch();
    RunSeconds(3);  // the doubled count-up
    // The video adds the run's pay once more: a run that paid 100 ends at 200, in the balance and
    // on the label alike.
    EXPECT_EQ(PlayerDataManager::Coins(), 2 * paid);
    EXPECT_EQ(score->coinText->text, std::to_string(2 * paid));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("WatchVideoDoubleCoin", 0), 1);
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(VideoButtons, TheUnlockOfferRaisesOnlyItsModesProgressThenTheMenu) {
    // The numbers are the gains expected in each mode. Story starts at 2 levels passed, so Story3
    // must leave 3, while Free1 must leave all three counters unchanged.
    struct Case {
        const char* level;
        int story, time, cargo;
    } cases[] = {{"Story3", 1, 0, 0}, {"Time2", 0, 1, 0}, {"Transportation2", 0, 0, 1}, {"Free1", 0, 0, 0}};
    StartAdverts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The counters are set again for each case because the reward of the previous one has
        // raised them.
        PlayerDataManager::SetStoryLevelPassed(2);
        PlayerDataManager::SetTimeLevelPassed(0);
        PlayerDataManager::SetTransportationLevelPassed(0);
        ASSERT_TRUE(LoadScene("MenuScene"));
        RunFrames(1);
        LevelConfig::currentLevelUnit = LevelConfig::Instance()->FindByKey(c.level);
        ASSERT_TRUE(LoadScene("cece"));
        RunFrames(2);
        // A second failure in a row on this level brings the offer up with the results.
        LevelUnit* unit = LevelManager::Instance()->currentUnit.Get();
        // The tracker must name this very mode and level for the failure to count as a repeat.
        // With the count at 1, GameFail makes it the second in a row.
        PlayerDataManager::levelModel = static_cast<int>(unit->levelModel);
        PlayerDataManager::defeatId = unit->levelID;
        PlayerDataManager::defeatCount = 1;
        LevelManager::Instance()->GameFail("test");
        // The search includes inactive objects, since the offer may still be hidden; the wait
        // below is for it to appear.
        auto* offer = engine::GameObject::FindObjectOfType<DefeatVideoButton>(true);
        ASSERT_NE(offer, nullptr) << "the results carry the unlock offer";
        ASSERT_TRUE(RunUntil([&] { return offer->GetGameObject()->ActiveInHierarchy(); }, 15));
        ASSERT_TRUE(RunUntil([] { return TMADManager::IsRewardReady(); }, 5));
        offer->VideoButton();
        Watch();
        RunFrames(2);
        EXPECT_EQ(PlayerDataManager::StoryLevelPassed(), 2 + c.story);
        EXPECT_EQ(PlayerDataManager::TimeLevelPassed(), c.time);
        EXPECT_EQ(PlayerDataManager::TransportationLevelPassed(), c.cargo);
        // Taking the reward also leaves the level, so each case ends back in the menu.
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "MenuScene");
    }
}

TEST_F(VideoButtons, RepairShowsOnlyOnTheFreeLevelAndPutsAFreshCarWhereTheOldStood) {
    StartAdverts();
    // Story1 checks that the button is hidden and goes no further; Free1 goes on to use it.
    for (const char* key : {"Story1", "Free1"}) {
        ASSERT_TRUE(LoadScene("MenuScene"));
        RunFrames(1);
        LevelConfig::currentLevelUnit = LevelConfig::Instance()->FindByKey(key);
        ASSERT_TRUE(LoadScene("cece"));
        RunFrames(2);
        GameObject* repair = engine::ui::FindByPath("GameCanvas/GamePanel/RepairButton");
        ASSERT_NE(repair, nullptr);
        GameObject* start = engine::ui::FindByPath("GameCanvas/StartPanel/StartPane/StartButton");
        // A visible button is not enough: canStart must also be set before the click can begin the
        // run.
        ASSERT_TRUE(RunUntil(
            [&] {
                return start && start->ActiveInHierarchy() &&
                       GameCanvas::Instance()->gameStartPanel->canStart;
            },
            10));
        ASSERT_TRUE(engine::ui::Click(start));
        ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 20)) << "fly-over and count-down";
        RunFrames(2);
        if (std::string(key) == "Story1") {
            EXPECT_FALSE(repair->ActiveSelf()) << "hidden outside the free level";
            continue;
        }
        EXPECT_TRUE(repair->ActiveSelf());
        // The reference turns empty when its car is destroyed, which lets the check after the
        // video tell a replaced car from one that was merely repaired.
        engine::Ref<CarController> before(CarController::Instance());
        ASSERT_TRUE(before);
        // The position is copied now because the old car can no longer be asked once the video has
        // paid out.
        const engine::Vector3 at = before->GetTransform()->Position();
        ASSERT_TRUE(RunUntil([] { return TMADManager::IsRewardReady(); }, 5));
        repair->GetComponent<RepairCarVideoButton>()->VideoButton();
        Watch();
        CarController* after = CarController::Instance();
        ASSERT_NE(after, nullptr);
        EXPECT_FALSE(before) << "the old car is gone and a new one registered";
        EXPECT_EQ(engine::PlayerPrefs::GetInt("WatchVideoRepairCar", 0), 1);
        engine::Vector3 moved = after->GetTransform()->Position() - at;
        // Height is dropped so that only the distance along the ground is compared.
        moved.y = 0;
        EXPECT_LT(moved.Magnitude(), 1.5f) << "the fresh car stands where the old one stood";
    }
}

TEST_F(VideoButtons, TheSkipOnTheFirstLockedTileOpensThatLevel) {
    StartAdverts();
    // With no level passed, the tile at index 0 is open and index 1 is the first locked one. The
    // reward raises progress to 1, which opens index 1 and moves the offer to index 2.
    PlayerDataManager::SetStoryLevelPassed(0);
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(2);
    MenuCanvas* menu = MenuCanvas::Instance();
    // The other panels are hidden before the story page is activated, and the frames after that
    // let it fill its tiles.
    menu->HideAll();
    menu->storyModelPanel->GetGameObject()->SetActive(true);
    RunFrames(2);
    auto& tiles = menu->storyModelPanel->unitList;
    ASSERT_TRUE(tiles[1]->isLock);
    tiles[1]->TouchButton();  // a locked tile with its video button starts the video
    Watch();
    EXPECT_EQ(PlayerDataManager::StoryLevelPassed(), 1);
    EXPECT_FALSE(tiles[1]->isLock) << "the page was refreshed";
    EXPECT_TRUE(tiles[2]->videoButton->ActiveSelf()) << "the offer moves to the next locked tile";
}

// Checks the two conditions on a garage video: the car before the shown one must be owned, and a
// close event counts only while this button has a video pending.
TEST_F(VideoButtons, TheGarageCountsOnlyAPendingVideoAndAsksForThePreviousCarFirst) {
    StartAdverts();
    ASSERT_TRUE(LoadScene("ShowRoom"));
    RunFrames(2);
    CarShowPanel* panel = CarRoomCanvas::Instance()->carShowPanel.Get();
    auto* button = panel->videoButton->GetComponent<CarRoomVideoButton>();
    ASSERT_NE(button, nullptr);
    // Car 2 needs car 1 first, so the button answers with a message naming that car instead of
    // starting a video.
    panel->currentShowID = 2;  // the sports car: the sedan before it is not owned
    panel->Reflash();
    RunFrames(1);
    button->VideoButton();
    RunFrames(1);
    EXPECT_EQ(Popup(), "请先解锁都市轿车");

    // Car 1 passes the previous-car check, so the same button can now start a video.
    panel->currentShowID = 1;
    panel->Reflash();
    RunFrames(1);
    // An interstitial close or the debug key with no video pending counts nothing.
    AdManager::Instance()->onInterstitialClosed.Invoke();
    EXPECT_EQ(panel->currentCarInfo->CarVideoTimes(), 0);
    button->VideoButton();
    Watch();
    EXPECT_EQ(panel->currentCarInfo->CarVideoTimes(), 1);
    EXPECT_EQ(panel->videoTimesText->text, "1/3");
}

}  // namespace
