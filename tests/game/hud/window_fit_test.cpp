// On a small desktop (1366 x 768) the window opens at the size fitted to it, and with the
// shipped scenes laid out for that window every button a player can press lies inside it:
// the menu, the garage, the title card, the driving HUD, the pause panel and the results.
// On every screen that carries the banner, no button lies under the banner strip or its close
// button, in the fitted window and at 1920 x 1080.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderService.h"
#include "engine/render/WindowPlacement.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiHelpers.h"
#include "engine/ui/UiService.h"
#include "game/ads/FakeBanner.h"
#include "game/ads/TMADBannerShow.h"
#include "game/level/GameCanvas.h"
#include "game/level/GamePanel.h"
#include "game/level/GameStartPanel.h"
#include "game/level/LevelManager.h"
#include "game/level/OverPanel.h"
#include "game/menu/CarShowPanel.h"
#include "game/menu/LevelSelectPanels.h"
#include "game/menu/MenuCanvas.h"
#include "game/menu/MenuPanels.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::GameObject;

namespace {

// Fixes the window to what a 1366 x 768 desktop would get, then measures controls against it.
// SetUp stores the rectangle in window and gives the renderer the same size; the two must agree,
// because the check compares laid-out rectangles with window rather than asking the renderer.
class WindowFit : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The desktop is passed in as a literal, so the result does not depend on the monitor of
        // the machine running the test.
        window = engine::DefaultWindowRect({0, 0, 1366, 768});
        engine::RenderSettings s;
        s.width = window.width;
        s.height = window.height;
        App().Get<engine::RenderService>().Configure(s);
    }

    /// Every active button and touch control of the scene: its screen rectangle, or the
    /// viewport of the scroll list it sits in (reached by scrolling), lies in the window.
    /// Returns how many were checked.
    int ExpectControlsInside(const std::string& stage) {
        // Rectangles are read straight after this, so a panel opened or moved since the last
        // layout has to be laid out first.
        App().Get<engine::ui::UiService>().LayoutNow();
        // An object with both a Selectable and an EventTrigger enters twice and is counted twice,
        // so the callers' minimums count entries, not distinct objects.
        std::vector<GameObject*> controls;
        for (auto* s : GameObject::FindObjectsOfType<engine::ui::Selectable>())
            controls.push_back(s->GetGameObject());
        for (auto* t : GameObject::FindObjectsOfType<engine::ui::EventTrigger>())
            controls.push_back(t->GetGameObject());
        int checked = 0;
        for (GameObject* go : controls) {
            // Hidden controls are skipped without being counted. If a stage failed to open, the
            // count drops and the caller's minimum fails instead of the check passing on nothing.
            if (!go->ActiveInHierarchy()) continue;
            auto* rt = go->GetComponent<engine::ui::RectTransform>();
            if (!rt) continue;
            GameObject* shown = go;
            // The walk starts at the parent and stops at the nearest ScrollRect that has a
            // viewport. That viewport then stands in for the control, so a row far down a list
            // passes as long as its list is on screen.
            for (engine::Transform* p = go->GetTransform()->Parent(); p; p = p->Parent())
                if (auto* scroll = p->GetGameObject()->GetComponent<engine::ui::ScrollRect>();
                    scroll && scroll->viewport) {
                    shown = scroll->viewport->GetGameObject();
                    rt = scroll->viewport.Get();
                    break;
                }
            engine::Rect r = rt->WorldRect();
            // Half a unit absorbs rounding in the layout: with a window 1280 wide, a right edge at
            // 1280.4 passes and one at 1280.6 fails. Bounds start at 0, so the window's position
            // on the desktop plays no part.
            constexpr float slack = 0.5f;
            EXPECT_TRUE(r.xMin() >= -slack && r.yMin() >= -slack && r.xMax() <= window.width + slack &&
                        r.yMax() <= window.height + slack)
                << stage << ": " << go->Name() << (shown != go ? " (in " + shown->Name() + ")" : "")
                << " at [" << r.xMin() << ", " << r.yMin() << " .. " << r.xMax() << ", " << r.yMax()
                << "] is outside the " << window.width << "x" << window.height << " window";
            // A control outside the window is counted too, since EXPECT_TRUE records the failure
            // and carries on; one run therefore reports all the misplaced controls of a stage.
            ++checked;
        }
        return checked;
    }

    engine::WindowRect window;
};

TEST_F(WindowFit, OnA1366x768ScreenTheWindowFitsAndEveryButtonOfEveryScreenIsInsideIt) {
    EXPECT_TRUE(engine::WindowRect({0, 0, 1366, 768}).Contains(window));
    // Cross-multiplied to stay in whole numbers: 1280 x 720 gives 11520 on both sides, whereas an
    // integer division would let near misses through.
    EXPECT_EQ(window.width * 9, window.height * 16) << "16:9";
    EXPECT_GE(window.width, 1200) << "as large as fits with a margin";

    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(3);
    EXPECT_GT(ExpectControlsInside("menu"), 3);

    ASSERT_TRUE(LoadScene("ShowRoom"));
    RunFrames(3);
    EXPECT_GT(ExpectControlsInside("garage"), 0);

    // The level is picked through the options, so it has to be set before the scene that plays it
    // is loaded.
    Options().level = "Story1";
    ASSERT_TRUE(LoadScene("cece"));
    GameObject* start = engine::ui::FindByPath("GameCanvas/StartPanel/StartPane/StartButton");
    // Waits for the button to be visible and for the panel's canStart. The test of start comes
    // first, so a wrong path ends as a failed wait and not as a null access.
    ASSERT_TRUE(RunUntil(
        [&] {
            return start && start->ActiveInHierarchy() && GameCanvas::Instance()->gameStartPanel->canStart;
        },
        10));
    EXPECT_GT(ExpectControlsInside("title card"), 0);
    ASSERT_TRUE(engine::ui::Click(start));
    ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 15));
    RunSeconds(1);
    EXPECT_GE(ExpectControlsInside("driving"), 5) << "steering, pedals and pause";

    GamePanel* game = GameCanvas::Instance()->gamePanel.Get();
    ASSERT_NE(game, nullptr);
    game->PauseButton();
    RunFrames(30);
    EXPECT_GT(ExpectControlsInside("paused"), 0);
    ASSERT_TRUE(game->pausePanel);
    // The pause panel is closed again before the win is forced, so its buttons are not measured
    // among those of the results.
    game->pausePanel->Close();
    RunFrames(2);

    // Ends the level directly, without driving the course; the results panel then needs time to
    // bring up its buttons, hence the wait on buttonPane.
    LevelManager::Instance()->GameWin();
    OverPanel* over = GameCanvas::Over();
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(RunUntil([&] { return over->buttonPane && over->buttonPane->ActiveInHierarchy(); }, 15));
    RunSeconds(2);
    EXPECT_GE(ExpectControlsInside("results"), 2);
}

// ---- the banner strip -------------------------------------------------------------------------

struct ScreenSize {
    // Used as the suffix of the test name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    int width, height;
};

// Runs the same tour of screens once per ScreenSize, with the renderer set to that size before the
// test loads a scene. The options are cleared before and after, so the level one run chooses does
// not leak into the next.
class BannerFit : public testsupport::AppFixture, public testing::WithParamInterface<ScreenSize> {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        Options() = {};
        engine::RenderSettings s;
        s.width = GetParam().width;
        s.height = GetParam().height;
        App().Get<engine::RenderService>().Configure(s);
    }
    void TearDown() override {
        Options() = {};
        AppFixture::TearDown();
    }

    /// The banner as the advert layer shows it, over the current scene.
    void ShowBanner() {
        // Called for each stage, so a banner that is already up is kept and not stacked with a
        // second one.
        if (GameObject::Find("AdBanner")) return;
        GameObject* proto = engine::Resources::LoadTemplate("Protos/SDK/AdBanner");
        // A fatal assertion leaves only this function; the caller continues and then fails on the
        // number of covered rectangles.
        ASSERT_NE(proto, nullptr);
        GameObject* banner = engine::Instantiate(proto);
        ASSERT_NE(banner, nullptr);
        // The lookup above, the "AdBanner/Strip" paths and the focus check all go by this name.
        banner->SetName("AdBanner");
    }

    /// With a banner marker up, no active control of the screens overlaps the strip or its close
    /// button. Returns how many controls were checked.
    int ExpectNothingUnderTheBanner(const std::string& stage) {
        // The banner goes up before the layout pass, so the strip and the controls are measured
        // from the same layout.
        ShowBanner();
        App().Get<engine::ui::UiService>().LayoutNow();
        std::vector<engine::Transform*> marked;
        for (auto& m : TMADBannerShow::showList)
            if (m && m->IsActiveAndEnabled()) marked.push_back(m->GetTransform());
        EXPECT_FALSE(marked.empty()) << stage << ": no banner marker is up";
        std::vector<engine::Rect> covered;
        // The close button is measured separately because a child rectangle may reach beyond its
        // parent's.
        for (const char* part : {"AdBanner/Strip", "AdBanner/Strip/Close"})
            if (GameObject* g = engine::ui::FindByPath(part))
                covered.push_back(g->GetComponent<engine::ui::RectTransform>()->WorldRect());
        // Without this, a missing strip would leave nothing to overlap and the stage would pass
        // unchecked.
        EXPECT_EQ(covered.size(), 2u);
        int checked = 0;
        std::vector<GameObject*> controls;
        for (auto* c : GameObject::FindObjectsOfType<engine::ui::Selectable>())
            controls.push_back(c->GetGameObject());
        for (auto* c : GameObject::FindObjectsOfType<engine::ui::EventTrigger>())
            controls.push_back(c->GetGameObject());
        for (GameObject* go : controls) {
            // The marked screens' own controls; the review-mode stand-in banner is the banner.
            if (!go->ActiveInHierarchy() || go->GetComponent<FakeBanner>()) continue;
            if (std::none_of(marked.begin(), marked.end(),
                             [&](engine::Transform* m) { return go->GetTransform()->IsChildOf(m); }))
                continue;
            auto* rt = go->GetComponent<engine::ui::RectTransform>();
            if (!rt) continue;
            engine::Rect r = rt->WorldRect();
            // In a scroll list only the part inside its viewport can be pressed.
            for (engine::Transform* p = go->GetTransform()->Parent(); p; p = p->Parent())
                if (auto* scroll = p->GetGameObject()->GetComponent<engine::ui::ScrollRect>();
                    scroll && scroll->viewport) {
                    engine::Rect v = scroll->viewport->WorldRect();
                    float x0 = std::max(r.xMin(), v.xMin()), y0 = std::max(r.yMin(), v.yMin());
                    float x1 = std::min(r.xMax(), v.xMax()), y1 = std::min(r.yMax(), v.yMax());
                    // Keeps the visible part only. A row from y 100 to 180 in a viewport from 0 to
                    // 150 becomes 100 to 150, height 50; a row from 200 to 280 gives 150 - 200 =
                    // -50, clamped to 0 and dropped below.
                    r = engine::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
                    break;
                }
            // Controls scrolled out of view are not counted here, unlike in WindowFit, where the
            // viewport is counted in their place.
            if (r.width <= 0 || r.height <= 0) continue;
            ++checked;
            for (const engine::Rect& c : covered)
                EXPECT_FALSE(r.Overlaps(c))
                    << stage << ": " << go->Name() << " at [" << r.xMin() << ", " << r.yMin() << " .. "
                    << r.xMax() << ", " << r.yMax() << "] lies under the banner [" << c.xMin() << ", "
                    << c.yMin() << " .. " << c.xMax() << ", " << c.yMax() << "]";
        }
        // A keyboard or pad player moves between the screen's own buttons: the banner is for the
        // mouse and the finger, so the focus never lands on it (it would take Return as an advert click).
        for (engine::ui::Selectable* s : App().Get<engine::ui::UiService>().Focus().Candidates()) {
            // Climbs to the topmost object, so a banner button is recognised however deeply it is
            // nested.
            engine::Transform* root = s->GetTransform();
            while (root->Parent()) root = root->Parent();
            EXPECT_FALSE(root->GetGameObject()->Name() == "AdBanner" || s->GetComponent<FakeBanner>())
                << stage << ": the focus can reach the banner's " << s->GetGameObject()->Name();
        }
        return checked;
    }
};

TEST_P(BannerFit, NoButtonOfAScreenWithTheBannerLiesUnderIt) {
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(3);
    MenuCanvas* menu = MenuCanvas::Instance();
    ASSERT_NE(menu, nullptr);
    // A missing panel becomes a null entry, which the loop reports by page name.
    std::vector<std::pair<std::string, GameObject*>> pages = {
        {"first page", menu->modelPanel ? menu->modelPanel->GetGameObject() : nullptr},
        {"careers", menu->careerPanel ? menu->careerPanel->GetGameObject() : nullptr},
        {"story levels", menu->storyModelPanel ? menu->storyModelPanel->GetGameObject() : nullptr},
        {"time trials", menu->timeModelPanel ? menu->timeModelPanel->GetGameObject() : nullptr},
        {"cargo levels",
         menu->transportationModelPanel ? menu->transportationModelPanel->GetGameObject() : nullptr},
        {"settings", menu->setPanel ? menu->setPanel->GetGameObject() : nullptr}};
    for (auto& [name, page] : pages) {
        ASSERT_NE(page, nullptr) << name;
        // Hides the page shown before, so each pass measures one page and its count cannot be met
        // by another's buttons.
        menu->HideAll();
        page->SetActive(true);
        RunFrames(3);
        EXPECT_GT(ExpectNothingUnderTheBanner("menu, " + name), 0);
    }

    ASSERT_TRUE(LoadScene("ShowRoom"));
    RunFrames(3);
    EXPECT_GT(ExpectNothingUnderTheBanner("garage"), 0);
    CarShowPanel* garage = CarRoomCanvas::Instance()->carShowPanel.Get();
    ASSERT_NE(garage, nullptr);
    garage->RightButton();  // the next car: its price and the video offer
    RunFrames(3);
    // Confirms that the garage now shows a car still for sale; the minimum of three below is meant
    // for that layout.
    ASSERT_TRUE(garage->buyBtnGroup && garage->buyBtnGroup->ActiveInHierarchy());
    EXPECT_GE(ExpectNothingUnderTheBanner("garage, a car to buy"), 3);

    // Both endings are played from a fresh load of the scene. The pause panel is checked in the
    // winning pass only, as it does not depend on the ending.
    for (bool win : {true, false}) {
        Options().level = "Story1";
        ASSERT_TRUE(LoadScene("cece"));
        ASSERT_TRUE(RunUntil([] { return GameCanvas::Instance()->gameStartPanel->canStart; }, 10));
        GameCanvas::Instance()->gameStartPanel->StartButton();
        ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 15));
        GamePanel* game = GameCanvas::Instance()->gamePanel.Get();
        if (win) {
            game->PauseButton();
            RunFrames(30);
            EXPECT_GT(ExpectNothingUnderTheBanner("paused"), 0);
            game->pausePanel->Close();
            RunFrames(2);
            LevelManager::Instance()->GameWin();
        } else {
            LevelManager::Instance()->CarDestroy();
        }
        OverPanel* over = GameCanvas::Over();
        ASSERT_TRUE(RunUntil([&] { return over->buttonPane && over->buttonPane->ActiveInHierarchy(); }, 15));
        RunSeconds(3);
        EXPECT_GE(ExpectNothingUnderTheBanner(win ? "won" : "failed"), 2);
    }
}

// These values are computed before any SetUp runs, so DefaultWindowRect is called here without a
// running App. The lambda makes names that end in, for example, /Full1920x1080.
INSTANTIATE_TEST_SUITE_P(Screens, BannerFit,
                         testing::Values(ScreenSize{"Fitted1366x768",
                                                    engine::DefaultWindowRect({0, 0, 1366, 768}).width,
                                                    engine::DefaultWindowRect({0, 0, 1366, 768}).height},
                                         ScreenSize{"Full1920x1080", 1920, 1080}),
                         [](const testing::TestParamInfo<ScreenSize>& info) { return info.param.name; });

}  // namespace
