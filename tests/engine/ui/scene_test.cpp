// UI read from scene data: the UI test scene's canvas, texts and button.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {
/// A scene-side target for bound button calls.
class ClickCounter : public Behaviour {
  public:
    void Count() { ++clicks; }
    void Down() { ++downs; }
    int clicks = 0, downs = 0;
};
ENGINE_COMPONENT(ClickCounter) {
    t.Method("Count", &ClickCounter::Count).Method("Down", &ClickCounter::Down);
}
}  // namespace

using UiScene = testsupport::AppFixture;

TEST_F(UiScene, TheUiTestSceneLoadsAndItsButtonCanBePressedByPath) {
    ASSERT_TRUE(LoadScene("UITest"));
    RunFrames(2);
    GameObject* button = FindByPath("Canvas/Panel/Button");
    ASSERT_NE(button, nullptr);
    auto* b = button->GetComponent<Button>();
    ASSERT_NE(b, nullptr);
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    EXPECT_TRUE(Click(button));
    EXPECT_EQ(clicks, 1);

    // The panel hangs from the top-left corner, 40 reference pixels in.
    Rect panel = FindByPath("Canvas/Panel")->GetComponent<RectTransform>()->WorldRect();
    EXPECT_NEAR(panel.x, 40, 0.01f);
    EXPECT_NEAR(panel.yMax(), 1040, 0.01f);
    auto* panelImage = FindByPath("Canvas/Panel")->GetComponent<Image>();
    EXPECT_EQ(panelImage->type, Image::Type::Sliced);  // read from "imageType"
    EXPECT_TRUE(panelImage->ActiveSprite() && panelImage->ActiveSprite()->HasBorder());
    auto* title = FindByPath("Canvas/Panel/Title")->GetComponent<Text>();
    EXPECT_EQ(title->Layout().lines.size(), 1u);
    EXPECT_NE(FindByPath("Canvas/Panel/Title")->GetComponent<Outline>(), nullptr);
    EXPECT_FALSE(FindByPath("Canvas/Panel/Button/Label")->GetComponent<Text>()->raycastTarget);
}

TEST_F(UiScene, ButtonsCallTheMethodsBoundInTheirTemplate) {
    NewScene();
    GameObject* root = Spawn("Tests/UI/BoundButton");
    ASSERT_NE(root, nullptr);
    RunFrames(1);
    auto* counter = root->GetComponent<ClickCounter>();
    Log::Capture quiet;
    EXPECT_TRUE(Click(FindByPath("BoundCanvas/Button")));
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->downs, 1);
    // The binding to a method the target lacks is reported, and the others still run.
    EXPECT_TRUE(quiet.Contains("has no method \"Missing\"", LogLevel::Warning));

    // A plain object binds its press and release through an event trigger.
    GameObject* pad = FindByPath("BoundCanvas/Pad");
    EXPECT_TRUE(Press(pad));
    EXPECT_EQ(counter->downs, 2);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_TRUE(Release(pad));
    EXPECT_EQ(counter->clicks, 2);
}
