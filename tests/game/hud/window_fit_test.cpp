// On a small desktop (1366 x 768) the window opens at the size fitted to it, and with the
// shipped scenes laid out for that window every button a player can press lies inside it:
// the menu, the garage, the title card, the driving HUD, the pause panel and the results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderService.h"
#include "engine/render/WindowPlacement.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiHelpers.h"
#include "engine/ui/UiService.h"
#include "game/level/GameCanvas.h"
#include "game/level/GamePanel.h"
#include "game/level/GameStartPanel.h"
#include "game/level/LevelManager.h"
#include "game/level/OverPanel.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::GameObject;

namespace {

class WindowFit : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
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
        App().Get<engine::ui::UiService>().LayoutNow();
        std::vector<GameObject*> controls;
        for (auto* s : GameObject::FindObjectsOfType<engine::ui::Selectable>())
            controls.push_back(s->GetGameObject());
        for (auto* t : GameObject::FindObjectsOfType<engine::ui::EventTrigger>())
            controls.push_back(t->GetGameObject());
        int checked = 0;
        for (GameObject* go : controls) {
            if (!go->ActiveInHierarchy()) continue;
            auto* rt = go->GetComponent<engine::ui::RectTransform>();
            if (!rt) continue;
            GameObject* shown = go;
            for (engine::Transform* p = go->GetTransform()->Parent(); p; p = p->Parent())
                if (auto* scroll = p->GetGameObject()->GetComponent<engine::ui::ScrollRect>();
                    scroll && scroll->viewport) {
                    shown = scroll->viewport->GetGameObject();
                    rt = scroll->viewport.Get();
                    break;
                }
            engine::Rect r = rt->WorldRect();
            constexpr float slack = 0.5f;
            EXPECT_TRUE(r.xMin() >= -slack && r.yMin() >= -slack && r.xMax() <= window.width + slack &&
                        r.yMax() <= window.height + slack)
                << stage << ": " << go->Name() << (shown != go ? " (in " + shown->Name() + ")" : "")
                << " at [" << r.xMin() << ", " << r.yMin() << " .. " << r.xMax() << ", " << r.yMax()
                << "] is outside the " << window.width << "x" << window.height << " window";
            ++checked;
        }
        return checked;
    }

    engine::WindowRect window;
};

TEST_F(WindowFit, OnA1366x768ScreenTheWindowFitsAndEveryButtonOfEveryScreenIsInsideIt) {
    EXPECT_TRUE(engine::WindowRect({0, 0, 1366, 768}).Contains(window));
    EXPECT_EQ(window.width * 9, window.height * 16) << "16:9";
    EXPECT_GE(window.width, 1200) << "as large as fits with a margin";

    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(3);
    EXPECT_GT(ExpectControlsInside("menu"), 3);

    ASSERT_TRUE(LoadScene("ShowRoom"));
    RunFrames(3);
    EXPECT_GT(ExpectControlsInside("garage"), 0);

    Options().level = "Story1";
    ASSERT_TRUE(LoadScene("cece"));
    GameObject* start = engine::ui::FindByPath("GameCanvas/StartPanel/StartPane/StartButton");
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
    game->pausePanel->Close();
    RunFrames(2);

    LevelManager::Instance()->GameWin();
    OverPanel* over = GameCanvas::Over();
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(RunUntil([&] { return over->buttonPane && over->buttonPane->ActiveInHierarchy(); }, 15));
    RunSeconds(2);
    EXPECT_GE(ExpectControlsInside("results"), 2);
}

}  // namespace
