// The shipped compliance panels as a player meets them: routed mouse presses and typed text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/DesktopNativeAlert.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiHelpers.h"
#include "game/compliance/AuthMgr.h"
#include "game/compliance/AuthUtils.h"
#include "game/compliance/PopPanel.h"
#include "game/compliance/TourForceAuthPanel.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::Input;

namespace {

class Panels : public testsupport::AppFixture {
  protected:
    // Holds the button down over two frames before releasing it, so the press and the release
    // reach the UI in separate frames. The click goes to whatever is on top at that point, which
    // is what the blocking tests rely on.
    void MouseClickAt(engine::Vector2 at) {
        Input::Script().MoveMouse(at).PressMouse(0);
        RunFrames(2);
        Input::Script().ReleaseMouse(0);
        RunFrames(2);
    }
    // Presses at the object's place on the screen instead of calling its handler, so something
    // covering it can take the click. A failed assertion leaves this helper only, and the calling
    // test goes on.
    void MouseClick(engine::GameObject* go) {
        ASSERT_TRUE(go && go->ActiveInHierarchy());
        MouseClickAt(engine::ui::ScreenPointOf(go));
    }
    /// A full-screen button on a canvas of the game beneath the panels; counts its clicks.
    void GameButtonBeneath() {
        // Borrows the message panel's template for its canvas and its full-screen Blocker, then
        // turns the Blocker into the counted button.
        engine::GameObject* proto = engine::Resources::LoadTemplate("Protos/Panels/PopuPanel");
        ASSERT_TRUE(proto);
        engine::GameObject* copy = engine::Instantiate(proto);
        copy->SetName("GameCanvas");
        copy->GetComponent<engine::ui::Canvas>()->sortingOrder = 30000;  // as high as the advert overlays
        // Removed at once, so the copy does not act as a message panel and a later
        // FindObjectOfType<PopPanel> finds none but the real one.
        engine::Object::DestroyImmediate(copy->GetComponent<PopPanel>());
        auto* blocker = copy->GetTransform()->Find("Blocker")->GetGameObject();
        blocker->AddComponent<engine::ui::Button>()->onClick.Add([this] { ++gameClicks; });
        RunFrames(1);
    }
    int gameClicks = 0;
};

TEST_F(Panels, EveryShippedCanvasSitsBelowThePanels) {
    // The order the panels are expected to have. Their own two templates are skipped below, since
    // a canvas at this order would fail the strict comparison.
    const int kPanelOrder = 32000;
    int canvases = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(CRASHLINE_SOURCE_DIR) + "/content")) {
        if (entry.path().extension() != ".json") continue;
        std::string file = entry.path().filename().string();
        if (file == "Tour_ForceAuthPanel.json" || file == "PopuPanel.json") continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, text that does not parse gives a discarded value, which is
        // neither object nor array, so the walk passes over it.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        // A std::function, because the lambda has to call itself to reach canvases nested at any
        // depth. A canvas without a sortingOrder counts as 0.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
            if (o.is_object()) {
                if (o.value("type", "") == "Canvas") {
                    ++canvases;
                    EXPECT_LT(o.value("sortingOrder", 0), kPanelOrder) << entry.path();
                }
                for (const auto& [k, v] : o.items()) walk(v);
            } else if (o.is_array()) {
                for (const auto& v : o) walk(v);
            }
        };
        walk(j);
    }
    // Keeps the loop from passing on nothing: at least four canvases must have been compared.
    EXPECT_GT(canvases, 3);
    // Leaves the alerts a margin of 100 orders, so their base order has to stay below 31900.
    EXPECT_LT(engine::DesktopNativeAlert::kSortingOrder + 100, kPanelOrder) << "the desktop's native alerts";
}

TEST_F(Panels, ANativeAlertTakesThePressesMeantForTheBannerStripBelowIt) {
    // On a phone the alert is a window above the whole game, the advert banner included.
    NewScene();
    engine::GameObject* proto = engine::Resources::LoadTemplate("Protos/SDK/AdBanner");
    ASSERT_TRUE(proto);
    engine::GameObject* banner = engine::Instantiate(proto);
    engine::GameObject* close = banner->GetTransform()->Find("Strip/Close")->GetGameObject();
    int closes = 0;
    close->GetComponent<engine::ui::Button>()->onClick.Add([&] { ++closes; });
    RunFrames(1);
    // The 300 is the alert's tag. The reply below repeats it in "300,1" to answer this very alert.
    engine::NativeAlert::Current().Show({"隐私政策", 300, "点击接受", "接受", "隐私条款", false});
    RunFrames(1);
    MouseClick(close);
    EXPECT_EQ(closes, 0) << "the press went past the alert";
    engine::NativeAlert::Current().Reply("300,1");
    RunFrames(1);
    MouseClick(close);
    EXPECT_EQ(closes, 1) << "without the alert the banner's close works";
}

TEST_F(Panels, IdentityPanelTakesEveryPressAndAcceptsTypedNumbers) {
    NewScene();
    GameButtonBeneath();
    // Shows that this point reaches the button, so an unchanged count after the same click later
    // can be put down to the panel.
    MouseClickAt({40, 40});
    EXPECT_EQ(gameClicks, 1) << "the game's button is reachable before the panel";

    auto* mgr = engine::GameObject::Create("AuthMgr")->AddComponent<AuthMgr>();
    ASSERT_TRUE(RunUntil([&] { return mgr->HolidayChecked(); }, 5));
    auto* panel = engine::GameObject::FindObjectOfType<TourForceAuthPanel>();
    ASSERT_TRUE(panel);
    MouseClickAt({40, 40});
    EXPECT_EQ(gameClicks, 1) << "the panel blocks what lies beneath";

    // The key is released again, so that the second Return counts as a new press.
    auto pressReturn = [&] {
        Input::Script().PressKey(engine::KeyCode::Return);
        RunFrames(1);
        Input::Script().ReleaseKey(engine::KeyCode::Return);
        RunFrames(1);
    };
    MouseClick(panel->Find("Auth_InputName"));
    Input::Script().TypeText("Li Si");
    RunFrames(2);
    pressReturn();  // Return in the name field only ends that edit
    EXPECT_FALSE(panel->Checking());
    MouseClick(panel->Find("Auth_InputId"));
    // Typed with a small x, which the field must turn into a capital. Characters 7 to 14 of the
    // number are the birth date: 19491231 is stored below as "1949-12-31".
    Input::Script().TypeText("11010519491231002x");
    RunFrames(2);
    EXPECT_EQ(panel->Find("Auth_InputId")->GetComponent<engine::ui::InputField>()->text,
              "11010519491231002X");
    pressReturn();  // in the number field, the form's last, it sends the form as the button does
    // Searched for anew instead of using panel, which points to a destroyed object once the form
    // has been accepted.
    EXPECT_FALSE(engine::GameObject::FindObjectOfType<TourForceAuthPanel>());
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerBir"), "1949-12-31");
    MouseClickAt({40, 40});
    EXPECT_EQ(gameClicks, 2) << "the game is reachable again";
}

TEST_F(Panels, MessageBlocksUntilClosed) {
    NewScene();
    GameButtonBeneath();
    bool closed = false;
    PopPanel* pop = PopPanel::Show("您未满8岁，不能消费", [&] { closed = true; });
    ASSERT_TRUE(pop);
    RunFrames(1);
    MouseClickAt({40, 40});
    EXPECT_EQ(gameClicks, 0);
    // One click must both run the callback and remove the panel. The click after it then reaches
    // the game's button for the first time.
    MouseClick(pop->Find("CloseBtn"));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(engine::GameObject::FindObjectOfType<PopPanel>());
    MouseClickAt({40, 40});
    EXPECT_EQ(gameClicks, 1);
}

}  // namespace
