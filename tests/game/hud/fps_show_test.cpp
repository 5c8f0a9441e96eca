// The frame-rate readout: in every shipped scene, hidden on a plain start, shown by --show-fps
// and toggled by F3 across scene loads, reading the rate of real time at the top of the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/ui/FPSShow.h"
#include "tests/support/AppFixture.h"

using Crashline::FPSShow;
using engine::GameObject;

namespace {

// The tests load shipped scenes, find the frame-rate readout by its component and judge it by its
// label: whether it is active, what it reads and where it lies. Label() returns null when the
// component or the path below it is missing, and it is called again after a scene load so that no
// check rests on a pointer from the scene before.
class FPSShowTest : public testsupport::AppFixture {
  protected:
    static GameObject* Label() {
        auto* show = GameObject::FindObjectOfType<FPSShow>();
        engine::Transform* t = show ? show->GetTransform()->Find("FPSCanvas/FPSLabel") : nullptr;
        return t ? t->GetGameObject() : nullptr;
    }
};

TEST_F(FPSShowTest, EveryShippedSceneCarriesItHiddenOnAPlainStart) {
    for (const char* scene : {"MenuScene", "ShowRoom", "cece"}) {
        ASSERT_TRUE(LoadScene(scene));
        RunFrames(3);
        // The component has to be found even while its label is inactive: being hidden means a
        // switched-off label, not a readout left out of the scene.
        ASSERT_NE(GameObject::FindObjectOfType<FPSShow>(), nullptr) << scene;
        ASSERT_NE(Label(), nullptr) << scene;
        EXPECT_FALSE(Label()->ActiveInHierarchy()) << scene;
    }
}

TEST_F(FPSShowTest, ShowFpsReadsTheRateInTheBottomLeftCornerAndF3TogglesItAcrossScenes) {
    Options().showFps = true;
    engine::ProcessState::ResetAll();  // the choice is made from the options of this start
    engine::RenderSettings s;
    // The size is fixed before the scene loads, so the pixel positions below refer to a known
    // screen.
    s.width = 1216;
    s.height = 684;
    App().Get<engine::RenderService>().Configure(s);
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(5);
    GameObject* label = Label();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->ActiveInHierarchy());
    auto* show = GameObject::FindObjectOfType<FPSShow>();
    EXPECT_NEAR(show->Fps(), 60.0f, 0.01f) << "frames of 1/60 s";
    // One frame of 1/60 s is 1000 / 60 = 16.67 ms, shown with one decimal as 16.7.
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text, "FPS: 60.0  16.7 ms");

    App().Get<engine::ui::UiService>().LayoutNow();
    engine::Rect r = label->GetComponent<engine::ui::RectTransform>()->WorldRect();
    // World y grows upwards here, so a small yMin means the bottom edge: the label covers about x
    // 6 to 206 and y 4 to 30.
    EXPECT_NEAR(r.xMin(), 6, 0.5) << "in the bottom-left corner";
    EXPECT_NEAR(r.yMin(), 4, 0.5);
    EXPECT_NEAR(r.width, 200, 0.5);
    EXPECT_NEAR(r.height, 26, 0.5);

    engine::Input::Script().PressKey(engine::KeyCode::F3);
    RunFrames(1);
    // The key is let go and a frame run before the next press, so the later F3 counts as a new
    // press and not as one long hold.
    engine::Input::Script().ReleaseKey(engine::KeyCode::F3);
    RunFrames(1);
    EXPECT_FALSE(Label()->ActiveInHierarchy()) << "F3 hides it";
    ASSERT_TRUE(LoadScene("cece"));
    RunFrames(2);
    EXPECT_FALSE(Label()->ActiveInHierarchy()) << "and it stays hidden in the next scene";
    engine::Input::Script().PressKey(engine::KeyCode::F3);
    RunFrames(1);
    engine::Input::Script().ReleaseKey(engine::KeyCode::F3);
    RunFrames(1);
    EXPECT_TRUE(Label()->ActiveInHierarchy()) << "F3 shows it again";
}

}  // namespace
