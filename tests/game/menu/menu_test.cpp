// The shipped menu scene: its pages, locks and level tiles, driven through the buttons a
// player presses.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "game/level/LevelConfig.h"
#include "game/menu/LevelSelectPanels.h"
#include "game/menu/MenuCanvas.h"
#include "game/menu/MenuPanels.h"
#include "game/profile/Controls.h"
#include "game/profile/PlayerDataManager.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/PublicCanvas.h"
#include "game/ui/SoundManager.h"
#include "game/vehicle/CarConfig.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::GameObject;

namespace {

// Loads the shipped menu and presses its buttons by their path below MenuCanvas, then checks which
// page is open, its title, its locks and the notices that come up. Profile values a page should
// reflect on opening are set before Open. Click insists on a visible target and lets two frames
// pass, so a page change or scene load has taken effect before the next check. Popup reads a
// notice and closes it, which clears the way for the next click. The menu pointer belongs to the
// loaded scene and is taken afresh by each Open.
class Menu : public testsupport::AppFixture {
  protected:
    void Open() {
        ASSERT_TRUE(LoadScene("MenuScene"));
        RunFrames(2);
        menu = MenuCanvas::Instance();
        ASSERT_NE(menu, nullptr);
    }
    // A path that leads nowhere fails the test here and gives null, so callers test the result
    // before using it.
    GameObject* Find(const std::string& path) {
        GameObject* go = engine::ui::FindByPath("MenuCanvas/" + path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // ui::Click reports whether the press was taken. Asserting that stops at the button that did
    // not respond rather than at a later check of its effect.
    void Click(const std::string& path) {
        GameObject* go = Find(path);
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->ActiveInHierarchy()) << path << " is hidden";
        ASSERT_TRUE(engine::ui::Click(go)) << path;
        RunFrames(2);
    }
    // A mistyped path does not pass as inactive: Find reports it as a failure even where the
    // caller expects false.
    bool Active(const std::string& path) {
        GameObject* go = Find(path);
        return go && go->ActiveInHierarchy();
    }
    // Empty when no popup is visible. The text is copied before the popup is closed, and the two
    // frames after that let it go away before the next check.
    std::string Popup() {
        PublicCanvas* canvas = PublicCanvas::Instance();
        PopUpPanel* panel = canvas ? canvas->popUpPanel.Get() : nullptr;
        if (!panel || !panel->GetGameObject()->ActiveInHierarchy() || !panel->showText) return {};
        std::string text = panel->showText->text;
        panel->CloseButton();
        RunFrames(2);
        return text;
    }
    std::string Title() { return menu->topPanel->topText->text; }
    MenuCanvas* menu = nullptr;
};

TEST_F(Menu, FreshProfileLocksAndTheirPopups) {
    Open();
    EXPECT_TRUE(Active("ModelPanel"));
    EXPECT_TRUE(Active("ModelPanel/FreeButton/Lock"));
    EXPECT_FALSE(Active("TopPanel/BackButton"));
    EXPECT_TRUE(Active("TopPanel/CarRoomButton"));
    // The first page carries no title; the inner pages do.
    EXPECT_EQ(Title(), "");

    Click("ModelPanel/FreeButton");
    // The notice says that this mode unlocks after level 5 of the challenge mode, and a fresh
    // profile has passed none.
    EXPECT_EQ(Popup(), "完成挑战模式第5关后解锁");
    Click("ModelPanel/CareerButton");
    EXPECT_EQ(Title(), "生涯模式");
    for (auto [button, text] :
         {std::pair{"RacerButton", "你需要拥有2辆车"}, std::pair{"CargoButton", "你需要拥有1辆皮卡"},
          std::pair{"TaxiButton", "你需要拥有1辆出租车"}, std::pair{"PoliceButton", "你需要拥有1辆警车"}}) {
        // The notices ask for two cars, a pickup, a taxi and a police car in turn. Each is read
        // and closed before the next button is pressed.
        Click(std::string("CareerPanel/") + button);
        EXPECT_EQ(Popup(), text);
        EXPECT_TRUE(Active("CareerPanel")) << "a locked career keeps the page";
    }
    Click("TopPanel/BackButton");
    EXPECT_TRUE(Active("ModelPanel"));
}

TEST_F(Menu, StoryTilesLockCupsAndTheVideoOnTheFirstLockedTile) {
    // With 0 levels passed the first tile is open and the second is the first locked one, so it
    // alone of the locked tiles checked here offers the video. The value is set before the menu
    // opens, as the tiles are built from it.
    PlayerDataManager::SetStoryLevelPassed(0);
    engine::PlayerPrefs::SetInt("BestCupLevelStory1", 7);  // a damaged value: clamped, not out of range
    Open();
    Click("ModelPanel/StoryButton");
    EXPECT_EQ(Title(), "挑战模式");
    auto& tiles = menu->storyModelPanel->unitList;
    ASSERT_EQ(tiles.size(), LevelConfig::Instance()->storyLevelList.size());
    EXPECT_FALSE(tiles[0]->isLock);
    EXPECT_EQ(tiles[0]->levelText->text, "#1");
    // The stored 7 is brought down to 3, the cup picture shown here.
    EXPECT_EQ(tiles[0]->cupImage->sprite().path, "Sprites/cup_3");
    EXPECT_TRUE(tiles[1]->isLock);
    // A locked challenge tile hides its number, unlike the career tiles, which keep theirs.
    EXPECT_EQ(tiles[1]->levelText->text, "");
    EXPECT_TRUE(tiles[1]->videoButton->ActiveSelf());
    EXPECT_FALSE(tiles[2]->videoButton->ActiveSelf());
    EXPECT_TRUE(tiles[5]->isLock);

    // Fifteen tiles in three columns: five rows; the page is sized to them.
    const auto* grid = menu->storyModelPanel->grid.Get();
    EXPECT_FLOAT_EQ(menu->storyModelPanel->gridRect->sizeDelta().y,
                    (grid->cellSize().y + grid->spacing().y) * 5);
    // Twelve tiles in rows of three fill exactly four rows, with no empty fifth.
    EXPECT_EQ(LevelPageRows(12), 4);
    // One row takes 240 + 40 = 280. Tile 8 lies in the third row, and the page scrolls by one row,
    // 280; tile 2 lies in the first row and needs no scrolling.
    EXPECT_FLOAT_EQ(LevelPageScroll(240, 40, 8), 280);
    EXPECT_FLOAT_EQ(LevelPageScroll(240, 40, 2), 0);

    // A locked tile without a video does nothing; an open one goes to the garage.
    tiles[3]->TouchButton();
    RunFrames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "MenuScene");
    tiles[0]->TouchButton();
    RunFrames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "ShowRoom");
    EXPECT_EQ(LevelConfig::currentLevelUnit->LevelKey(), "Story1");
    // Leaving through a tile notes the page in a static, which outlives the scene and tells the
    // next menu where to return to.
    EXPECT_EQ(MenuCanvas::LastPageName, "StoryModelPanel");

    // Back in the menu: the challenge page again, and the remembered page is consumed.
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(2);
    // The menu and tile pointers from before belong to the scene that was left, so from here on
    // objects are looked up by path.
    EXPECT_TRUE(Active("StoryModelPanel"));
    EXPECT_FALSE(Active("ModelPanel"));
    // Emptied once used; otherwise a later load of the menu would open on this page again.
    EXPECT_EQ(MenuCanvas::LastPageName, "");
}

TEST_F(Menu, CareersOpenWithCarsAndTheirTilesShowBestTimes) {
    Open();
    // Owning the whole catalogue meets the car conditions of the careers at once, so their buttons
    // open pages instead of notices.
    for (auto& ref : CarConfig::Instance()->carInfoList)
        if (ref) ref->SetIsCarHaveBuy(true);
    // One level passed opens the first two tiles. The third is the first locked one and gets the
    // video button.
    PlayerDataManager::SetTimeLevelPassed(1);
    Click("ModelPanel/CareerButton");
    Click("CareerPanel/RacerButton");
    EXPECT_TRUE(Active("TimeModelPanel"));
    EXPECT_EQ(Title(), "赛车手生涯");
    auto& tiles = menu->timeModelPanel->unitList;
    ASSERT_GE(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->timeText->text, "00:00.000") << "a level never finished";
    EXPECT_FALSE(tiles[1]->isLock);
    EXPECT_TRUE(tiles[2]->isLock);
    EXPECT_EQ(tiles[2]->levelText->text, "#3") << "career tiles keep their number when locked";
    EXPECT_TRUE(tiles[2]->videoButton->ActiveSelf());
    // Back climbs one step, from the racer page to the career page, and not straight to the first
    // page.
    Click("TopPanel/BackButton");
    EXPECT_TRUE(Active("CareerPanel")) << "back from a career page goes to the career page";
    Click("CareerPanel/CargoButton");
    EXPECT_TRUE(Active("TransportationModelPanel"));
    EXPECT_EQ(Title(), "拉货生涯");
    // Opening the page has used up the mark that showed this career as new.
    EXPECT_FALSE(UnlockShowConfig::IsModelNew(
        UnlockShowConfig::UnlockType::TransportationModelNeedTransportationCarCount));
}

TEST_F(Menu, SettingsRowsSwitchShadowsPostProcessingAndSound) {
    Open();
    Click("TopPanel/SetButton");
    EXPECT_EQ(Title(), "设置");
    EXPECT_FALSE(Active("TopPanel/SetButton"));
    // The light and the camera effect are held across the clicks below: the switches act on the
    // objects of the open scene, without a reload.
    auto* sun = engine::GameObject::Find("Sun")->GetComponent<engine::Light>();
    auto* post = engine::GameObject::Find("MenuCamera")->GetComponent<engine::PostProcessLayer>();
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(sun->shadows, engine::LightShadows::Soft) << "fresh install: shadows on";
    EXPECT_FALSE(post->Enabled()) << "fresh install: post-processing off";

    // The rows are named in Chinese in the scene. In the order used here they are shadows, visual
    // effects, music and sound effects.
    Click("SetPanel/阴影/Switch");
    EXPECT_FALSE(PlayerDataManager::ShadowOpen());
    EXPECT_EQ(sun->shadows, engine::LightShadows::None);
    // The two pictures of a switch exclude each other, so both are checked.
    EXPECT_TRUE(Active("SetPanel/阴影/Off"));
    EXPECT_FALSE(Active("SetPanel/阴影/On"));
    Click("SetPanel/阴影/Switch");
    EXPECT_EQ(sun->shadows, engine::LightShadows::Soft) << "the light's own type comes back";

    Click("SetPanel/画面特效/Switch");
    EXPECT_TRUE(post->Enabled());
    Click("SetPanel/音乐/Switch");
    EXPECT_FALSE(SoundManager::MusicOpen());
    Click("SetPanel/音效/Switch");
    EXPECT_FALSE(SoundManager::SoundOpen());
}

TEST_F(Menu, KeysReboundOnTheSettingsPageSurviveARestart) {
    // Press and release fall on separate frames, so the key is seen as held for one frame and is
    // up again before the next tap.
    auto tap = [&](engine::KeyCode key) {
        engine::Input::Script().PressKey(key);
        RunFrames(1);
        engine::Input::Script().ReleaseKey(key);
        RunFrames(1);
    };
    // Slots 0 and 1 are the two keys an action can have. The question mark for a missing label
    // cannot be mistaken for an unbound key, which shows a dash.
    auto label = [&](const std::string& row, int slot) {
        GameObject* go =
            Find("SetPanel/ControlsPane/Frame/" + row + "/Key" + std::to_string(slot) + "/Value");
        return go ? go->GetComponent<engine::ui::Text>()->text() : std::string("?");
    };
    Open();
    Click("TopPanel/SetButton");
    Click("SetPanel/ControlsButton");
    ASSERT_TRUE(Active("SetPanel/ControlsPane"));
    EXPECT_EQ(label("Accelerate", 0), "W");
    EXPECT_EQ(label("SteerLeft", 1), "←");

    // The accelerate key: a press of its button waits, the next key is bound by where it sits.
    Click("SetPanel/ControlsPane/Frame/Accelerate/Key0");
    // The label now asks for a key press and keeps doing so until a key arrives or Esc cancels.
    EXPECT_EQ(label("Accelerate", 0), "请按键");
    tap(engine::KeyCode::I);
    EXPECT_EQ(label("Accelerate", 0), "I");
    // Esc while waiting keeps the key; and is not the screen's back as well.
    Click("SetPanel/ControlsPane/Frame/Brake/Key0");
    tap(engine::KeyCode::Escape);
    EXPECT_EQ(label("Brake", 0), "S");
    EXPECT_TRUE(Active("SetPanel/ControlsPane"));
    // A key taken from another row leaves that row empty.
    Click("SetPanel/ControlsPane/Frame/Repair/Key1");
    tap(engine::KeyCode::D);
    RunFrames(1);
    // D was the first key for steering right. A key serves one action at a time, so the repair row
    // gains it and the steering row shows a dash.
    EXPECT_EQ(label("Repair", 1), "D");
    EXPECT_EQ(label("SteerRight", 0), "—");
    // Esc now is the pane's close.
    tap(engine::KeyCode::Escape);
    // With no row waiting, the same key closes the pane, and no more than that: the settings page
    // beneath stays open.
    EXPECT_FALSE(Active("SetPanel/ControlsPane"));
    EXPECT_TRUE(Active("SetPanel"));
    // The window rows keep their switches (headless there is no window to change).
    Click("SetPanel/全屏/Switch");
    // Each of the two rows is switched once. After the restart full screen reads on and vertical
    // sync reads off.
    Click("SetPanel/垂直同步/Switch");

    Restart();
    Open();
    // Asked before the settings page is opened, so the bindings have to come from storage and not
    // from anything the page does.
    EXPECT_EQ(Controls::Key(Controls::Action::Accelerate, 0), engine::KeyCode::I);
    EXPECT_EQ(Controls::Key(Controls::Action::Repair, 1), engine::KeyCode::D);
    // An emptied slot has to be stored as empty. Falling back to the default would give D to two
    // actions at once.
    EXPECT_EQ(Controls::Key(Controls::Action::SteerRight, 0), engine::KeyCode::None);
    Click("TopPanel/SetButton");
    Click("SetPanel/ControlsButton");
    EXPECT_EQ(label("Accelerate", 0), "I");
    EXPECT_TRUE(Active("SetPanel/全屏/On"));
    EXPECT_TRUE(Active("SetPanel/垂直同步/Off"));
    // Reset undoes both changes: accelerate gets W back and steering right gets D back.
    Click("SetPanel/ControlsPane/Frame/ResetButton");
    RunFrames(1);
    EXPECT_EQ(label("Accelerate", 0), "W");
    EXPECT_EQ(label("SteerRight", 0), "D");
}

TEST_F(Menu, TheFreeModeOpensAtFiveLevelsAndItsFirstEntryClearsTheBadge) {
    // Exactly the number the lock asks for, so the limit itself already opens the mode.
    PlayerDataManager::SetStoryLevelPassed(5);
    Open();
    EXPECT_FALSE(Active("ModelPanel/FreeButton/Lock"));
    EXPECT_TRUE(Active("ModelPanel/FreeButton/New"));
    Click("ModelPanel/FreeButton");
    // This mode has no page of tiles in between: its button chooses the level and goes straight to
    // the garage.
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "ShowRoom");
    EXPECT_EQ(LevelConfig::currentLevelUnit->LevelKey(), "Free1");
    EXPECT_FALSE(UnlockShowConfig::IsModelNew(UnlockShowConfig::UnlockType::FreeModelNeedLevelPassed));
}

TEST_F(Menu, BalancesShowTheProfile) {
    // Two different numbers, so labels mixed up with each other would show.
    PlayerDataManager::SetCoins(1234);
    PlayerDataManager::SetDiamonds(56);
    Open();
    EXPECT_EQ(Find("TopPanel/CoinBox/Coins")->GetComponent<engine::ui::Text>()->text, "1234");
    EXPECT_EQ(Find("TopPanel/DiamondBox/Diamonds")->GetComponent<engine::ui::Text>()->text, "56");
}

/// The first Chinese (CJK or full-width) character of a UTF-8 text, or "".
std::string FirstChinese(const std::string& text) {
    // Steps from character to character, not from byte to byte, so a byte in the middle of a
    // sequence is not taken for a start. This relies on the text being valid UTF-8.
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
        // otherwise four.
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The ranges looked for are encoded in three bytes, so other lengths can be passed over.
        // The second condition keeps a sequence cut short at the end from being read past it.
        if (n == 3 && i + 2 < text.size()) {
            // Joins 4, 6 and 6 payload bits. The bytes E4 B8 AD give 0x4000 + 0xE00 + 0x2D =
            // 0x4E2D.
            unsigned cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                          (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            // The first range starts at Chinese punctuation and the second holds full-width forms,
            // so a leftover full-width comma is caught too. The arrow U+2190 and the dash U+2014
            // lie below both and are allowed.
            if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return text.substr(i, 3);
        }
        i += n;
    }
    return {};
}

TEST_F(Menu, ALanguageSwitchChangesEveryTextPictureAndNoticeOnTheOpenScreensAtOnce) {
    // Fixes the starting language, because the language button used below switches from whatever
    // is current.
    engine::Localization::SetLanguage(engine::Localization::kChinese);
    Open();
    // Held through both switches. The scene is not loaded again, so these same objects have to
    // change in place.
    GameObject* advice = Find("ModelPanel/HealthAdvice");
    ASSERT_TRUE(advice && advice->ActiveSelf());
    auto* logo = Find("ModelPanel/Logo")->GetComponent<engine::ui::Image>();
    EXPECT_EQ(logo->sprite().path, "Sprites/logo_cn");

    // Looks at labels that are active and not empty. Pages still closed are left out, which is why
    // it is called again after each page is opened.
    auto expectNoChinese = [&](const std::string& stage) {
        int shown = 0;
        for (auto* t : GameObject::FindObjectsOfType<engine::ui::Text>()) {
            if (!t->GetGameObject()->ActiveInHierarchy() || t->text().empty()) continue;
            ++shown;
            EXPECT_EQ(FirstChinese(t->text), "")
                << stage << ": " << t->GetGameObject()->Name() << " shows \"" << t->text << "\"";
        }
        // A screen with hardly any visible label would satisfy the loop above without proving
        // anything.
        EXPECT_GT(shown, 3) << stage;
    };
    Click("TopPanel/SetButton");
    Click("SetPanel/语言/LanguageButton");
    expectNoChinese("settings");
    Click("TopPanel/BackButton");
    expectNoChinese("first page");
    EXPECT_FALSE(advice->ActiveSelf()) << "the health notice is for Chinese players";
    EXPECT_EQ(logo->sprite().path, "Sprites/logo_en");
    // Goes to the challenge page, back to the first page and on to the careers, checking at each
    // stop. Pages opened after the switch have to come up translated as well.
    for (const char* page : {"ModelPanel/StoryButton", "TopPanel/BackButton", "ModelPanel/CareerButton"}) {
        Click(page);
        expectNoChinese(page);
    }

    // And back, again without a restart.
    Click("TopPanel/BackButton");
    Click("TopPanel/SetButton");
    // The same button turns the language back, and the notice and the Chinese logo return with it.
    Click("SetPanel/语言/LanguageButton");
    Click("TopPanel/BackButton");
    EXPECT_TRUE(advice->ActiveSelf());
    EXPECT_EQ(logo->sprite().path, "Sprites/logo_cn");
}

}  // namespace
