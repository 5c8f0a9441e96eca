// The shipped garage scene: paging, buying, play-day and video cars, Start and Select, the
// engine show.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "game/analytics/TMAnalyst.h"
#include "game/level/AutoPlayer.h"
#include "game/level/DiamondCreater.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelManager.h"
#include "game/menu/CarShowPanel.h"
#include "game/menu/UnlockShowConfig.h"
#include "game/profile/DateManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/PublicCanvas.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::GameObject;

namespace {

// Opens the shipped garage scene and drives its panel through the methods behind the buttons, then
// checks what the page shows, what the profile holds and which scene follows. Values the garage
// reads while opening, such as the selected car, the play day or the chosen level, have to be set
// before Open. ShowCar then picks a car by its key, and Popup reads and closes the notice a
// refused purchase leaves. The panel pointer belongs to the loaded scene, so a test that loads the
// garage again has to fetch it again.
class Garage : public testsupport::AppFixture {
  protected:
    void Open() {
        ASSERT_TRUE(LoadScene("ShowRoom"));
        RunFrames(2);
        ASSERT_NE(CarRoomCanvas::Instance(), nullptr);
        panel = CarRoomCanvas::Instance()->carShowPanel.Get();
        ASSERT_NE(panel, nullptr);
    }
    // The position in the catalogue is what currentShowID and the stored selection hold. Empty
    // entries are skipped, and an unknown key gives -1, so callers that index the list with the
    // result must pass a key that exists.
    int IndexOf(const std::string& key) {
        auto& list = CarConfig::Instance()->carInfoList;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->carKey == key) return static_cast<int>(i);
        return -1;
    }
    // Sets the selection directly instead of paging to it. Reflash has to follow, because changing
    // the number alone does not redraw the page.
    void ShowCar(const std::string& key) {
        panel->currentShowID = IndexOf(key);
        panel->Reflash();
        RunFrames(1);
    }
    // An unset reference counts as not shown, and so does an object that is itself on but sits
    // under an inactive parent.
    bool Shown(const engine::Ref<GameObject>& go) { return go && go->ActiveInHierarchy(); }
    // Reading a notice also closes it, so a second call does not return the same text again.
    // Without a visible popup the result is empty, which makes a comparison with an expected
    // message fail instead of crashing.
    std::string Popup() {
        PublicCanvas* canvas = PublicCanvas::Instance();
        PopUpPanel* p = canvas ? canvas->popUpPanel.Get() : nullptr;
        if (!p || !p->GetGameObject()->ActiveInHierarchy() || !p->showText) return {};
        std::string text = p->showText->text;
        p->CloseButton();
        RunFrames(2);
        return text;
    }
    CarShowPanel* panel = nullptr;
};

TEST_F(Garage, PagingStopsAtBothEndsAndAnOutOfRangeSelectionShowsTheLastCar) {
    // 99 lies past the end of the catalogue and is stored before the scene opens, so the panel has
    // to pull it back to the last index by itself.
    PlayerDataManager::SetSelectCarID(99);
    Open();
    const int last = static_cast<int>(CarConfig::Instance()->carInfoList.size()) - 1;
    EXPECT_EQ(panel->currentShowID, last);
    EXPECT_FALSE(Shown(panel->rightButton));
    // The lock text of the last entry means "coming soon".
    EXPECT_EQ(panel->lockText->text, "敬请期待");
    // More presses than there are cars to the left: the surplus ones have to leave the index at 0
    // rather than take it below.
    for (int i = 0; i < 20; ++i) panel->LeftButton();
    RunFrames(1);
    EXPECT_EQ(panel->currentShowID, 0);
    EXPECT_FALSE(Shown(panel->leftButton));
    EXPECT_TRUE(Shown(panel->rightButton));
    ASSERT_NE(CarController::Instance(), nullptr) << "the display car is registered";
    EXPECT_EQ(panel->currentShowCar.Get(), CarController::Instance()->GetGameObject());
}

TEST_F(Garage, FromTheMenuTheOwnedCarShowsSelectAndTheStarterCarIsOwned) {
    // The chosen level is static and is not tied to a scene. Without one the garage offers Select,
    // which leads back to the menu; with one it offers Start.
    LevelConfig::currentLevelUnit = nullptr;
    Open();
    EXPECT_EQ(panel->currentShowID, 0);
    EXPECT_TRUE(Shown(panel->selectButton));
    EXPECT_FALSE(Shown(panel->startButton));
    std::string previous;
    EXPECT_TRUE(panel->CheckUnlock(previous)) << "the first car has nothing before it";
    panel->SelectButton();
    RunFrames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "MenuScene");
}

TEST_F(Garage, BuyingInCatalogueOrderWithCoinsAndDiamonds) {
    Open();
    // The sedan comes before this car and is not owned yet. The buy and video buttons show all the
    // same; the order is checked when buy is pressed.
    ShowCar("sports");
    EXPECT_TRUE(Shown(panel->buyButton));
    EXPECT_TRUE(Shown(panel->videoButton));
    EXPECT_EQ(panel->videoTimesText->text, "0/5");
    // Far more than enough coins, so the refusal can only come from the buying order, and the
    // unchanged balance shows that nothing was charged.
    PlayerDataManager::SetCoins(100000);
    panel->BuyButton();
    EXPECT_EQ(Popup(), "请先解锁都市轿车") << "cars are bought in order";
    EXPECT_EQ(PlayerDataManager::Coins(), 100000);

    ShowCar("sedan");
    // The price is 3000. One coin less is refused; exactly 3000 is accepted further down and
    // leaves 0.
    PlayerDataManager::SetCoins(2999);
    panel->BuyButton();
    EXPECT_EQ(Popup(), "抱歉，你的金币不足");
    // The purchase flag is stored under a fixed prefix plus the car's key. The default of 0 makes
    // a missing entry read the same as a car not bought.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsCarHaveBuysedan", 0), 0) << "nothing stored";
    PlayerDataManager::SetCoins(3000);
    panel->BuyButton();
    RunFrames(1);
    EXPECT_EQ(PlayerDataManager::Coins(), 0);
    EXPECT_TRUE(panel->currentCarInfo->IsCarUnlock());
    EXPECT_TRUE(Shown(panel->selectButton));
    EXPECT_FALSE(Shown(panel->buyBtnGroup));

    // The diamond car's buy button is reachable, with the diamond mark.
    for (const char* key : {"sports", "muscle", "suv"})
        CarConfig::Instance()->carInfoList[IndexOf(key)]->SetIsCarHaveBuy(true);
    // The sedan was bought above and the loop marks the three cars between, so the order no longer
    // stands in the way and the balance alone decides.
    ShowCar("rally");
    EXPECT_TRUE(Shown(panel->buyButton));
    EXPECT_FALSE(Shown(panel->videoButton));
    EXPECT_EQ(panel->buyMark->sprite().path, "Sprites/icon_diamond");
    // Taken from the catalogue, so the two tries, one diamond short and then exact, stay on either
    // side of the limit when the price changes.
    const int price = panel->currentCarInfo->buyValue;
    PlayerDataManager::SetDiamonds(price - 1);
    panel->BuyButton();
    EXPECT_EQ(Popup(), "抱歉，你的钻石不足");
    PlayerDataManager::SetDiamonds(price);
    panel->BuyButton();
    EXPECT_EQ(PlayerDataManager::Diamonds(), 0);
    EXPECT_TRUE(panel->currentCarInfo->IsCarUnlock());
}

TEST_F(Garage, TheDiamondsInTheGameCoverEveryDiamondPrice) {
    ASSERT_TRUE(LoadScene("cece"));
    LevelConfig* config = GameObject::FindObjectOfType<LevelConfig>(true);
    ASSERT_NE(config, nullptr);
    // Diamonds come only from the levels' diamond spots, each taken once for good.
    std::vector<LevelUnit*> levels;
    for (auto* list : {&config->storyLevelList, &config->timeLevelList, &config->transportationLevelList})
        for (auto& ref : *list) levels.push_back(ref.Get());
    levels.push_back(config->freeLevel.Get());
    int inGame = 0;
    for (LevelUnit* unit : levels) {
        ASSERT_NE(unit, nullptr);
        // Counts mesh renderers below each diamond spot, inactive ones included. The sum equals
        // the number of diamonds as long as each has exactly one mesh; a model made of two would
        // count double.
        for (DiamondCreater* c : unit->GetComponentsInChildren<DiamondCreater>(true))
            inGame += static_cast<int>(c->GetComponentsInChildren<engine::MeshRenderer>(true).size());
    }
    int prices = 0;
    for (auto& info : CarConfig::Instance()->carInfoList)
        if (info && info->buyType == CarInfo::BuyType::Diamond) prices += info->buyValue;
    // Without this, a catalogue with no diamond car would give a sum of 0 and the comparison below
    // would hold for any number of diamonds.
    EXPECT_GT(prices, 0) << "a car is sold for diamonds";
    EXPECT_GE(inGame, prices) << "the diamond cars cannot all be bought";
}

TEST_F(Garage, TheDiamondCarIsBoughtWithTheDiamondsOfTheFreeLevel) {
    // The automatic driver takes every diamond it can reach on the ground; the ones on ramp
    // tops and rooftops a player reaches by a jump or a climb.
    Options() = {};
    Options().level = "Free1";
    Options().autoplay = true;
    ASSERT_TRUE(LoadScene("cece"));
    auto* driver = GameObject::FindObjectOfType<AutoPlayer>();
    ASSERT_NE(driver, nullptr);
    driver->freeDiamondGoal = 1000;
    // Kept below the 1000 that the wait beneath allows, so a run that ends on the driver's own
    // limit is still seen to finish.
    driver->freeTimeLimit = 900;
    ASSERT_TRUE(RunUntil([] { return AutoPlayer::LastResult().done; }, 1000));
    const int driven = PlayerDataManager::Diamonds();
    DiamondCreater* creater = DiamondCreater::Current();
    ASSERT_NE(creater, nullptr);
    CarController* car = CarController::Instance();
    ASSERT_NE(car, nullptr);
    EXPECT_GE(driven, 15) << "the driver left most of the ground diamonds";
    // The run is over (the driver has asked the app to quit): the car meets the rest directly.
    for (auto& d : creater->diamondList)
        if (d && d->GetGameObject()->ActiveSelf()) {
            // Calls the trigger handler with the car's collider, as a contact would. The diamond
            // switches itself off, which keeps it from being taken twice.
            d->OnTriggerEnter(car->GetComponentInChildren<engine::Collider>());
            EXPECT_FALSE(d->GetGameObject()->ActiveSelf());
        }
    const int total = PlayerDataManager::Diamonds();
    // The balance matches the length of the list when it began at 0 and each diamond paid one,
    // whether the driver or the loop above took it.
    EXPECT_EQ(total, static_cast<int>(creater->diamondList.size()));
    // Cleared before the restart so that the level and the automatic driver do not carry over into
    // the garage visit.
    Options() = {};

    Restart();  // what was taken is stored
    EXPECT_EQ(PlayerDataManager::Diamonds(), total);
    Open();
    for (const char* key : {"sedan", "sports", "muscle", "suv"})
        CarConfig::Instance()->carInfoList[IndexOf(key)]->SetIsCarHaveBuy(true);
    ShowCar("rally");
    ASSERT_EQ(panel->currentCarInfo->buyType, CarInfo::BuyType::Diamond);
    const int price = panel->currentCarInfo->buyValue;
    EXPECT_LE(price, total);
    panel->BuyButton();
    RunFrames(1);
    EXPECT_TRUE(panel->currentCarInfo->IsCarUnlock()) << driven << " diamonds driven, " << total << " in all";
    EXPECT_EQ(PlayerDataManager::Diamonds(), total - price);
}

TEST_F(Garage, TheBalancesThePricesArePaidFromAreOnScreenAndFollowAPurchase) {
    // The sedan costs 3000, so the coin label has to go from 3500 to 500 after the purchase,
    // without the scene being loaded again.
    PlayerDataManager::SetCoins(3500);
    PlayerDataManager::SetDiamonds(7);
    Open();
    // A missing or hidden label is reported with its path, and an empty text is returned when
    // there is none, so the remaining checks still run.
    auto shown = [](const char* path) {
        GameObject* go = engine::ui::FindByPath(path);
        EXPECT_TRUE(go && go->ActiveInHierarchy()) << path;
        auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : std::string();
    };
    EXPECT_EQ(shown("Canvas/Page/CoinBox/Value"), "3500");
    EXPECT_EQ(shown("Canvas/Page/DiamondBox/Value"), "7");
    ShowCar("sedan");
    panel->BuyButton();
    RunFrames(2);
    EXPECT_EQ(shown("Canvas/Page/CoinBox/Value"), "500");
}

TEST_F(Garage, ThePlayDayCarIsShownFirstWhenDueAndTakenWithGet) {
    // One day short: the lock text says that the car unlocks by logging in on day 3, and there is
    // no Get button yet.
    DateManager::SetTotalPlayDay(2);
    Open();
    ShowCar("buggy");
    EXPECT_EQ(panel->lockText->text, "第3天登录解锁");
    EXPECT_FALSE(Shown(panel->getButton));

    DateManager::SetTotalPlayDay(3);
    // The garage decides which car to show first while it opens, so the new day count needs a
    // fresh load.
    ASSERT_TRUE(LoadScene("ShowRoom"));
    RunFrames(2);
    // The earlier pointer belongs to the scene that was just replaced.
    panel = CarRoomCanvas::Instance()->carShowPanel.Get();
    EXPECT_EQ(panel->currentShowID, IndexOf("buggy")) << "a newly available gift is shown first";
    EXPECT_TRUE(Shown(panel->getButton));
    panel->GetButton();
    EXPECT_TRUE(panel->currentCarInfo->IsCarUnlock());
    EXPECT_TRUE(Shown(panel->selectButton));
}

TEST_F(Garage, TheLastNeededVideoGrantsTheCarOnce) {
    Open();
    ShowCar("sedan");
    // The sedan needs three videos. Two leave it locked with the bar at 2/3, about 0.667; the
    // third one grants it.
    for (int i = 0; i < 2; ++i) panel->AddVideoTimes();
    EXPECT_EQ(panel->videoTimesText->text, "2/3");
    EXPECT_NEAR(panel->videoTimesBar->bar->fillAmount, 2.0f / 3.0f, 1e-4f) << "the bar fills with the count";
    EXPECT_FALSE(panel->currentCarInfo->IsCarUnlock());
    panel->AddVideoTimes();
    EXPECT_TRUE(panel->currentCarInfo->IsCarUnlock());
    // The starter car and the sedan make two, the number the racer career asks for.
    EXPECT_TRUE(UnlockShowConfig::IsUnlockHasOpen(UnlockShowConfig::UnlockType::TimeModelNeedCarCount))
        << "a second car opens the racer career and congratulates";
}

TEST_F(Garage, ACargoLevelShowsTheCargoCarWithoutPagingAndStartTakesIt) {
    LevelConfig* config = nullptr;
    // The level list has to be loaded before a level can be looked up by its key. The unit found
    // is kept in a static and picked up when the garage opens.
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(1);
    config = LevelConfig::Instance();
    ASSERT_NE(config, nullptr);
    LevelConfig::currentLevelUnit = config->FindByKey("Transportation1");
    PlayerDataManager::SetStoryLevelPassed(10);
    Open();
    EXPECT_EQ(panel->currentShowID, IndexOf("pickup"));
    EXPECT_FALSE(Shown(panel->leftButton));
    EXPECT_FALSE(Shown(panel->rightButton));
    EXPECT_TRUE(Shown(panel->startButton));
    panel->StartButton();
    RunFrames(2);
    // Start stores the car on show as the selected one and then leads to the level scene.
    EXPECT_EQ(PlayerDataManager::SelectCarID(), IndexOf("pickup"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "cece");
}

TEST_F(Garage, TheEngineShowFadesThePageAndLightsUpInStages) {
    Open();
    GameObject* lights = engine::GameObject::Find("EngineLights");
    ASSERT_NE(lights, nullptr);
    // Starts a timed show. The checks below look at it 0.7 s, 1.7 s and 4.3 s after the press, on
    // either side of the lights at 1.5 s and the idle loop at 4.06 s.
    panel->EngineButton();
    RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(panel->uiCanvasGroup->alpha, 0.0f);
    // The raycaster goes off with the fade, otherwise the invisible page would still take clicks.
    EXPECT_FALSE(panel->uiGraphicRaycaster->Enabled());
    EXPECT_FALSE(Shown(panel->engineLight));
    EXPECT_FALSE(lights->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf());
    RunSeconds(1.0f);
    EXPECT_TRUE(lights->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf()) << "after 1.5 s";
    EXPECT_FALSE(panel->engineLoopSound->GetGameObject()->ActiveSelf());
    RunSeconds(2.6f);
    EXPECT_TRUE(panel->engineLoopSound->GetGameObject()->ActiveSelf()) << "the idle loop after 4.06 s";
    // The second press ends the show. Lights and loop are off two frames later, while the page
    // gets 0.7 s to fade back in.
    panel->EngineButton();
    RunFrames(2);
    EXPECT_FALSE(lights->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(panel->engineLoopSound->GetGameObject()->ActiveSelf());
    RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(panel->uiCanvasGroup->alpha, 1.0f);
}

}  // namespace
