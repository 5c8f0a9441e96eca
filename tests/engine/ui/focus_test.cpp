// The UI without a mouse: the focus moves between a screen's controls with the arrows, Tab and
// the pad, Return/Space/A press the focused one, Esc/B click the back button; a popup takes
// the focus, a driving screen keeps the keys for the game, a list scrolls its control into view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "engine/ui/UiService.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class Focus : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
        canvas = uitest::MakeCanvas();
    }

    Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size = {200, 100}) {
        GameObject* go = uitest::MakeImage(name, parent, pos, size);
        auto* b = go->AddComponent<Button>();
        b->onClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }
    std::string FocusedName() {
        Selectable* s = App().Get<UiService>().Focus().Focused();
        return s ? s->GetGameObject()->Name() : "none";
    }
    void Tap(KeyCode key) {
        Input::Script().PressKey(key);
        RunFrames(1);
        Input::Script().ReleaseKey(key);
        RunFrames(1);
    }
    void TapPad(PadButton button) {
        Input::Script().PressPad(button);
        RunFrames(1);
        Input::Script().ReleasePad(button);
        RunFrames(1);
    }

    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(Focus, ArrowsTabAndThePadMoveBetweenTheControlsAndReturnPressesTheFocusedOne) {
    // Two rows:   TopLeft   TopRight
    //             BottomLeft        (and a disabled one at the right)
    MakeButton("TopLeft", canvas, {-300, 200});
    MakeButton("TopRight", canvas, {300, 200});
    MakeButton("BottomLeft", canvas, {-300, -200});
    MakeButton("Disabled", canvas, {300, -200})->interactable = false;
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "none");
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(FocusedName(), "TopLeft") << "the first key shows the focus on the first control";
    EXPECT_TRUE(App().Get<UiService>().Focus().Shown());

    struct Step {
        std::function<void()> act;
        const char* want;
    };
    const Step steps[] = {
        {[&] { Tap(KeyCode::RightArrow); }, "TopRight"},
        {[&] { Tap(KeyCode::DownArrow); }, "BottomLeft"},  // the one below is disabled
        {[&] { Tap(KeyCode::DownArrow); }, "BottomLeft"},  // nothing further down: it stays
        {[&] { Tap(KeyCode::Tab); }, "TopLeft"},           // Tab wraps round in reading order
        {[&] { TapPad(PadButton::DPadRight); }, "TopRight"},
        {[&] {
             Input::Script().PressKey(KeyCode::LeftShift);
             Tap(KeyCode::Tab);
             Input::Script().ReleaseKey(KeyCode::LeftShift);
         },
         "TopLeft"},
        {[&] {
             Input::Script().MovePadAxis(PadAxis::LeftY, -0.9f);
             RunFrames(2);  // held: one move only
             Input::Script().MovePadAxis(PadAxis::LeftY, 0);
             RunFrames(1);
         },
         "BottomLeft"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(FocusedName(), s.want);
    }
    EXPECT_TRUE(clicks.empty());
    Tap(KeyCode::Return);
    TapPad(PadButton::A);
    Tap(KeyCode::UpArrow);
    Tap(KeyCode::Space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"BottomLeft", "BottomLeft", "TopLeft"}));
    auto* focused = App().Get<UiService>().Focus().Focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->CurrentState(), Selectable::State::Highlighted) << "the focused control is lit";

    // The frame is drawn while the keys are in use, and goes with the mouse.
    auto frameDrawn = [&] {
        App().RunFrame();
        OverlayBatch batch;
        App().Get<UiService>().Focus().Draw(batch);
        return !batch.commands.empty();
    };
    Input::Script().PressKey(KeyCode::LeftShift);  // nothing that moves the focus
    EXPECT_TRUE(frameDrawn());
    Input::Script().MoveMouse({10, 10});
    EXPECT_FALSE(frameDrawn());
    EXPECT_FALSE(App().Get<UiService>().Focus().Shown());
}

TEST_F(Focus, TabFromATextFieldTheMouseClickedGoesOnToTheNextControl) {
    // A name, a number and Submit, as the identity panel has them.
    auto field = [&](const std::string& name, float y) {
        GameObject* go = uitest::MakeImage(name, canvas, {0, y}, {600, 80});
        auto* f = go->AddComponent<InputField>();
        f->textComponent = uitest::MakeRect("Text", go, {}, {580, 70})->AddComponent<Text>();
        return f;
    };
    InputField* nameField = field("Name", 200);
    InputField* idField = field("Id", 0);
    MakeButton("Submit", canvas, {0, -200});
    RunFrames(1);
    auto clickType = [&](InputField* f, const std::string& text) {
        Input::Script().MoveMouse(ScreenPointOf(f->GetGameObject())).PressMouse();
        RunFrames(1);
        Input::Script().ReleaseMouse();
        RunFrames(1);
        Input::Script().TypeText(text);
        RunFrames(1);
    };
    // Tab once the focus was somewhere else before the click, and with no focus at all.
    clickType(idField, "1101");
    Tap(KeyCode::Tab);
    EXPECT_EQ(FocusedName(), "Submit") << "from the number the next control is Submit";
    Tap(KeyCode::Return);
    EXPECT_EQ(clicks, std::vector<std::string>{"Submit"});
    clickType(nameField, "Ann");
    Tap(KeyCode::Tab);
    EXPECT_EQ(FocusedName(), "Id");
    Input::Script().TypeText("99");
    RunFrames(1);
    EXPECT_EQ(nameField->text, "Ann");
    EXPECT_EQ(idField->text, "110199") << "typing after Tab goes into the next field";
    // Return ends the typing in the name field; Tab then goes on from it, not back to the top.
    clickType(nameField, "e");
    Tap(KeyCode::Return);
    EXPECT_FALSE(nameField->IsFocused());
    EXPECT_EQ(FocusedName(), "Name");
    Tap(KeyCode::Tab);
    EXPECT_EQ(FocusedName(), "Id");
    Input::Script().TypeText("7");
    RunFrames(1);
    EXPECT_EQ(nameField->text, "Anne");
    EXPECT_EQ(idField->text, "1101997");
    // The mouse ending the typing (a click elsewhere) leaves the frame off.
    clickType(nameField, "s");
    Input::Script().MoveMouse({5, 5}).PressMouse();
    RunFrames(1);
    Input::Script().ReleaseMouse();
    RunFrames(1);
    EXPECT_FALSE(nameField->IsFocused());
    EXPECT_FALSE(App().Get<UiService>().Focus().Shown());
}

TEST_F(Focus, APopupTakesTheFocusAndEscapeOrBClickTheBackButton) {
    Button* back = MakeButton("Back", canvas, {-800, 450}, {130, 130});
    back->back = true;
    MakeButton("Play", canvas, {0, 0});
    RunFrames(1);
    Tap(KeyCode::Tab);
    Tap(KeyCode::Escape);
    TapPad(PadButton::B);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Back"}));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));

    // A popup over the whole screen: the controls under it cannot take the focus, and Esc is
    // the popup's close button, not the screen's back.
    GameObject* popup = uitest::MakeCanvas("Popup", 10);
    uitest::MakeImage("Shade", popup, {}, {1920, 1080});
    MakeButton("Link", popup, {-150, 100}, {200, 60});
    Button* close = MakeButton("Close", popup, {-200, -100});
    close->back = true;
    MakeButton("Ok", popup, {200, -100});
    RunFrames(2);
    EXPECT_EQ(FocusedName(), "Link") << "the focus moves to the popup by itself";
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "Close");
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(FocusedName(), "Ok") << "along the row, not up to the link a little to the right";
    Tap(KeyCode::Tab);
    EXPECT_EQ(FocusedName(), "Link") << "only the popup's three";
    close->onClick.Add([popup] { popup->SetActive(false); });
    Tap(KeyCode::Escape);
    EXPECT_EQ(clicks.back(), "Close");
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "Play") << "closing the popup gives the focus back to where it was";
}

TEST_F(Focus, APageThatComesBackGetsTheControlItHadAndANewPageStartsAtItsFirst) {
    GameObject* pageA = uitest::MakeRect("PageA", canvas, {}, {1920, 1080});
    GameObject* pageB = uitest::MakeRect("PageB", canvas, {}, {1920, 1080});
    MakeButton("A1", pageA, {-300, 0});
    Button* open = MakeButton("A2", pageA, {300, 0});
    Button* bar = MakeButton("Bar", canvas, {700, 450}, {150, 100});  // on every page, first in order
    Button* back = MakeButton("Back", pageB, {-700, 450}, {150, 100});
    back->back = true;
    MakeButton("B1", pageB, {0, 0});
    pageB->SetActive(false);
    open->onClick.Add([&] { pageA->SetActive(false), pageB->SetActive(true); });
    back->onClick.Add([&] { pageB->SetActive(false), pageA->SetActive(true); });
    (void)bar;
    RunFrames(1);
    Tap(KeyCode::Tab);
    EXPECT_EQ(FocusedName(), "A1") << "the page's first control, not the bar's";
    Tap(KeyCode::Tab);
    ASSERT_EQ(FocusedName(), "A2");
    Tap(KeyCode::Return);
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "B1") << "a page not seen before: its first control below the top bar";
    Tap(KeyCode::Escape);
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "A2") << "back on the first page, where the focus was";
}

TEST_F(Focus, ADrivingScreenKeepsTheArrowsForTheGame) {
    GameObject* go = uitest::MakeImage("Accel", canvas, {700, -350}, {200, 200});
    auto* hold = go->AddComponent<Button>();
    hold->onDownCalls.push_back({});
    MakeButton("Pause", canvas, {800, 450}, {120, 120});
    RunFrames(1);
    Tap(KeyCode::UpArrow);
    Tap(KeyCode::Return);
    EXPECT_EQ(FocusedName(), "none");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Focus, AControlScrolledOutOfItsListIsScrolledIntoViewWhenFocused) {
    // A viewport 400 high over a column of six 150-high buttons.
    GameObject* view = uitest::MakeImage("Viewport", canvas, {0, 0}, {400, 400});
    view->AddComponent<RectMask2D>();
    GameObject* content = uitest::MakeRect("Content", view, {0, 200}, {400, 900});
    auto* crt = content->GetComponent<RectTransform>();
    crt->pivot = {0.5f, 1};
    crt->anchorMin = crt->anchorMax = {0.5f, 1};
    crt->anchoredPosition = {0, 0};
    auto* list = view->AddComponent<ScrollRect>();
    list->content = crt;
    list->horizontal = false;
    for (int i = 0; i < 6; ++i)
        MakeButton("Item" + std::to_string(i), content, {0, 375.0f - 150.0f * i}, {380, 140});
    RunFrames(1);
    Tap(KeyCode::Tab);
    ASSERT_EQ(FocusedName(), "Item0");
    for (int i = 0; i < 5; ++i) Tap(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "Item5");
    Rect r = App().Get<UiService>().Focus().Focused()->GetComponent<RectTransform>()->WorldRect();
    Rect v = view->GetComponent<RectTransform>()->WorldRect();
    EXPECT_GE(r.y, v.y - 0.5f) << "scrolled so the last item shows";
    Tap(KeyCode::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Item5"}));
}

}  // namespace
