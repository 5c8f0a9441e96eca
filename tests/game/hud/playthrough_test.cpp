// The whole loop with the shipped scenes, played with the mouse and the keyboard only: the menu
// pages, the garage, the first level driven with the arrow keys, the results, and on to the next level.
// Then without a mouse at all: a first start to a won level on the keys, and on with a gamepad.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/NativeAlert.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiHelpers.h"
#include "engine/ui/UiService.h"
#include "game/common/BuildSettings.h"
#include "game/level/CheckPointManager.h"
#include "game/level/GameCanvas.h"
#include "game/level/GameStartPanel.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelManager.h"
#include "game/level/OverPanel.h"
#include "game/menu/CarShowPanel.h"
#include "game/profile/PlayerDataManager.h"
#include "game/ui/PopupManager.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::Input;
using engine::KeyCode;
using engine::Vector3;

namespace {

constexpr const char* kStart = "CarRoom/Canvas/Page/StartButton";

class Playthrough : public testsupport::AppFixture {
  protected:
    std::string ActiveScene() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->Name() : std::string();
    }

    /// A press and release of the left mouse button at the element's centre, routed as a real
    /// click is (whatever is on top there gets it).
    void MouseClick(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->ActiveInHierarchy()) << go->Name() << " is hidden";
        Input::Script().MoveMouse(engine::ui::ScreenPointOf(go)).PressMouse(0);
        RunFrames(2);
        Input::Script().ReleaseMouse(0);
        RunFrames(2);
    }

    engine::GameObject* Focused() {
        engine::ui::Selectable* s = App().Get<engine::ui::UiService>().Focus().Focused();
        return s ? s->GetGameObject() : nullptr;
    }
    void Tap(KeyCode key) {
        Input::Script().PressKey(key);
        RunFrames(1);
        Input::Script().ReleaseKey(key);
        RunFrames(1);
    }
    void TapPad(engine::PadButton button) {
        Input::Script().PressPad(button);
        RunFrames(1);
        Input::Script().ReleasePad(button);
        RunFrames(1);
    }
    /// Where the focus is and what it can reach, with their screen points, for a failure message.
    std::string FocusReport() {
        std::string out =
            "it stayed on " + (Focused() ? Focused()->Name() : std::string("nothing")) + "; reachable:";
        for (auto* c : App().Get<engine::ui::UiService>().Focus().Candidates()) {
            engine::Vector2 p = engine::ui::ScreenPointOf(c->GetGameObject());
            out += " " + c->GetGameObject()->Name() + "@" + std::to_string(int(p.x)) + "," +
                   std::to_string(int(p.y));
        }
        return out;
    }
    /// As a player on the keyboard: Tab until the frame is on the control, then Return.
    void PressWithKeys(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        for (int i = 0; i < 40 && Focused() != go; ++i) Tap(KeyCode::Tab);
        ASSERT_EQ(Focused(), go) << go->Name() << " never took the focus (" << FocusReport() << ")";
        Tap(KeyCode::Return);
    }
    /// The same with a pad: the d-pad towards the control (down, then right or left), then A.
    void PressWithPad(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        // An advert in the way (the level-end interstitial) is closed with B.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* advert = engine::ui::FindByPath("AdOverlay");
            if (!advert || !advert->ActiveInHierarchy()) break;
            TapPad(engine::PadButton::B);
            RunFrames(2);
        }
        TapPad(engine::PadButton::DPadDown);  // shows the focus (or moves it)
        for (int i = 0; i < 20 && Focused() != go; ++i) {
            engine::Vector2 at = Focused() ? engine::ui::ScreenPointOf(Focused()) : engine::Vector2{};
            engine::Vector2 want = engine::ui::ScreenPointOf(go);
            engine::Vector2 d = want - at;
            // As a player would: the way the control lies most.
            if (std::fabs(d.y) > 30 && std::fabs(d.y) >= std::fabs(d.x))
                TapPad(d.y > 0 ? engine::PadButton::DPadUp : engine::PadButton::DPadDown);
            else
                TapPad(d.x > 0 ? engine::PadButton::DPadRight : engine::PadButton::DPadLeft);
        }
        ASSERT_EQ(Focused(), go) << go->Name() << " never took the focus (" << FocusReport() << ")";
        TapPad(engine::PadButton::A);
    }

    bool WaitForScene(const std::string& name) {
        return RunUntil([&] { return ActiveScene() == name; }, 10);
    }

    /// Drives with the up arrow and steers with left and right towards the next gate, as a player
    /// on a keyboard would; true once the run is over.
    bool DriveCourseWithTheArrowKeys(double seconds) {
        bool left = false, right = false, up = false;
        auto set = [](KeyCode key, bool& held, bool want) {
            if (held == want) return;
            held = want;
            if (want)
                Input::Script().PressKey(key);
            else
                Input::Script().ReleaseKey(key);
        };
        bool over = RunUntil(
            [&] {
                LevelManager* lm = LevelManager::Instance();
                if (!lm || lm->isOver) return lm != nullptr;
                CarController* car = CarController::Instance();
                auto* course = engine::GameObject::FindObjectOfType<CheckPointManager>();
                CheckPoint* gate = course ? course->ActiveGate() : nullptr;
                if (!car || !gate) return false;
                engine::Transform* t = car->GetTransform();
                Vector3 to = gate->GetTransform()->Position() - t->Position();
                Vector3 ahead = t->Forward();
                float side = ahead.z * to.x - ahead.x * to.z;  // > 0: the gate is to the right
                float angle = std::atan2(side, ahead.x * to.x + ahead.z * to.z);
                set(KeyCode::RightArrow, right, angle > 0.1f);
                set(KeyCode::LeftArrow, left, angle < -0.1f);
                // Off the pedal in a sharp turn, but creeping on, so a missed gate is turned back to.
                set(KeyCode::UpArrow, up, std::fabs(angle) < 0.8f || car->RigidSpeed() < 3.0f);
                return false;
            },
            seconds);
        set(KeyCode::RightArrow, right, false);
        set(KeyCode::LeftArrow, left, false);
        set(KeyCode::UpArrow, up, false);
        return over;
    }
};

TEST_F(Playthrough, MenuGarageLevelResultsAndOnToTheNextLevel) {
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(2);
    MouseClick(engine::ui::FindByPath("MenuCanvas/ModelPanel/StoryButton"));
    engine::GameObject* first = engine::ui::FindByPath("MenuCanvas/StoryModelPanel/Viewport/Grid/Story1");
    MouseClick(first);
    ASSERT_TRUE(WaitForScene("ShowRoom")) << "a level choice goes through the garage";
    MouseClick(engine::ui::FindByPath(kStart));
    ASSERT_TRUE(WaitForScene("cece"));
    RunFrames(2);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    EXPECT_EQ(LevelManager::Instance()->currentUnit->LevelKey(), "Story1");

    // The title card, then the start button.
    engine::GameObject* start = engine::ui::FindByPath("GameCanvas/StartPanel/StartPane/StartButton");
    ASSERT_TRUE(RunUntil(
        [&] {
            return start && start->ActiveInHierarchy() && GameCanvas::Instance()->gameStartPanel->canStart;
        },
        10));
    MouseClick(start);
    ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 15)) << "fly-over and count-down";

    ASSERT_TRUE(DriveCourseWithTheArrowKeys(90)) << "the course was not finished";
    LevelManager* lm = LevelManager::Instance();
    EXPECT_TRUE(lm->isWin) << lm->failText;

    OverPanel* over = GameCanvas::Over();
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(RunUntil([&] { return over->buttonPane && over->buttonPane->ActiveInHierarchy(); }, 15));
    EXPECT_GT(PlayerDataManager::Coins(), 0) << "the cups won pay (a run of " << lm->gameTime << " s)";
    EXPECT_EQ(PlayerDataManager::StoryLevelPassed(), 1);

    MouseClick(over->nextButton.Get());
    ASSERT_TRUE(WaitForScene("MenuScene"));
    RunFrames(2);
    ASSERT_NE(LevelConfig::currentLevelUnit.Get(), nullptr);
    EXPECT_EQ(LevelConfig::currentLevelUnit->LevelKey(), "Story2");
    // The menu reopens on the challenge page, where the next level is now open.
    MouseClick(engine::ui::FindByPath("MenuCanvas/StoryModelPanel/Viewport/Grid/Story2"));
    ASSERT_TRUE(WaitForScene("ShowRoom"));
    MouseClick(engine::ui::FindByPath(kStart));
    ASSERT_TRUE(WaitForScene("cece"));
    RunFrames(2);
    EXPECT_EQ(LevelManager::Instance()->currentUnit->LevelKey(), "Story2");
}

TEST_F(Playthrough, AFirstStartToAWonLevelOnTheKeysAloneAndOnToTheNextWithAPad) {
    // The start a player gets: consent, the boot screen, the identity check, the menu.
    ASSERT_TRUE(LoadScene(BuildSettings::Get("StartScene")));
    engine::GameObject* agree = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            agree = engine::ui::FindByPath("SDKManager/TamselSDK/TMSDKCanvas/PrivacyPopUp/Pane/OKButton");
            return agree && agree->ActiveInHierarchy();
        },
        10));
    PressWithKeys(agree);
    ASSERT_TRUE(RunUntil(
        [&] {
            // Whatever the boot asks on the way, answered from the keys.
            // Native prompts, the newest on top: the privacy terms accepted, the rating put off.
            if (auto open = engine::NativeAlert::Current().Open(); !open.empty()) {
                int tag = open.back().tag;
                std::string button = tag == PopupManager::kRateTag ? "Cancel" : "OK";
                PressWithKeys(
                    engine::ui::FindByPath("NativeAlert" + std::to_string(tag) + "/Panel/" + button));
            }
            engine::GameObject* name = engine::ui::FindByPath("Tour_ForceAuthPanel/AuthGroup/Auth_InputName");
            if (name && name->ActiveInHierarchy()) {
                Tap(KeyCode::Tab);
                if (Focused() != name) return false;  // it lands on the first field
                Input::Script().TypeText("张三");
                Tap(KeyCode::Tab);
                Input::Script().TypeText("11010519491231002X");  // a valid number, an adult
                Tap(KeyCode::Tab);
                Tap(KeyCode::Return);  // the submit button
                RunFrames(2);
            }
            return ActiveScene() == "MenuScene" && !(name && name->ActiveInHierarchy()) &&
                   engine::NativeAlert::Current().Open().empty();
        },
        60))
        << "stuck in " << ActiveScene() << " with " << engine::NativeAlert::Current().Open().size()
        << " alerts open, focus on " << (Focused() ? Focused()->Name() : "nothing");
    RunFrames(30);
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerBir", ""), "1949-12-31") << "the identity passed";

    PressWithKeys(engine::ui::FindByPath("MenuCanvas/ModelPanel/StoryButton"));
    RunFrames(2);
    PressWithKeys(engine::ui::FindByPath("MenuCanvas/StoryModelPanel/Viewport/Grid/Story1"));
    ASSERT_TRUE(WaitForScene("ShowRoom"));
    RunFrames(2);
    PressWithKeys(engine::ui::FindByPath(kStart));
    ASSERT_TRUE(WaitForScene("cece"));
    RunFrames(2);
    engine::GameObject* start = engine::ui::FindByPath("GameCanvas/StartPanel/StartPane/StartButton");
    ASSERT_TRUE(RunUntil(
        [&] {
            return start && start->ActiveInHierarchy() && GameCanvas::Instance()->gameStartPanel->canStart;
        },
        10));
    PressWithKeys(start);
    Tap(KeyCode::Return);
    ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 15)) << "fly-over and count-down";
    ASSERT_TRUE(DriveCourseWithTheArrowKeys(90)) << "the course was not finished";
    LevelManager* lm = LevelManager::Instance();
    EXPECT_TRUE(lm->isWin) << lm->failText;
    OverPanel* over = GameCanvas::Over();
    ASSERT_TRUE(RunUntil([&] { return over->buttonPane && over->buttonPane->ActiveInHierarchy(); }, 15));
    EXPECT_EQ(PlayerDataManager::StoryLevelPassed(), 1);

    // On with a pad plugged in now: the results' next button, the next level's tile, the garage's
    // start, and the right trigger drives.
    Input::Script().ConnectPad();
    PressWithPad(over->nextButton.Get());
    ASSERT_TRUE(WaitForScene("MenuScene"));
    RunFrames(2);
    PressWithPad(engine::ui::FindByPath("MenuCanvas/StoryModelPanel/Viewport/Grid/Story2"));
    ASSERT_TRUE(WaitForScene("ShowRoom"));
    RunFrames(2);
    PressWithPad(engine::ui::FindByPath(kStart));
    ASSERT_TRUE(WaitForScene("cece"));
    RunFrames(2);
    start = engine::ui::FindByPath("GameCanvas/StartPanel/StartPane/StartButton");
    ASSERT_TRUE(RunUntil(
        [&] {
            return start && start->ActiveInHierarchy() && GameCanvas::Instance()->gameStartPanel->canStart;
        },
        10));
    PressWithPad(start);
    ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 15));
    EXPECT_EQ(LevelManager::Instance()->currentUnit->LevelKey(), "Story2");
    Vector3 from = CarController::Instance()->GetTransform()->Position();
    Input::Script().MovePadAxis(engine::PadAxis::TriggerRight, 1);
    RunSeconds(3);
    EXPECT_GT(Vector3::Distance(CarController::Instance()->GetTransform()->Position(), from), 5.0f)
        << "the right trigger drives";
}

TEST_F(Playthrough, TheGarageShowsTheCarToBeDrivenTheCargoCarForACargoLevel) {
    auto shown = [&] {
        auto* garage = engine::GameObject::FindObjectOfType<CarShowPanel>();
        return garage && garage->currentShowCar ? garage->currentShowCar->Name() : std::string("none");
    };
    PlayerDataManager::SetStoryLevelPassed(10);  // the pickup and the cargo career are open
    PlayerDataManager::SetTransportationLevelPassed(0);
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(2);
    MouseClick(engine::ui::FindByPath("MenuCanvas/ModelPanel/StoryButton"));
    // Ten passed: the page opens scrolled to the player's row, where level 11 waits.
    MouseClick(engine::ui::FindByPath("MenuCanvas/StoryModelPanel/Viewport/Grid/Story11"));
    ASSERT_TRUE(WaitForScene("ShowRoom"));
    RunFrames(1);
    EXPECT_EQ(shown(), "Hatchback") << "the starter car";

    MouseClick(engine::ui::FindByPath("CarRoom/Canvas/Page/BackButton"));
    ASSERT_TRUE(WaitForScene("MenuScene"));
    RunFrames(2);
    MouseClick(engine::ui::FindByPath("MenuCanvas/TopPanel/BackButton"));
    MouseClick(engine::ui::FindByPath("MenuCanvas/ModelPanel/CareerButton"));
    MouseClick(engine::ui::FindByPath("MenuCanvas/CareerPanel/CargoButton"));
    MouseClick(engine::ui::FindByPath("MenuCanvas/TransportationModelPanel/Viewport/Grid/Transportation1"));
    ASSERT_TRUE(WaitForScene("ShowRoom"));
    RunFrames(1);
    EXPECT_EQ(shown(), "Pickup");
    EXPECT_EQ(PlayerDataManager::SelectCarID(), 0) << "only starting changes the selected car";
    MouseClick(engine::ui::FindByPath(kStart));
    ASSERT_TRUE(WaitForScene("cece"));
    RunFrames(1);
    ASSERT_NE(CarController::Instance(), nullptr);
    EXPECT_EQ(CarController::Instance()->GetGameObject()->Name(), "Pickup") << "the shown car is driven";
}

TEST_F(Playthrough, TheLastLevelsOfALongListAreScrolledToAndChosenWithTheMouse) {
    PlayerDataManager::SetStoryLevelPassed(15);
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(2);
    MouseClick(engine::ui::FindByPath("MenuCanvas/ModelPanel/StoryButton"));
    engine::GameObject* viewport = engine::ui::FindByPath("MenuCanvas/StoryModelPanel/Viewport");
    // Fifteen passed: the page opens scrolled to the player's row; back to the top first.
    auto* content = engine::ui::FindByPath("MenuCanvas/StoryModelPanel/Viewport/Grid")
                        ->GetComponent<engine::ui::RectTransform>();
    content->anchoredPosition = {content->anchoredPosition().x, 0};
    RunFrames(1);
    engine::GameObject* last = engine::ui::FindByPath("MenuCanvas/StoryModelPanel/Viewport/Grid/Story15");
    ASSERT_NE(viewport, nullptr);
    ASSERT_NE(last, nullptr);
    auto inside = [&] {
        engine::Vector2 p = engine::ui::ScreenPointOf(last);
        auto* rt = viewport->GetComponent<engine::ui::RectTransform>();
        engine::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        return p.y > corners[0].y && p.y < corners[1].y;
    };
    EXPECT_FALSE(inside()) << "fifteen levels do not fit on one screen";
    Input::Script().MoveMouse(engine::ui::ScreenPointOf(viewport));
    for (int i = 0; i < 40 && !inside(); ++i) {
        Input::Script().Scroll(-1);
        RunFrames(1);
    }
    ASSERT_TRUE(inside()) << "the wheel scrolls the list down to its last level";
    MouseClick(last);
    ASSERT_NE(LevelConfig::currentLevelUnit.Get(), nullptr);
    EXPECT_EQ(LevelConfig::currentLevelUnit->LevelKey(), "Story15");
}

}  // namespace
