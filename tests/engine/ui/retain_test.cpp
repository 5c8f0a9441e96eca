// The retained UI: a frame where nothing in the UI changed walks no tree and draws the same
// overlay; each kind of change walks once; a layout that had not settled walks until it has.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "engine/ui/UiService.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Builds one small UI in SetUp: a panel on a canvas holding a text, an image, a raw image and a
// second image, plus a car outside the canvas. Each test changes one of these and counts how often
// the UI service walked its tree, so a test must start from a layout that has already settled.
class UiRetained : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
        // The overlay is filled as in a window, so what is handed to the renderer can be read.
        App().Get<RenderService>().KeepOverlay(true);
        canvas = uitest::MakeCanvas();
        panel = uitest::MakeImage("Panel", canvas, {0, 0}, {600, 400});
        label = uitest::MakeRect("Label", panel, {0, 100}, {500, 80})->AddComponent<Text>();
        label->text = "关卡 1";
        label->fontSize = 40;
        icon = uitest::MakeImage("Icon", panel, {-200, -100}, {100, 100})->GetComponent<Image>();
        picture = uitest::MakeRect("Picture", panel, {200, -100}, {100, 100})->AddComponent<RawImage>();
        second = uitest::MakeImage("Second", panel, {0, -100}, {100, 100});
        car = GameObject::Create("Car");  // a 3D object beside the UI
        // Lets the new scene settle first. A walk still owed to building the objects would
        // otherwise be counted as caused by the test's own change.
        RunFrames(3);
    }
    // A running total since the service began counting, so only the difference between two
    // readings says anything.
    uint64_t Walks() { return App().Get<UiService>().LayoutWalks(); }
    /// Walks made by the next `frames` frames.
    int WalksOver(int frames) {
        // Read before the frames run, since the result is the growth of the total: 7 before and 9
        // after gives 2 walks. It counts walks and not frames, so it can exceed `frames`.
        uint64_t before = Walks();
        RunFrames(frames);
        return static_cast<int>(Walks() - before);
    }
    // A reference to the renderer's own batch, which later frames refill. Take a copy with
    // Vertices() before comparing across frames.
    const OverlayBatch& Overlay() { return App().Get<RenderService>().Overlay(); }

    // Plain pointers into the scene that SetUp made; the fixture does not own them.
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    Text* label = nullptr;
    Image* icon = nullptr;
    RawImage* picture = nullptr;
    GameObject* second = nullptr;
    GameObject* car = nullptr;
};

// Returns a copy on purpose, so that the vertices outlive the batch they came from.
std::vector<OverlayVertex> Vertices(const OverlayBatch& b) {
    return b.vertices;
}

// Exact and order-sensitive: the same vertices in another order count as different. Two empty
// lists are equal, so a caller has to check that something was drawn at all.
bool SameVertices(const std::vector<OverlayVertex>& a, const std::vector<OverlayVertex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || !(a[i].uv == b[i].uv) || !(a[i].color == b[i].color))
            return false;
    return true;
}

}  // namespace

TEST_F(UiRetained, FramesWithNoChangeWalkNothingAndDrawTheSameOverlay) {
    // The overlay is read after the frame: take it before the renderer clears it.
    App().Get<UiService>().Layout();
    std::vector<OverlayVertex> first = Vertices(Overlay());
    // Without this, two empty overlays would compare equal and the test would prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(WalksOver(10), 0);
    App().Get<UiService>().Layout();
    EXPECT_TRUE(SameVertices(Vertices(Overlay()), first)) << "the kept overlay is handed over as it was";
    // Reading a rect between frames lays out nothing when nothing changed.
    uint64_t before = Walks();
    App().Get<UiService>().LayoutNow();
    EXPECT_EQ(Walks(), before);
}

TEST_F(UiRetained, EachKindOfChangeWalksOnceAndTheNextFrameNotAgain) {
    // 2 x 2 pixels of 4 bytes each make the 16 bytes. Made before the table because the sprite
    // case captures it by reference.
    auto sprite = Sprite::Create(Texture::FromRGBA(2, 2, std::vector<uint8_t>(16, 255)));
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in this order on one scene and are not undone. "activated" needs "deactivated"
    // just before it, and the icon is disabled only after the cases that change how it is drawn. A
    // new case must leave a real change to make for those after it.
    const Case cases[] = {
        {"text", [&] { label->text = "关卡 2"; }},
        {"font size", [&] { label->fontSize = 32; }},
        {"colour",
         [&] {
             icon->color = Color{1, 0, 0, 1};
         }},
        {"sprite", [&] { icon->overrideSprite = sprite; }},
        {"a picture arriving",
         [&] {
             picture->runtimeTexture = Texture::FromRGBA(1, 1, {0, 0, 255, 255});
         }},
        {"fill", [&] { icon->fillAmount = 0.5f; }},
        {"rect",
         [&] {
             panel->GetComponent<RectTransform>()->sizeDelta = Vector2{640, 400};
         }},
        {"anchored position",
         [&] {
             second->GetComponent<RectTransform>()->anchoredPosition = Vector2{0, -120};
         }},
        {"transform of a UI node",
         [&] {
             panel->GetTransform()->SetLocalScale({1.5f, 1.5f, 1});
         }},
        {"rotation of a UI node",
         [&] {
             icon->GetTransform()->SetLocalEulerAngles({0, 0, 30});
         }},
        {"deactivated", [&] { second->SetActive(false); }},
        {"activated", [&] { second->SetActive(true); }},
        {"disabled graphic", [&] { icon->SetEnabled(false); }},
        {"sibling order", [&] { second->GetTransform()->SetAsFirstSibling(); }},
        {"canvas order", [&] { canvas->GetComponent<Canvas>()->sortingOrder = 3; }},
        {"canvas scaler", [&] { canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f; }},
        {"canvas group", [&] { panel->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
        {"screen size",
         [&] {
             // Starts from a copy of the current settings, so that only the size differs when they
             // are applied.
             RenderSettings s = App().Get<RenderService>().Settings();
             s.width = 1280;
             s.height = 720;
             App().Get<RenderService>().Configure(s);
         }},
        {"glyph atlas growth",
         [&] {
             Font* font = App().Get<UiService>().DefaultFont();
             ASSERT_NE(font, nullptr);
             // Asks for one new glyph after another until the atlas reports a change. The bound of
             // 4000 code points ends the loop if it never does, and the ASSERT below then tells
             // the two outcomes apart.
             uint64_t grown = font->AtlasChanges();
             for (char32_t cp = 0x4E00; font->AtlasChanges() == grown && cp < 0x4E00 + 4000; ++cp)
                 font->Glyph(cp, 96);
             ASSERT_NE(font->AtlasChanges(), grown);
         }},
    };
    for (const Case& c : cases) {
        c.change();
        // The first frame must take up the change in a single walk. The two frames after it show
        // that the change was cleared, and they leave the scene settled for the next case.
        EXPECT_EQ(WalksOver(1), 1) << c.what;
        EXPECT_EQ(WalksOver(2), 0) << c.what << ": nothing changed after it";
    }
}

TEST_F(UiRetained, WritesOfTheSameValueAndMovesOfOtherObjectsWalkNothing) {
    // The first three write back a value that is already there; the last two really move an
    // object, but one outside the canvas. The text is copied into a new string, so only a
    // comparison by content can find it unchanged.
    const std::function<void()> changes[] = {
        [&] { label->text = std::string(label->text()); },
        [&] { icon->color = icon->color(); },
        [&] {
            // The size SetUp gave the panel; the two must be kept equal or this becomes a real
            // change.
            panel->GetComponent<RectTransform>()->sizeDelta = Vector2{600, 400};
        },
        [&] {
            car->GetTransform()->SetPosition({3, 0, 40});
        },
        [&] {
            car->GetTransform()->Rotate({0, 45, 0});
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        EXPECT_EQ(WalksOver(1), 0) << "change " << i;
    }
}

TEST_F(UiRetained, AFadeWalksEveryFrameUntilItEndsAndTheCaretWalksWhenItBlinks) {
    icon->CrossFadeColor(Color{0.5f, 0.5f, 0.5f, 1}, 0.1f);
    int fading = WalksOver(6);  // 0.1 s at 60 frames a second
    // At least one walk for each of the six frames, as the tint differs in each.
    EXPECT_GE(fading, 6);
    // Spare frames for the end of the fade, so that rounding in the frame times cannot leak into
    // the count below.
    RunFrames(3);
    EXPECT_EQ(WalksOver(10), 0) << "the fade is over";
    EXPECT_EQ(icon->DrawColor(), (Color{0.5f, 0.5f, 0.5f, 1}));

    // The field sits on the label's own object and edits the label's text, so the blinking caret
    // shows up as a change of the label's caretIndex.
    auto* field = label->GetGameObject()->AddComponent<InputField>();
    field->textComponent = label;
    field->caretBlinkRate = 2;  // on a quarter second, off a quarter second
    field->ActivateInputField();
    // Gaining focus changes the label too; these frames keep that out of the count.
    RunFrames(2);
    int blinks = 0;
    int walks = 0;
    for (int i = 0; i < 60; ++i) {
        // Read before the frame and compared after it, so a blink is matched with the walk of the
        // very same frame.
        int caret = label->caretIndex;
        walks += WalksOver(1);
        blinks += label->caretIndex != caret;
    }
    // A change every quarter second is every 15 frames, so about 4 in 60 frames; 3 allows for
    // where in the cycle the count starts.
    EXPECT_GE(blinks, 3);
    EXPECT_EQ(walks, blinks) << "a walk for each blink and none between";
}

TEST_F(UiRetained, AGroupWhoseChildResizesItselfIsArrangedAgainUntilItSettles) {
    // A column of two rows; the first grows to fit its text, so the second moves down.
    GameObject* column = uitest::MakeRect("Column", canvas, {0, 0}, {400, 600});
    column->AddComponent<VerticalLayoutGroup>()->spacing = 10;
    GameObject* row = uitest::MakeRect("Row", column, {}, {400, 50});
    auto* text = row->AddComponent<Text>();
    text->fontSize = 30;
    text->text = "一";
    // The row sets its own height from its text, while the group above places the rows by their
    // heights. One walk can therefore leave the group with an outdated height.
    row->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* below = uitest::MakeRect("Below", column, {}, {400, 50});
    RunFrames(3);
    float y0 = below->GetComponent<RectTransform>()->anchoredPosition().y;

    text->text = "一\n二\n三";
    // Three frames but two walks: the third frame must find everything settled.
    EXPECT_EQ(WalksOver(3), 2) << "the change, then once more for the group";
    float y1 = below->GetComponent<RectTransform>()->anchoredPosition().y;
    // y grows upward, so lower on the screen is a smaller value. Two more lines at size 30 should
    // push the row down by more than 40.
    EXPECT_LT(y1, y0 - 40) << "the second row moved down under the taller first";
    // What it settled at is what a walk from scratch gives.
    App().Get<UiService>().MarkLayoutDirty();
    RunFrames(1);
    EXPECT_FLOAT_EQ(below->GetComponent<RectTransform>()->anchoredPosition().y, y1);
}

TEST_F(UiRetained, ARectReadRightAfterAChangeIsAlreadyLaidOut) {
    // A stretched child of the panel: code that resizes the panel and reads the child at once.
    GameObject* fill = uitest::MakeRect("Fill", panel);
    fill->GetComponent<RectTransform>()->Stretch();
    // Lays the child out at the old 600 x 400 first, so a stale rect would be noticed below.
    RunFrames(1);
    panel->GetComponent<RectTransform>()->sizeDelta = Vector2{300, 200};
    // No frame runs between the resize and the read; this call alone has to bring the child up to
    // date.
    App().Get<UiService>().LayoutNow();
    Rect r = fill->GetComponent<RectTransform>()->WorldRect();
    EXPECT_NEAR(r.width, 300, 0.01f);
    EXPECT_NEAR(r.height, 200, 0.01f);
}

TEST_F(UiRetained, APointerThatStaysStillSeesWhatChangesUnderIt) {
    // The mouse rests on the icon; each change takes the icon out from under it, and back.
    Vector2 at = ScreenPointOf(icon->GetGameObject());
    // The only mouse movement in the test. Whatever changes afterwards must be noticed without a
    // new pointer event.
    Input::Script().MoveMouse(at);
    RunFrames(2);
    auto* rt = icon->GetComponent<RectTransform>();
    struct Case {
        const char* what;
        std::function<void(bool away)> set;
    };
    const Case cases[] = {
        {"raycast target", [&](bool away) { icon->raycastTarget = !away; }},
        {"rect",
         [&](bool away) {
             // 500 units to the side is well clear of an icon 100 wide; -200 is its place from
             // SetUp.
             rt->anchoredPosition = Vector2{away ? 300.0f : -200.0f, -100};
         }},
        {"transform",
         [&](bool away) {
             // Translate is relative, so the way back has to undo exactly the same distance.
             icon->GetTransform()->Translate({away ? 500.0f : -500.0f, 0, 0});
         }},
        {"canvas group",
         [&](bool away) {
             panel->AddComponent<CanvasGroup>()->blocksRaycasts = !away;
             if (!away) Object::DestroyImmediate(panel->GetComponent<CanvasGroup>());
         }},
        {"active", [&](bool away) { icon->GetGameObject()->SetActive(!away); }},
    };
    auto& ui = App().Get<UiService>();
    // The pointer must really be on the icon at the start, or the "not the icon" checks below
    // would pass for nothing.
    ASSERT_TRUE(ui.IsPointerOverUi());
    ASSERT_EQ(ui.Raycast(at), icon->GetGameObject());
    for (const Case& c : cases) {
        c.set(true);
        RunFrames(1);
        // Compared with the icon and not with null, because the panel behind it may be hit
        // instead.
        EXPECT_NE(ui.Raycast(at), icon->GetGameObject()) << c.what;
        c.set(false);
        RunFrames(1);
        EXPECT_EQ(ui.Raycast(at), icon->GetGameObject()) << c.what << ", back";
    }
}
