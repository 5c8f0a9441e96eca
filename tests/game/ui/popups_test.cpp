// The public canvas's message surfaces, from the shipped template, reached through their
// static operations the way other screens call them; the quit panel and the one-per-name rule.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "game/common/BuildSettings.h"
#include "game/common/GameTool.h"
#include "game/ui/ExitAppPanel.h"
#include "game/ui/FeedBackButton.h"
#include "game/ui/LightShakePopup.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/PopUpTwoButtonPanel.h"
#include "game/ui/PublicCanvas.h"
#include "game/ui/RemoveIfExist.h"
#include "game/ui/TipPanel.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace Crashline;

namespace {

using Popups = testsupport::AppFixture;

GameObject* Child(const char* path) {
    // The path starts at a root object's name and goes down by child names, so the tests depend on
    // the names used in the templates.
    return ui::FindByPath(path);
}

}  // namespace

TEST_F(Popups, OneButtonPanelMakesTheCanvasScalesInAndRunsTheCallbackAfterClosing) {
    NewScene();
    // Confirms that the scene starts without a public canvas, so the one found below was made by
    // Show.
    ASSERT_EQ(PublicCanvas::Instance(), nullptr);
    int calls = 0;
    bool closedFirst = false;
    PopUpPanel::Show("金币不足", [&] {
        ++calls;
        // Read inside the callback, because after the click the panel is closed in either order
        // and the difference could no longer be seen.
        closedFirst = !PublicCanvas::Instance()->popUpPanel->GetGameObject()->ActiveSelf();
    });
    PublicCanvas* canvas = PublicCanvas::Instance();
    ASSERT_NE(canvas, nullptr) << "the first message makes the scene's public canvas from its template";
    PopUpPanel* panel = canvas->popUpPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->showText->text, "金币不足");
    EXPECT_EQ(panel->buttonText->text, "确定");
    // The scale is 0 before the first frame has run. It is above 1 at 0.25 s and has settled at 1
    // by 0.55 s.
    EXPECT_NEAR(panel->pane->LocalScale().x, 0.0f, 1e-4f);
    RunSeconds(0.25f);
    EXPECT_GT(panel->pane->LocalScale().x, 1.0f) << "the pop passes its size and settles back";
    RunSeconds(0.3f);
    EXPECT_NEAR(panel->pane->LocalScale().x, 1.0f, 1e-4f);

    ASSERT_TRUE(ui::Click(Child("PublicCanvas/PopUpPanel/Pane/Button")));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(closedFirst) << "the panel is closed before the callback runs";
    // The third argument replaces the default button text, and the empty callback must be
    // accepted.
    PopUpPanel::Show("第二条", {}, "好的");
    EXPECT_EQ(PublicCanvas::Instance(), canvas) << "one canvas per scene";
    EXPECT_EQ(panel->buttonText->text, "好的");
    ASSERT_TRUE(ui::Click(Child("PublicCanvas/PopUpPanel/Pane/Button")));
    EXPECT_EQ(calls, 1) << "an empty callback runs nothing";
}

TEST_F(Popups, TwoButtonPanelRunsTheCallbackOnlyOnConfirm) {
    NewScene();
    int confirmed = 0;
    // Both buttons close the panel, and the same callback is passed both times. CloseButton goes
    // first and adds nothing, so the final count of 1 comes from OKButton.
    for (const char* button : {"CloseButton", "OKButton"}) {
        PopUpTwoButtonPanel::Show(
            "确定购买吗？", [&] { ++confirmed; }, "购买", "取消");
        auto* panel = PublicCanvas::Instance()->popUpTwoButtonPanel.Get();
        EXPECT_EQ(panel->okButtonText->text, "购买");
        EXPECT_EQ(panel->closeButtonText->text, "取消");
        ASSERT_TRUE(
            ui::Click(Child((std::string("PublicCanvas/PopUpTwoButtonPanel/Pane/") + button).c_str())));
        EXPECT_FALSE(panel->GetGameObject()->ActiveSelf()) << button;
    }
    EXPECT_EQ(confirmed, 1);
}

TEST_F(Popups, TipSlidesInStaysItsTimeAndLeavesByItself) {
    NewScene();
    TipPanel::Show("已保存", 3.0f);
    TipPanel* tip = PublicCanvas::Instance()->tipPanel.Get();
    // The template's two marker points give the resting heights. The hidden one is higher, so the
    // tip comes down into view and leaves upwards.
    const float hidden = tip->hidePoint->LocalPosition().y;
    const float shown = tip->showPoint->LocalPosition().y;
    ASSERT_GT(hidden, shown);
    EXPECT_NEAR(tip->pane->LocalPosition().y, hidden, 1e-3f);
    RunSeconds(0.35f);
    EXPECT_NEAR(tip->pane->LocalPosition().y, shown, 1e-3f);
    RunSeconds(2.9f);  // 3.25 s: 0.3 s in and most of the 3 s stay
    EXPECT_NEAR(tip->pane->LocalPosition().y, shown, 1e-3f) << "still shown";
    RunSeconds(0.2f);  // 3.45 s: on its way out
    EXPECT_GT(tip->pane->LocalPosition().y, shown + 1.0f);
    EXPECT_TRUE(tip->GetGameObject()->ActiveSelf());
    // This reaches 3.75 s. The way out began at about 3.3 s, once 0.3 s of sliding in and the 3 s
    // stay had passed.
    RunSeconds(0.3f);
    EXPECT_FALSE(tip->GetGameObject()->ActiveSelf()) << "gone once it slid out";
}

TEST_F(Popups, ALinkThatCannotOpenSaysSoInATip) {
    NewScene();
    EXPECT_TRUE(TipPanel::OpenLink("https://games.example/rate"));
    // Either no canvas was made or its tip is switched off. The null test must come first, since
    // the second half reads through the instance.
    EXPECT_TRUE(!PublicCanvas::Instance() ||
                !PublicCanvas::Instance()->tipPanel->GetGameObject()->ActiveSelf())
        << "an opened link needs no word";
    App().MutableConfig().urlOpener.clear();  // a desktop without a browser opener
    {
        // As the advert library opens an advertiser's page, below the UI.
        Log::Capture quiet;
        EXPECT_FALSE(GameTool::OpenLink("https://games.example/rate"));
    }
    // The failed call went to GameTool and not to TipPanel, so the tip has to be raised on behalf
    // of a caller that knows nothing of the UI.
    RunSeconds(0.4f);
    TipPanel* tip = PublicCanvas::Instance()->tipPanel.Get();
    ASSERT_TRUE(tip->GetGameObject()->ActiveSelf());
    EXPECT_EQ(tip->showText->text, TipPanel::kLinkFailedKey);
}

TEST_F(Popups, FlashStartsAtHalfAlphaAndHidesAfterItsFade) {
    NewScene();
    LightShakePopup::Show();
    LightShakePopup* flash = PublicCanvas::Instance()->lightShakePopup.Get();
    EXPECT_NEAR(flash->lightShake->color().a, 0.5f, 1e-4f);
    // At 0.4 s the flash is fading but still active. At 0.9 s the fade is over and the object has
    // switched itself off.
    RunSeconds(0.4f);
    EXPECT_LT(flash->lightShake->color().a, 0.5f);
    EXPECT_TRUE(flash->GetGameObject()->ActiveSelf());
    RunSeconds(0.5f);
    EXPECT_NEAR(flash->lightShake->color().a, 0.0f, 1e-4f);
    EXPECT_FALSE(flash->GetGameObject()->ActiveSelf());
}

TEST_F(Popups, SupportButtonShowsTheMailAndQuitPanelQuitsOrGoes) {
    NewScene();
    GameObject* feedback = Spawn("Protos/UI/FeedBackButton");
    ASSERT_NE(feedback, nullptr);
    ASSERT_TRUE(ui::Click(feedback));
    // The message is the support text key, a line break and the address from the build settings,
    // so a changed setting needs no change here.
    EXPECT_EQ(PublicCanvas::Instance()->popUpPanel->showText->text,
              std::string(FeedBackButton::kSupportMailKey) + "\n" + BuildSettings::Get("SupportMail"));

    ExitAppPanel* exit = ExitAppPanel::Create();
    ASSERT_NE(exit, nullptr);
    // Watches the panel's object across its destruction, which is complete only after the frame
    // that follows the click.
    Ref<GameObject> exitObject(exit->GetGameObject());
    ASSERT_TRUE(ui::Click(Child("ExitPanel/Pane/CancelButton")));
    RunFrames(1);
    EXPECT_FALSE(exitObject) << "cancel removes the panel";
    EXPECT_FALSE(Application::IsQuitting());
    // A second panel can be made once the first is gone, and the same path then finds its button.
    ASSERT_NE(ExitAppPanel::Create(), nullptr);
    ASSERT_TRUE(ui::Click(Child("ExitPanel/Pane/ExitButton")));
    EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(Popups, RemoveIfExistKeepsOneLiveObjectPerNameAndADestroyedOneCountsAsAbsent) {
    NewScene();
    auto make = [] {
        GameObject* go = GameObject::Create("KeptCanvas");
        go->AddComponent<RemoveIfExist>();
        // The Ref turns false once the object is destroyed, which is how the test tells the
        // surviving copy from the removed one.
        return Ref<GameObject>(go);
    };
    Ref<GameObject> first = make();
    // The first object has to start and register its name before the second appears, otherwise
    // there would be nothing to collide with.
    RunFrames(1);
    Ref<GameObject> second = make();
    RunFrames(2);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second) << "a copy of a registered object removes itself";

    // Destroy takes effect at the end of the frame, so the first object still exists, and is still
    // registered, when the third is made.
    Object::Destroy(first.Get());
    Ref<GameObject> third = make();  // starts in the same frame the first is going
    RunFrames(2);
    EXPECT_FALSE(first);
    EXPECT_TRUE(third) << "a registered object that is destroyed does not hold its name";
    // The name has passed to the third object, so later copies are measured against it.
    EXPECT_EQ(RemoveIfExist::Registered("KeptCanvas"), third.Get());
}
