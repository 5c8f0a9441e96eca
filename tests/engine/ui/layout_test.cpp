// Rect layout: anchors and pivot, the canvas scaler, grid positions, image fills.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Gives each test a new scene with one root canvas at sorting order 0, to which the test adds its
// own elements.
class UiLayout : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
        // Made after NewScene, so that the canvas belongs to the scene the test runs in.
        canvas = uitest::MakeCanvas();
    }
    GameObject* canvas = nullptr;
};

// Compares position and size within a hundredth of a unit. In the expected values x and y are the
// lower left corner, with y growing upwards. EXPECT rather than ASSERT lets one failure report all
// the wrong fields, and the label names the table row.
void ExpectRect(const Rect& got, const Rect& want, const std::string& label) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << label;
    EXPECT_NEAR(got.y, want.y, 0.01f) << label;
    EXPECT_NEAR(got.width, want.width, 0.01f) << label;
    EXPECT_NEAR(got.height, want.height, 0.01f) << label;
}

}  // namespace

// Along each axis the pivot lands at the parent's low edge, plus the anchor point, plus pos; the
// size is the anchor span plus sizeDelta, then scaled about the pivot. For the top-right case the
// pivot is at x 1160 - 10 = 1150 and y 640 - 20 = 620, so a 100 x 50 rect starts at 1050, 570.
TEST_F(UiLayout, AnchorsPivotAndScalePlaceTheRectOnScreen) {
    // Parent: 400 x 200 in the middle of a 1920 x 1080 screen -> x 760..1160, y 440..640.
    GameObject* parent = uitest::MakeRect("Parent", canvas, {}, {400, 200});
    struct Case {
        const char* label;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        float scale;
        Rect want;
    };
    // With stretched anchors the size is a difference from the parent's: -20 and -40 turn 400 x
    // 200 into 380 x 160, which leaves margins of 10 at the sides and 20 above and below.
    const Case cases[] = {
        {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, 1, {910, 515, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1, {770, 460, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, 1, {1050, 570, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, 1, {770, 460, 380, 160}},
        {"stretched across, pivot at its bottom",
         {0, .5f},
         {1, .5f},
         {.5f, 0},
         {0, 10},
         {0, 30},
         1,
         {760, 550, 400, 30}},
        {"scaled about the pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         2,
         {860, 490, 200, 100}},
        {"scaled about a corner pivot", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, 2, {760, 440, 200, 100}},
    };
    for (const Case& c : cases) {
        // Earlier children stay under the parent; it has no layout group, so siblings do not shift
        // one another.
        GameObject* child = uitest::MakeRect(c.label, parent);
        auto* rt = child->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        child->GetTransform()->SetLocalScale({c.scale, c.scale, 1});
        // Lays out without running a frame. It has to follow the assignments above, or WorldRect
        // would not reflect this case.
        App().Get<UiService>().LayoutNow();
        ExpectRect(rt->WorldRect(), c.want, c.label);
    }
}

// The canvas centre is at 960, 540, so a box moved to 1000, 600 must end with an anchored position
// of 40, 60.
TEST_F(UiLayout, MovingTheTransformMovesTheAnchoredPosition) {
    // Tweens and drags move the Transform; layout must keep the move, not undo it.
    GameObject* box = uitest::MakeRect("Box", canvas, {10, 0});
    auto* rt = box->GetComponent<RectTransform>();
    // Lays the box out at 970, 540 first, so that the move below is a change from a settled
    // position.
    RunFrames(1);
    box->GetTransform()->SetPosition({1000, 600, 0});
    // This layout pass has to carry the new position over into anchoredPosition instead of putting
    // the box back at 10, 0.
    RunFrames(1);
    EXPECT_NEAR(rt->anchoredPosition().x, 40, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 60, 1e-3f);
    EXPECT_NEAR(box->GetTransform()->Position().x, 1000, 1e-3f);
}

// Match 0 takes the width ratio to 1920 and match 1 the height ratio to 1080. Between them the
// blend is geometric: 2560 x 1080 has ratios 4/3 and 1, so match 0.5 gives the square root of 4/3,
// about 1.155, where a plain average would give 1.167.
TEST_F(UiLayout, ScalerFollowsWidthHeightOrABlend) {
    struct Case {
        Vector2 screen;
        float match;
        float want;
    };
    const Case cases[] = {
        {{1920, 1080}, 0, 1},
        {{1280, 720}, 0, 2.0f / 3},
        {{2560, 1080}, 0, 4.0f / 3},
        {{2560, 1080}, 1, 1},
        {{2560, 1080}, 0.5f, std::sqrt(4.0f / 3)},
        {{1920, 1440}, 1, 4.0f / 3},
    };
    // ComputeScale gets the screen size as an argument, so the scaler needs no canvas or game
    // object here.
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScale(c.screen), c.want, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// At 1280 x 720 the scale is 2/3. Sizes on the RectTransform stay in reference units while
// WorldRect is in screen pixels, so the two kinds of check below expect different numbers for the
// same full area.
TEST_F(UiLayout, CanvasCoversTheScreenInReferenceUnits) {
    RenderSettings s;
    s.width = 1280;
    s.height = 720;
    // Set before the frame runs, so that its layout already sees the smaller screen.
    App().Get<RenderService>().Configure(s);
    GameObject* full = uitest::MakeRect("Full", canvas);
    full->GetComponent<RectTransform>()->Stretch();
    GameObject* corner = uitest::MakeRect("Corner", canvas, {}, {192, 108});
    auto* crt = corner->GetComponent<RectTransform>();
    // With anchors and pivot all at the upper right and no offset, the rect sits flush in that
    // corner: 192 x 108 becomes 128 x 72, starting at 1280 - 128 = 1152 and 720 - 72 = 648.
    crt->anchorMin = crt->anchorMax = crt->pivot = {1, 1};
    RunFrames(1);
    EXPECT_NEAR(canvas->GetComponent<RectTransform>()->Size().x, 1920, 1e-2f);
    ExpectRect(full->GetComponent<RectTransform>()->WorldRect(), {0, 0, 1280, 720}, "full screen");
    // A tenth of the reference width stays a tenth of the screen.
    ExpectRect(crt->WorldRect(), {1152, 648, 128, 72}, "corner");
}

// Wanted positions are cell centres measured from the grid's upper left corner, so y is negative
// going down. Cells of 100 with a gap of 10 repeat every 110, which gives 50, 160, 270.
TEST_F(UiLayout, GridPlacesCellsByCornerAxisConstraintAndAlignment) {
    struct Case {
        const char* label;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        int count;
        TextAnchor align;
        std::vector<Vector2> want;  // anchoredPosition of each of 5 children (centre pivots)
    };
    using C = GridLayoutGroup;
    // The start corner sets the filling order, the alignment places the block as a whole. In the
    // centred case two columns take 210 of 320, so x starts at 55 + 50 = 105. Three rows take 320
    // of 220, so the block sticks out by 50 at the top and the first centre is at y 0.
    const Case cases[] = {
        {"flexible fits 3 columns",
         C::Corner::UpperLeft,
         C::Axis::Horizontal,
         C::Constraint::Flexible,
         0,
         TextAnchor::UpperLeft,
         {{50, -50}, {160, -50}, {270, -50}, {50, -160}, {160, -160}}},
        {"2 fixed columns",
         C::Corner::UpperLeft,
         C::Axis::Horizontal,
         C::Constraint::FixedColumnCount,
         2,
         TextAnchor::UpperLeft,
         {{50, -50}, {160, -50}, {50, -160}, {160, -160}, {50, -270}}},
        {"from the upper right",
         C::Corner::UpperRight,
         C::Axis::Horizontal,
         C::Constraint::Flexible,
         0,
         TextAnchor::UpperLeft,
         {{270, -50}, {160, -50}, {50, -50}, {270, -160}, {160, -160}}},
        {"columns first, 2 rows",
         C::Corner::UpperLeft,
         C::Axis::Vertical,
         C::Constraint::FixedRowCount,
         2,
         TextAnchor::UpperLeft,
         {{50, -50}, {50, -160}, {160, -50}, {160, -160}, {270, -50}}},
        {"from the lower left",
         C::Corner::LowerLeft,
         C::Axis::Horizontal,
         C::Constraint::Flexible,
         0,
         TextAnchor::UpperLeft,
         {{50, -160}, {160, -160}, {270, -160}, {50, -50}, {160, -50}}},
        {"2 columns centred",
         C::Corner::UpperLeft,
         C::Axis::Horizontal,
         C::Constraint::FixedColumnCount,
         2,
         TextAnchor::MiddleCenter,
         {{105, 0}, {215, 0}, {105, -110}, {215, -110}, {105, -220}}},
    };
    for (const Case& c : cases) {
        // The width of 320 is an exact fit for three cells and two gaps; a fourth column would
        // need 430.
        GameObject* grid = uitest::MakeRect(c.label, canvas, {}, {320, 220});
        auto* g = grid->AddComponent<GridLayoutGroup>();
        g->cellSize = {100, 100};
        g->spacing = {10, 10};
        g->startCorner = c.corner;
        g->startAxis = c.axis;
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        g->childAlignment = c.align;
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 5; ++i)
            kids.push_back(uitest::MakeRect("cell", grid)->GetComponent<RectTransform>());
        uitest::MakeRect("hidden", grid)->SetActive(false);  // inactive children take no cell
        App().Get<UiService>().LayoutNow();
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(kids[i]->anchoredPosition().x, c.want[i].x, 0.01f) << c.label << " child " << i;
            EXPECT_NEAR(kids[i]->anchoredPosition().y, c.want[i].y, 0.01f) << c.label << " child " << i;
            EXPECT_NEAR(kids[i]->Size().x, 100, 0.01f);
        }
        // Switches the checked grid off before the next case adds its own to the same canvas.
        grid->SetActive(false);
    }
}

// Checks how much of the rect is filled through the mesh area, and which side is filled through
// the sign of the mesh's centroid.
TEST_F(UiLayout, FilledImagesCoverTheirFillAmount) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float wantFraction;
        Vector2
            wantCentroidSign;  // sign of the filled part's centre relative to the rect centre (0 = centred)
    };
    using F = Image::FillMethod;
    // Origin 0 starts at the left or the bottom, 1 at the opposite side. Radial origins 0 to 3 are
    // bottom, right, top and left, and the fill runs clockwise: half a turn from the left covers
    // the top half, so its centre is at 0, +1.
    const Case cases[] = {
        {F::Horizontal, 0, 0.25f, 0.25f, {-1, 0}},
        {F::Horizontal, 1, 0.25f, 0.25f, {1, 0}},
        {F::Vertical, 0, 0.6f, 0.6f, {0, -1}},
        {F::Vertical, 1, 0.6f, 0.6f, {0, 1}},
        {F::Horizontal, 0, 1.0f, 1.0f, {0, 0}},
        {F::Horizontal, 0, -0.5f, 0.0f, {0, 0}},  // out of range amounts clamp
        {F::Radial360, 2, 0.25f, 0.25f, {1, 1}},  // from the top, clockwise: the upper right quarter
        {F::Radial360, 0, 0.25f, 0.25f, {-1, -1}},
        {F::Radial360, 1, 0.125f, 0.125f, {1, -1}},
        {F::Radial360, 3, 0.5f, 0.5f, {0, 1}},
        {F::Radial360, 0, 0.875f, 0.875f, {-1, 1}},  // the missing eighth is below right of centre
        {F::Radial360, 2, 1.5f, 1.0f, {0, 0}},
    };
    // One image serves all the rows; each row sets the method, origin and amount again before
    // building a new mesh.
    GameObject* go = uitest::MakeImage("Fill", canvas, {}, {200, 200});
    auto* img = go->GetComponent<Image>();
    img->type = Image::Type::Filled;
    App().Get<UiService>().LayoutNow();
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        UiMesh mesh;
        img->BuildMesh(mesh);
        std::string label = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                            std::to_string(c.origin) + " amount " + std::to_string(c.amount);
        // The radial amounts are multiples of an eighth because on a square each eighth of a turn
        // covers an eighth of the area, so the area fraction equals the amount.
        EXPECT_NEAR(mesh.Area() / (200 * 200), c.wantFraction, 1e-3f) << label;
        // An amount clamped to 0 gives no vertices and so no centroid; going on would divide by a
        // zero area.
        if (mesh.vertices.empty()) continue;
        Vector2 centroid;
        float area = 0;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Vector2 p = mesh.vertices[mesh.indices[i]].position,
                    q = mesh.vertices[mesh.indices[i + 1]].position,
                    r = mesh.vertices[mesh.indices[i + 2]].position;
            // Half the cross product of two edges is the triangle's area; the absolute value makes
            // the winding order irrelevant.
            float a = std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
            // A third of the corner sum is the triangle's own centroid, weighted here by its area
            // so that the way the shape is cut up does not affect the result.
            centroid += (p + q + r) * (a / 3);
            area += a;
        }
        centroid = centroid / area;
        // Offsets under one unit count as centred, to absorb rounding. The smallest real offset is
        // in the 0.875 case, about -4.8 across and 9.5 up, well clear of that limit.
        auto sign = [](float v) { return std::fabs(v) < 1.0f ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(sign(centroid.x), c.wantCentroidSign.x) << label;
        EXPECT_EQ(sign(centroid.y), c.wantCentroidSign.y) << label;
    }
    // Between the eighths the fill still grows with the amount.
    img->fillOrigin = 0;
    // The method is still Radial360 from the last table row, so a row of another method added at
    // the end would change this check. Off the eighths, area and amount need not match on a
    // square, so only the bounds 10000 and 15000 are tested.
    img->fillAmount = 0.3f;
    UiMesh mesh;
    img->BuildMesh(mesh);
    EXPECT_GT(mesh.Area(), 0.25f * 40000);
    EXPECT_LT(mesh.Area(), 0.375f * 40000);
}

// A sliced image is cut into three by three pieces with four vertices each, 36 in all. Their areas
// must add up to the whole panel.
TEST_F(UiLayout, SlicedImageKeepsItsCorners) {
    auto tex = Texture::FromRGBA(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255));
    GameObject* go = uitest::MakeImage("Panel", canvas, {}, {300, 100});
    auto* img = go->GetComponent<Image>();
    img->SetSprite(Sprite::Create(tex, {}, {0.5f, 0.5f}, 100, {8, 8, 8, 8}));
    img->type = Image::Type::Sliced;
    App().Get<UiService>().LayoutNow();
    UiMesh mesh;
    img->BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 9u * 4);
    EXPECT_NEAR(mesh.Area(), 300 * 100, 0.5f);
    // The bottom-left corner piece is 8 x 8 and samples the texture's 8 x 8 corner.
    const OverlayVertex& tr = mesh.vertices[2];
    // Vertex 2 is the first piece's inner corner, at -142, -42. Plain stretching would put the
    // texture's 8 pixels of 32 at 75 units from the left edge instead of 8.
    EXPECT_NEAR(tr.position.x, -150 + 8, 1e-3f);
    EXPECT_NEAR(tr.position.y, -50 + 8, 1e-3f);
    EXPECT_NEAR(tr.uv.x, 8.0f / 32, 1e-4f);
}

TEST_F(UiLayout, RowsAndColumnsStackChildrenAndFittersGrowToThem) {
    // A row: children keep their widths, spaced 10 apart after 5 of padding, centred vertically.
    GameObject* row = uitest::MakeRect("Row", canvas, {}, {600, 100});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->padding = RectOffset{5, 0, 0, 0};
    h->childAlignment = TextAnchor::MiddleLeft;
    std::vector<RectTransform*> cells;
    for (float w : {100.0f, 50.0f, 80.0f})
        cells.push_back(uitest::MakeRect("c", row, {}, {w, 40})->GetComponent<RectTransform>());
    // A column that sizes its children's width and grows to hold them.
    GameObject* col = uitest::MakeRect("Column", canvas, {}, {200, 10});
    // Children keep their height of 50 while their width goes from 30 to the column's 200. The
    // fitter has to replace the starting height of 10.
    auto* v = col->AddComponent<VerticalLayoutGroup>();
    v->spacing = 4;
    v->childControlWidth = true;
    col->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(uitest::MakeRect("i", col, {}, {30, 50})->GetComponent<RectTransform>());
    App().Get<UiService>().LayoutNow();
    App().Get<UiService>().LayoutNow();  // the fitter reads the sizes the group set the pass before

    // Each centre is the padding, the widths and gaps before it, then half its own width: 55, 140
    // and 215.
    const float wantX[] = {5 + 50, 5 + 100 + 10 + 25, 5 + 100 + 10 + 50 + 10 + 40};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cells[i]->anchoredPosition().x, wantX[i], 0.01f) << i;
        EXPECT_NEAR(cells[i]->anchoredPosition().y, -50, 0.01f) << i;  // centred in 100
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(items[i]->Size().x, 200, 0.01f);
        // Items of 50 with a gap of 4 repeat every 54, so the centres lie 25, 79 and 133 below the
        // top.
        EXPECT_NEAR(items[i]->anchoredPosition().y, -(25 + i * 54.0f), 0.01f) << i;
    }
    EXPECT_NEAR(col->GetComponent<RectTransform>()->Size().y, 3 * 50 + 2 * 4, 0.01f);
}

// Builds one element per rule, then reads the submitted overlay commands back and looks for the
// trace of each: sort order, halved alpha, clip rect and glyph positions.
TEST_F(UiLayout, TheOverlayGetsCanvasOrderGroupAlphaClipsAndCrispText) {
    GameObject* top = uitest::MakeCanvas("Top", 5);
    uitest::MakeImage("OnTop", top)->GetComponent<Image>()->color = Color::Red();
    GameObject* faded = uitest::MakeImage("Faded", canvas, {-400, 0});
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* gone = uitest::MakeImage("Invisible", canvas, {400, 0});
    gone->AddComponent<CanvasGroup>()->alpha = 0;
    GameObject* mask = uitest::MakeRect("Mask", canvas, {0, 300}, {200, 100});
    mask->AddComponent<RectMask2D>();
    uitest::MakeImage("Clipped", mask, {}, {400, 400});
    // The fractional position is deliberate: it puts the label between pixels, so the whole-pixel
    // check on its glyphs means something.
    GameObject* label = uitest::MakeRect("Label", canvas, {0.3f, -300.6f}, {400, 80});
    auto* text = label->AddComponent<Text>();
    text->text = "速度 km/h";
    text->fontSize = 33;
    RunFrames(1);

    auto& render = App().Get<RenderService>();
    auto& overlay = render.Overlay();
    // Drops whatever the frame above may have left, so that the emptiness check concerns the next
    // Layout call alone.
    overlay.Clear();
    App().Get<UiService>().Layout();
    EXPECT_TRUE(overlay.Empty()) << "the null backend draws nothing, so no meshes are built for it";
    // From here layout fills the overlay even though nothing is drawn, which the checks below
    // depend on.
    render.KeepOverlay(true);
    App().Get<UiService>().Layout();
    auto order = overlay.DrawOrder();
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back()->sortOrder, 5);  // the higher canvas draws last
    // The checks in the loop run only for commands of the right kind, so without these flags a
    // missing clip or missing text would pass unnoticed.
    bool sawHalf = false, sawClip = false, sawGlyphs = false;
    for (const OverlayCommand* c : overlay.DrawOrder()) {
        // Commands share one vertex and one index buffer; each covers the indexCount entries that
        // start at firstIndex.
        for (uint32_t i = c->firstIndex; i < c->firstIndex + c->indexCount; ++i) {
            const OverlayVertex& v = overlay.vertices[overlay.indices[i]];
            EXPECT_GT(v.color.a, 0.0f);  // nothing fully transparent is submitted
            sawHalf = sawHalf || std::fabs(v.color.a - 0.5f) < 1e-4f;
        }
        if (c->clip) {
            sawClip = true;
            // The mask's centre is at 960, 840, so its 200 x 100 rect starts at 860, 790. The 400
            // x 400 image inside must not widen it.
            EXPECT_NEAR(c->clipRect.x, 860, 0.01f);
            EXPECT_NEAR(c->clipRect.y, 790, 0.01f);
            EXPECT_NEAR(c->clipRect.width, 200, 0.01f);
        }
        // The label sets no font, so its glyphs are recognised by the default font's atlas
        // texture.
        if (c->texture && c->texture == App().Get<UiService>().DefaultFont()->Atlas()) {
            sawGlyphs = true;
            for (uint32_t i = c->firstIndex; i < c->firstIndex + c->indexCount; ++i) {
                Vector2 p = overlay.vertices[overlay.indices[i]].position;
                EXPECT_NEAR(p.x, std::round(p.x), 1e-3f);  // whole pixels, though the label sits at .3
                EXPECT_NEAR(p.y, std::round(p.y), 1e-3f);
            }
        }
    }
    EXPECT_TRUE(sawHalf);
    EXPECT_TRUE(sawClip);
    EXPECT_TRUE(sawGlyphs);
}
