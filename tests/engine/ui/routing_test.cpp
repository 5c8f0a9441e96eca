// Pointer routing: what is hit, what blocks, click against drag, HUD press and release,
// and the controls built on it (toggle groups, text fields, scroll views).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiHelpers.h"
#include "engine/ui/UiService.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The screen point over an object placed at {0, 0} on the canvas, being half of 1920 x 1080.
// Offsets in the tests are added to it, so it has to match the screen size the fixture runs at.
constexpr Vector2 kCentre{960, 540};

// Gives each test an empty scene with one canvas and a log of pointer events. Recorder components
// write "name:event" entries into the log, Gesture plays a scripted mouse press through real
// frames, and Logged looks for an entry afterwards. Tests that loop over cases make a new scene
// and canvas and clear the log each time.
class UiRouting : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
        canvas = uitest::MakeCanvas();
    }
    /// A mouse press at `at`, moved by `move` over a few frames, then released.
    void Gesture(Vector2 at, Vector2 move = {}) {
        Input::Script().MoveMouse(at).PressMouse();
        // The press gets a frame of its own, so it lands at `at` before any movement is seen.
        RunFrames(1);
        for (int i = 1; i <= 3; ++i) {
            // Goes in thirds, one frame each: a move of {600, 0} passes +200, +400 and +600. The
            // division must stay in floating point, as whole numbers would give 0, 0 and then the
            // full distance.
            Input::Script().MoveMouse(at + move * (i / 3.0f));
            RunFrames(1);
        }
        Input::Script().ReleaseMouse();
        // The release is only handled when a frame runs, so the log is complete once this returns.
        RunFrames(1);
    }
    // Matches the whole entry, such as "T:down"; a name or an event alone is not found.
    bool Logged(const std::string& entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    GameObject* canvas = nullptr;
    // Recorders are handed its address, so it is a member and is cleared between cases instead of
    // being a local of each case.
    std::vector<std::string> log;
};

}  // namespace

TEST_F(UiRouting, TheTopmostGraphicTakesThePress) {
    struct Case {
        const char* label;
        std::function<void(UiRouting&, GameObject* canvas, std::vector<std::string>&)> build;
        const char* winner;  // nullptr: nothing is hit
    };
    // A 200 x 200 image in the middle of its parent that logs under its own name. Boxes made this
    // way overlap at kCentre, so the press there has to choose between them. The object is
    // returned so that a case can adjust it.
    auto box = [](GameObject* parent, const char* name, std::vector<std::string>& log) {
        GameObject* g = uitest::MakeImage(name, parent, {}, {200, 200});
        g->AddComponent<uitest::Recorder>(&log, name);
        return g;
    };
    const Case cases[] = {
        {"the later sibling is on top",
         [&](UiRouting&, GameObject* c, std::vector<std::string>& log) {
             box(c, "A", log);
             box(c, "B", log);
         },
         "B"},
        {"a child is over its parent",
         [&](UiRouting&, GameObject* c, std::vector<std::string>& log) { box(box(c, "A", log), "B", log); },
         "B"},
        {"a higher sorting order wins over hierarchy order",
         [&](UiRouting&, GameObject* c, std::vector<std::string>& log) {
             // A is made on a canvas of order 5, while B is on the test's own canvas; made in this
             // order, B would win if hierarchy alone decided.
             GameObject* top = uitest::MakeCanvas("Top", 5);
             box(top, "A", log);
             box(c, "B", log);
         },
         "A"},
        {"a nested canvas that overrides sorting rises above later siblings",
         [&](UiRouting&, GameObject* c, std::vector<std::string>& log) {
             GameObject* popup = uitest::MakeRect("Popup", c, {}, {400, 400});
             auto* nested = popup->AddComponent<Canvas>();
             // The popup is an earlier sibling of B, so without its own sorting it would lie
             // beneath B.
             nested->overrideSorting = true;
             nested->sortingOrder = 10;
             box(popup, "A", log);
             box(c, "B", log);
         },
         "A"},
        {"a graphic that is not a raycast target lets the press through",
         [&](UiRouting&, GameObject* c, std::vector<std::string>& log) {
             box(c, "A", log);
             box(c, "B", log)->GetComponent<Image>()->raycastTarget = false;
         },
         "A"},
        {"a canvas group that does not block lets its whole subtree through",
         [&](UiRouting&, GameObject* c, std::vector<std::string>& log) {
             box(c, "A", log);
             GameObject* panel = uitest::MakeRect("Panel", c, {}, {400, 400});
             // The flag is set on the parent, while the box is its child: the group has to be
             // looked for up the tree and not just on the graphic itself.
             panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             box(panel, "B", log);
         },
         "A"},
        {"a blocking canvas group above catches the press for its graphic",
         [&](UiRouting&, GameObject* c, std::vector<std::string>& log) {
             box(c, "A", log);
             GameObject* cover = box(c, "B", log);
             cover->AddComponent<CanvasGroup>()->alpha = 0;  // invisible but still blocking
         },
         "B"},
        {"a disabled raycaster makes its canvas transparent to the pointer",
         [&](UiRouting&, GameObject* c, std::vector<std::string>& log) {
             box(c, "A", log);
             GameObject* top = uitest::MakeCanvas("Top", 5);
             // The canvas still sorts above the other one; only its part in hit testing is
             // switched off.
             top->AddComponent<GraphicRaycaster>()->SetEnabled(false);
             box(top, "B", log);
         },
         "A"},
        {"a mask clips hits outside it",
         [&](UiRouting&, GameObject* c, std::vector<std::string>& log) {
             box(c, "A", log);
             // The mask covers 250 to 350 to the right of the centre. B is 200 wide and shifted by
             // -300 from there, so it covers -100 to 100: under the pointer, yet outside the mask.
             GameObject* m = uitest::MakeRect("Mask", c, {300, 0}, {100, 100});
             m->AddComponent<RectMask2D>();
             GameObject* b = box(m, "B", log);
             b->GetComponent<RectTransform>()->anchoredPosition = {-300,
                                                                   0};  // over the centre, outside the mask
         },
         "A"},
        {"an inactive object is not hit",
         [&](UiRouting&, GameObject* c, std::vector<std::string>& log) {
             // The only box in the scene, so the press finds nothing at all.
             box(c, "A", log)->SetActive(false);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so that boxes of the last one cannot be hit. The canvas
        // pointer belongs to the old scene and has to be replaced with it.
        NewScene();
        canvas = uitest::MakeCanvas();
        log.clear();
        c.build(*this, canvas, log);
        Gesture(kCentre);
        if (c.winner) {
            EXPECT_TRUE(Logged(std::string(c.winner) + ":click")) << c.label;
            // Exactly one click in the whole log: the winner takes it and nothing beneath, nor a
            // parent, gets it as well.
            EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.ends_with(":click"); }), 1)
                << c.label;
        } else {
            EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](auto& e) { return e.ends_with(":click"); }))
                << c.label;
        }
    }
}

TEST_F(UiRouting, MovingBeyondTheDragThresholdMakesADragNotAClick) {
    struct Case {
        Vector2 move;
        bool clicks, drags;
    };
    // {4, 3} is a move of 5 pixels and still a click; 12 and 30 pixels are drags. The threshold
    // must lie between 5 and 12 for these to hold.
    const Case cases[] = {{{4, 3}, true, false}, {{30, 0}, false, true}, {{0, -12}, false, true}};
    for (const Case& c : cases) {
        NewScene();
        canvas = uitest::MakeCanvas();
        log.clear();
        // 400 wide, so even the 30 pixel move ends on the same object and the drop comes back to
        // it.
        GameObject* target = uitest::MakeImage("Drop", canvas, {0, 0}, {400, 400});
        target->AddComponent<uitest::Recorder>(&log, "T");
        Gesture(kCentre, c.move);
        EXPECT_TRUE(Logged("T:down"));
        EXPECT_TRUE(Logged("T:up"));
        // Down and up come in both outcomes; click and the drag events exclude each other.
        EXPECT_EQ(Logged("T:click"), c.clicks) << c.move.x << "," << c.move.y;
        EXPECT_EQ(Logged("T:begindrag"), c.drags);
        EXPECT_EQ(Logged("T:drag"), c.drags);
        EXPECT_EQ(Logged("T:drop"), c.drags);
        EXPECT_EQ(Logged("T:enddrag"), c.drags);
    }
    // Dropped on another object: the drop goes there, the end of the drag to the dragged one.
    NewScene();
    canvas = uitest::MakeCanvas();
    log.clear();
    uitest::MakeImage("Source", canvas, {-300, 0})->AddComponent<uitest::Recorder>(&log, "S");
    uitest::MakeImage("Target", canvas, {300, 0})->AddComponent<uitest::Recorder>(&log, "T");
    // Starts 300 left of the centre on Source and ends 300 right of it on Target.
    Gesture(kCentre + Vector2{-300, 0}, {600, 0});
    EXPECT_TRUE(Logged("T:drop"));
    EXPECT_FALSE(Logged("S:drop"));
    EXPECT_TRUE(Logged("S:enddrag"));
    EXPECT_FALSE(Logged("T:click"));
    EXPECT_FALSE(Logged("S:click"));

    // Even with nothing to drag, a press that wandered off and back is not a click.
    NewScene();
    canvas = uitest::MakeCanvas();
    auto* button = uitest::MakeImage("Button", canvas, {}, {400, 400})->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Input::Script().MoveMouse(kCentre).PressMouse();
    RunFrames(1);
    // 50 pixels is past the threshold but still inside the button, which reaches 200 to each side.
    // The click is thus lost through the distance moved and not through leaving the button.
    Input::Script().MoveMouse(kCentre + Vector2{50, 0});
    RunFrames(1);
    // Return and release fall in the same frame, so the pointer is back at its starting point when
    // the button is let go.
    Input::Script().MoveMouse(kCentre).ReleaseMouse();
    RunFrames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiRouting, HoverSendsEnterAndExitOnce) {
    uitest::MakeImage("A", canvas, {-300, 0})->AddComponent<uitest::Recorder>(&log, "A");
    Input::Script().MoveMouse(kCentre + Vector2{-300, 0});
    // Several frames at rest, so an enter sent again on every frame would show up in the log.
    RunFrames(3);
    EXPECT_TRUE(App().Get<UiService>().IsPointerOverUi());
    Input::Script().MoveMouse(kCentre + Vector2{300, 0});
    RunFrames(3);
    // Compares the whole log, which checks the order and that there was nothing besides these two.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:exit"}));
    EXPECT_FALSE(App().Get<UiService>().IsPointerOverUi());
}

TEST_F(UiRouting, HudButtonReportsPressAndReleaseAndGuardsAgainstStuckPresses) {
    auto* button = uitest::MakeImage("Gas", canvas, {}, {200, 200})->AddComponent<Button>();
    std::vector<std::string> events;
    button->onDown.Add([&] { events.push_back("down"); });
    button->onUp.Add([&] { events.push_back("up"); });
    button->onClick.Add([&] { events.push_back("click"); });
    // Held with a finger across frames, sliding a little: one down, one up, then the click.
    Input::Script().Touch(1, kCentre);
    RunFrames(5);
    // Five frames of holding give one event, not one for each frame.
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(button->IsPressed());
    // {3, 3} is a little over 4 pixels, short of a drag, so the click still follows.
    Input::Script().Touch(1, kCentre + Vector2{3, 3});
    RunFrames(1);
    Input::Script().ReleaseTouch(1);
    RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));

    // A panel hidden while the finger is down still releases the button.
    events.clear();
    Input::Script().Touch(2, kCentre);
    RunFrames(1);
    button->GetGameObject()->SetActive(false);
    // No frame runs between hiding and this check: the release is sent during SetActive itself.
    // There is no click, because the finger was never lifted on the button.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    Input::Script().ReleaseTouch(2);
    RunFrames(1);
    // Lifting the finger afterwards must not send a second up.
    EXPECT_EQ(events.size(), 2u);

    // Not interactable (itself or through a group): nothing fires.
    button->GetGameObject()->SetActive(true);
    events.clear();
    // Put on the canvas, above the button, so the button has to take the state from its ancestors.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Gesture(kCentre);
    EXPECT_TRUE(events.empty());
}

TEST_F(UiRouting, ColourAndScaleTransitionsFollowThePress) {
    GameObject* go = uitest::MakeImage("Button", canvas, {}, {200, 200});
    auto* button = go->AddComponent<Button>();
    button->transition = Selectable::Transition::ColorTintAndScale;
    // With no fade the tint reaches its target at once; otherwise one frame later it would be
    // somewhere between the two colours.
    button->colors.fadeDuration = 0;
    RunFrames(1);
    EXPECT_TRUE(Press(go));
    RunFrames(1);
    // Checks the tint the image currently shows, not its own colour property.
    EXPECT_EQ(go->GetComponent<Image>()->CurrentTint(), button->colors.pressedColor);
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 0.9f, 1e-5f);
    EXPECT_TRUE(Release(go));
    RunFrames(1);
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 1.0f, 1e-5f);
    button->SetInteractable(false);
    RunFrames(1);
    EXPECT_EQ(go->GetComponent<Image>()->CurrentTint(), button->colors.disabledColor);
}

TEST_F(UiRouting, HelpersPressByPathAndRefuseWhatAPlayerCouldNotReach) {
    GameObject* panel = uitest::MakeRect("Panel", canvas, {}, {600, 600});
    auto* button = uitest::MakeImage("Button", panel)->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    EXPECT_EQ(FindByPath("Canvas/Panel/Button"), button->GetGameObject());
    EXPECT_TRUE(Click("Canvas/Panel/Button"));
    EXPECT_EQ(clicks, 1);

    // Collects the log from here on, so that the warning for the refused press can be checked at
    // the end. It has to exist before the refusals.
    Log::Capture quiet;
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(Click("Canvas/Panel/Button"));
    // Put back so that the next refusal can only come from the panel being inactive.
    panel->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    panel->SetActive(false);
    EXPECT_EQ(FindByPath("Canvas/Panel/Button"), button->GetGameObject());  // found while hidden ...
    EXPECT_FALSE(Click("Canvas/Panel/Button"));                             // ... but not pressable
    // Still the one click from before: a refused press must not reach the button.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(quiet.Contains("not active", LogLevel::Warning));
}

TEST_F(UiRouting, TogglesInAGroupExcludeEachOther) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // Places the three at -150, 0 and 150, side by side.
        GameObject* go = uitest::MakeImage("T" + std::to_string(i), canvas, {i * 150.0f - 150, 0});
        GameObject* check = uitest::MakeImage("Check", go);
        auto* t = go->AddComponent<Toggle>();
        t->graphic = check->GetComponent<Image>();
        // Set before the toggle joins the group, and for the first one only, so the group starts
        // with a single toggle on.
        t->isOn = i == 0;
        t->SetGroup(group);
        toggles.push_back(t);
    }
    std::vector<bool> changes;
    // Added after the set-up, so that only changes made by the clicks are recorded.
    toggles[0]->onValueChanged.Add([&](bool on) { changes.push_back(on); });
    EXPECT_TRUE(Click(toggles[2]->GetGameObject()));
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_TRUE(toggles[2]->isOn);
    // The check mark is hidden by disabling its graphic, so this has to follow isOn.
    EXPECT_FALSE(toggles[0]->graphic->Enabled());
    // One call with false: the toggle switched off by the group reports it, and only once.
    EXPECT_EQ(changes, std::vector<bool>{false});
    // The last one on stays on unless the group allows none.
    Click(toggles[2]->GetGameObject());
    // Clicking the one that is on would leave the group empty, so it is kept on until
    // allowSwitchOff is set.
    EXPECT_TRUE(toggles[2]->isOn);
    group->allowSwitchOff = true;
    Click(toggles[2]->GetGameObject());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiRouting, TextFieldTakesTypingPasteAndKeepsToItsContentType) {
    GameObject* go = uitest::MakeImage("Id", canvas, {}, {600, 80});
    GameObject* label = uitest::MakeRect("Text", go, {}, {580, 70});
    auto* text = label->AddComponent<Text>();
    auto* field = go->AddComponent<InputField>();
    field->textComponent = text;
    field->contentType = InputField::ContentType::IdNumber;
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });
    RunFrames(1);

    EXPECT_TRUE(Click(go));
    EXPECT_TRUE(field->IsFocused());
    Input::Script().TypeText("11010519a49");
    RunFrames(1);
    // Eleven characters are typed and ten kept; the letter is dropped and typing goes on after it.
    EXPECT_EQ(field->text, "1101051949");  // letters are not part of an id number
    EXPECT_EQ(text->caretIndex, 10);       // the caret shows after the last digit
    Input::SetClipboardText("12313456789x99");
    // Control has to be down already when V is pressed for this to count as a paste.
    Input::Script().PressKey(KeyCode::LeftControl).PressKey(KeyCode::V);
    RunFrames(1);
    Input::Script().ReleaseKey(KeyCode::V).ReleaseKey(KeyCode::LeftControl);
    RunFrames(1);
    // Ten characters leave room for eight of an 18 character number, so "12313456" goes in and the
    // rest of the clipboard is dropped.
    EXPECT_EQ(field->text, "110105194912313456");  // 18 characters, the pasted x fell at the wrong place
    Input::Script().PressKey(KeyCode::Backspace);
    RunFrames(1);
    Input::Script().ReleaseKey(KeyCode::Backspace).TypeText("x");
    RunFrames(1);
    // Backspace took the final 6, leaving 17 characters. The x is now the 18th, where it is
    // accepted and stored as a capital.
    EXPECT_EQ(field->text, "11010519491231345X");
    EXPECT_EQ(text->text, "11010519491231345X");
    Input::Script().PressKey(KeyCode::Return);
    RunFrames(1);
    EXPECT_FALSE(field->IsFocused());
    // Return ends the editing and reports the final text a single time; the changes in between
    // sent nothing here.
    EXPECT_EQ(ended, std::vector<std::string>{"11010519491231345X"});

    // The checks also hold for text set in code, and for the other types.
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* in;
        const char* want;
    };
    using T = InputField::ContentType;
    // A limit of 0 means no limit. A minus counts only at the front and a decimal point only once,
    // while the digits after a refused one are kept. The last case counts characters and not
    // bytes: each of these takes three bytes in UTF-8, yet three of them fit.
    const Case cases[] = {
        {T::IntegerNumber, 0, "-12-3a4", "-1234"},
        {T::DecimalNumber, 0, "3.1.4", "3.14"},
        {T::Pin, 4, "12345", "1234"},
        {T::Alphanumeric, 0, "ab_1 c", "ab1c"},
        {T::Standard, 3, "汽车游戏", "汽车游"},
    };
    for (const Case& c : cases) {
        // Type and limit are set first, because SetText filters by whatever holds when it is
        // called.
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText(c.in);
        EXPECT_EQ(field->text, c.want) << c.in;
    }
    field->contentType = T::Password;
    // The last case left a limit of 3, which would cut the password short.
    field->characterLimit = 0;
    field->SetText("secret");
    // The label shows one star for each of the six characters.
    EXPECT_EQ(text->text, "******");
}

TEST_F(UiRouting, TextFieldTakesEveryPressAndRepeatInOrderWithTheTyping) {
    GameObject* go = uitest::MakeImage("Name", canvas, {}, {600, 80});
    auto* text = uitest::MakeRect("Text", go, {}, {580, 70})->AddComponent<Text>();
    auto* field = go->AddComponent<InputField>();
    field->textComponent = text;
    RunFrames(1);
    ASSERT_TRUE(Click(go));
    // A fast typist: two presses of Backspace and a caret move inside one frame.
    Input::Script().TypeText("abcd").PressKey(KeyCode::Backspace).ReleaseKey(KeyCode::Backspace);
    // The whole script falls into one frame and has to be played in order: "abcd" loses two
    // letters to become "ab", c makes "abc", the arrow puts the caret before the c, and d goes in
    // there, giving "abdc". Handling all the typing first and the keys afterwards would give
    // something else.
    Input::Script().PressKey(KeyCode::Backspace).ReleaseKey(KeyCode::Backspace);
    Input::Script().TypeText("c").PressKey(KeyCode::LeftArrow).TypeText("d");
    RunFrames(1);
    EXPECT_EQ(field->text, "abdc");
    // A held Backspace: the press, then the keyboard's repeats; the key's edge stays one.
    Input::Script().ReleaseKey(KeyCode::LeftArrow).PressKey(KeyCode::Backspace);
    RunFrames(1);
    // The caret stood after the d, so that is the letter removed and not the last one.
    EXPECT_EQ(field->text, "abc");
    Input::Script().RepeatKey(KeyCode::Backspace).RepeatKey(KeyCode::Backspace);
    RunFrames(1);
    // Repeats delete text but are not new presses: code that asks for the key's edge must not see
    // one.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));
    // Two repeats remove b and then a, which leaves the caret at the start, before the c.
    EXPECT_EQ(field->text, "c");
    EXPECT_EQ(text->caretIndex, 0);
}

TEST_F(UiRouting, ScrollViewDragsItsContentWithinBounds) {
    GameObject* view = uitest::MakeImage("View", canvas, {}, {400, 300});
    view->AddComponent<RectMask2D>();
    GameObject* content = uitest::MakeRect("Content", view, {}, {400, 900});
    auto* crt = content->GetComponent<RectTransform>();
    // Both anchors lie on the view's top edge and the pivot is the content's own top, so
    // anchoredPosition().y is how far the list has been scrolled, with 0 at the top. The sizeDelta
    // of {0, 900} keeps the view's width and makes it 900 tall.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 900};
    GameObject* itemGo = uitest::MakeImage("Item", content, {0, -100});
    auto* irt = itemGo->GetComponent<RectTransform>();
    irt->anchorMin = irt->anchorMax = {0.5f, 1};  // 100 below the top of the list
    auto* button = itemGo->AddComponent<Button>();
    int clicks = 0, ups = 0;
    button->onClick.Add([&] { ++clicks; });
    button->onUp.Add([&] { ++ups; });
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // With inertia the list would move on after the release and the positions checked below would
    // not be final.
    scroll->inertia = false;
    RunFrames(1);

    // Dragging a list item up scrolls the list; the item's press ends without a click.
    Vector2 item = ScreenPointOf(button->GetGameObject());
    Gesture(item, {0, 200});
    EXPECT_NEAR(crt->anchoredPosition().y, 200, 1.0f);
    EXPECT_EQ(clicks, 0);
    // The up is sent even though the scroll view took over the drag, so the button does not stay
    // pressed.
    EXPECT_EQ(ups, 1);
    // Clamped at the end of the content: 900 tall in a 300 view moves at most 600.
    Gesture(kCentre, {0, 1000});
    // From 200 a further 1000 would be 1200; it stops at 900 - 300 = 600.
    EXPECT_NEAR(crt->anchoredPosition().y, 600, 1.0f);
    Gesture(kCentre, {0, -2000});
    EXPECT_NEAR(crt->anchoredPosition().y, 0, 1.0f);
    // The normalized position runs the other way: 1 is the top of the list.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-3f);
}

TEST_F(UiRouting, AFlickKeepsTheListMovingThenItSettlesInsideItsBounds) {
    GameObject* view = uitest::MakeImage("View", canvas, {}, {400, 300});
    GameObject* content = uitest::MakeRect("Content", view);
    auto* crt = content->GetComponent<RectTransform>();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    // 3000 in a 300 view leaves 2700 to scroll, so the flick can run out without meeting an end.
    crt->sizeDelta = {0, 3000};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Elastic;
    RunFrames(1);
    // 120 pixels over three frames, 40 in each, so the list still has speed when the mouse is let
    // go.
    Gesture(kCentre, {0, 120});
    // Read straight after the frame of the release, as the mark the coasting is measured from.
    float atRelease = crt->anchoredPosition().y;
    RunFrames(10);
    float coasting = crt->anchoredPosition().y;
    EXPECT_GT(coasting, atRelease + 5);  // inertia carries it on
    RunSeconds(5);
    // Compared exactly: the speed has to come to a full stop, not just become small.
    EXPECT_EQ(scroll->Velocity(), Vector2{});
    // Dragged far past the top, the elastic edge brings it back to 0 once let go.
    Gesture(kCentre, {0, -2500});
    // Elastic lets the content go past its end while it is dragged, where Clamped would have held
    // it at 0.
    EXPECT_LT(crt->anchoredPosition().y, 0);
    RunSeconds(3);
    EXPECT_NEAR(crt->anchoredPosition().y, 0, 0.5f);
}
