// Layout groups: the shared base, GridLayoutGroup, the row/column groups, ContentSizeFitter.
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

ENGINE_RECORD(RectOffset) {
    t.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}
ENGINE_COMPONENT(LayoutGroup) {
    t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}
ENGINE_ENUM(GridCorner, GridLayoutGroup::Corner,
            {{GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
             {GridLayoutGroup::Corner::UpperRight, "UpperRight"},
             {GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
             {GridLayoutGroup::Corner::LowerRight, "LowerRight"}});
ENGINE_ENUM(GridAxis, GridLayoutGroup::Axis,
            {{GridLayoutGroup::Axis::Horizontal, "Horizontal"},
             {GridLayoutGroup::Axis::Vertical, "Vertical"}});
ENGINE_ENUM(GridConstraint, GridLayoutGroup::Constraint,
            {{GridLayoutGroup::Constraint::Flexible, "Flexible"},
             {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
             {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"}});
ENGINE_COMPONENT(GridLayoutGroup) {
    t.Base<LayoutGroup>()
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}
// Rows and columns share one Arrange and one PreferredSize, which ask MainAxis() for the
// direction: 0 lays children out along x, 1 along y.
ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup) {
    t.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}
ENGINE_COMPONENT(HorizontalLayoutGroup) {
    t.Base<HorizontalOrVerticalLayoutGroup>();
}
ENGINE_COMPONENT(VerticalLayoutGroup) {
    t.Base<HorizontalOrVerticalLayoutGroup>();
}
ENGINE_ENUM(FitMode, ContentSizeFitter::FitMode,
            {{ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
             {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"}});
ENGINE_COMPONENT(ContentSizeFitter) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

// ---- base -------------------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::Children() const {
    // Collects the children to place, in child order, which is also the layout order. Inactive
    // ones and those being destroyed take no space, so the others close the gap. The test is the
    // child's own active flag, so children still count while a parent is inactive. The pointers
    // are not owned; Arrange and PreferredSize each fetch a new list.
    std::vector<RectTransform*> out;
    for (Transform* c : GetTransform()->Children()) {
        GameObject* g = c->GetGameObject();
        if (!g->ActiveSelf() || g->IsDestroying()) continue;
        if (auto* rt = g->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Places one axis at a time (0 is x, 1 is y) and keeps the other axis's sizeDelta and
// anchoredPosition, so callers call it once for each axis. pos is the distance from the parent's
// left or top edge to the child's near edge. The child's own anchors are replaced.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Anchored to the parent's top-left; y grows downwards from the top edge.
    child->anchorMin = Vector2{0, 1};
    child->anchorMax = Vector2{0, 1};
    if (axis == 0) {
        child->sizeDelta = Vector2{size, child->sizeDelta().y};
        child->anchoredPosition = Vector2{pos + size * child->pivot().x, child->anchoredPosition().y};
    } else {
        child->sizeDelta = Vector2{child->sizeDelta().x, size};
        // Up is positive, so distances down are negated. The pivot is measured from the bottom,
        // hence 1 - pivot.y: pos 10 and size 40 with pivot y 0.5 give -30.
        child->anchoredPosition =
            Vector2{child->anchoredPosition().x, -pos - size * (1.0f - child->pivot().y)};
    }
}

// ---- grid -------------------------------------------------------------------------------

void GridLayoutGroup::CellCounts(int n, float width, float height, int& x, int& y) const {
    // Works out columns (x) and rows (y) for n children. A fixed count sets one of them and the
    // other is rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. Both stay at 1 or
    // more, so a constraintCount of 0 cannot cause a division by zero.
    if (constraint == Constraint::FixedColumnCount) {
        x = std::max(1, constraintCount());
        y = std::max(1, (n + x - 1) / x);
    } else if (constraint == Constraint::FixedRowCount) {
        y = std::max(1, constraintCount());
        x = std::max(1, (n + y - 1) / y);
    } else {
        // k cells need k * cell + (k - 1) * spacing, so k is (room + spacing) / (cell + spacing)
        // rounded down: 320 units with cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001
        // keeps a rounding error from turning an exact fit into one cell fewer. If cell plus
        // spacing is not positive there is nothing to divide by, so the count is n.
        x = cellSize().x + spacing().x <= 0
                ? std::max(1, n)
                : std::max(
                      1, static_cast<int>(std::floor((width - padding().Horizontal() + spacing().x + 0.001f) /
                                                     (cellSize().x + spacing().x))));
        y = cellSize().y + spacing().y <= 0
                ? std::max(1, n)
                : std::max(
                      1, static_cast<int>(std::floor((height - padding().Vertical() + spacing().y + 0.001f) /
                                                     (cellSize().y + spacing().y))));
    }
}

void GridLayoutGroup::Arrange() {
    auto children = Children();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    Vector2 size = GetComponent<RectTransform>()->Size();
    int cellsX = 1, cellsY = 1;
    CellCounts(n, size.x, size.y, cellsX, cellsY);
    // The corner's number holds two flags: odd starts at the right, 2 or more starts at the
    // bottom. The enum's order must keep to this.
    int cornerX = static_cast<int>(startCorner()) % 2, cornerY = static_cast<int>(startCorner()) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cellsX;
        // The block is only as wide as the children fill: 2 children in a 5-column grid give
        // actualX = 2, so they are aligned as a block of 2, not of 5.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, (n + perMain - 1) / perMain);
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, (n + perMain - 1) / perMain);
    }
    Vector2 required{actualX * cellSize().x + (actualX - 1) * spacing().x,
                     actualY * cellSize().y + (actualY - 1) * spacing().y};
    float startX = padding().left + (size.x - padding().Horizontal() - required.x) * AnchorX(childAlignment);
    float startY =
        padding().top + (size.y - padding().Vertical() - required.y) * AnchorFromTop(childAlignment);
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // perMain cells are filled before moving to the next line: with 3, the child at index
            // 5 lands at column 2, row 1, or for the vertical axis at column 1, row 2.
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Starting from the right or bottom mirrors the cell inside the block: with 3 columns, 0
        // becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[i], 0, startX + (cellSize().x + spacing().x) * px, cellSize().x);
        SetChildAlongAxis(children[i], 1, startY + (cellSize().y + spacing().y) * py, cellSize().y);
    }
}

Vector2 GridLayoutGroup::PreferredSize() {
    int n = static_cast<int>(Children().size());
    Vector2 size = GetComponent<RectTransform>()->Size();
    int cellsX = 1, cellsY = 1;
    // An empty grid is measured as if it had one child, so it asks for at least one cell besides
    // the padding.
    CellCounts(std::max(n, 1), size.x, size.y, cellsX, cellsY);
    // A flexible grid keeps its width and grows downwards.
    if (constraint == Constraint::Flexible) cellsY = std::max(1, (n + cellsX - 1) / cellsX);
    return {padding().Horizontal() + cellsX * cellSize().x + std::max(0, cellsX - 1) * spacing().x,
            padding().Vertical() + cellsY * cellSize().y + std::max(0, cellsY - 1) * spacing().y};
}

// ---- rows and columns ---------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto children = Children();
    if (children.empty()) return;
    int main = MainAxis(), cross = 1 - main;
    Vector2 size = GetComponent<RectTransform>()->Size();
    auto axisOf = [](Vector2 v, int a) { return a == 0 ? v.x : v.y; };
    float inner[2] = {size.x - padding().Horizontal(), size.y - padding().Vertical()};
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    int n = static_cast<int>(children.size());

    std::vector<float> mainSizes(n);
    float total = 0;
    for (int i = 0; i < n; ++i) {
        mainSizes[i] = axisOf(children[i]->Size(), main);
        total += mainSizes[i];
    }
    float room = inner[main] - spacing * (n - 1);
    // Children are resized along the main axis only with both control and expand, in equal shares:
    // 320 units, 3 children and spacing 10 leave 300, so 100 each. Otherwise they keep their
    // present sizes.
    if (control[main] && expand[main]) {
        for (auto& s : mainSizes) s = room / n;
        total = room;
    }
    float extra = inner[main] - (total + spacing * (n - 1));
    float align = main == 0 ? AnchorX(childAlignment) : AnchorFromTop(childAlignment);
    // With too little room extra is negative; the clamp starts the children at the padding edge,
    // so they run over at the far end only.
    float pos = (main == 0 ? padding().left : padding().top) + std::max(0.0f, extra) * align;
    for (int i = 0; i < n; ++i) {
        SetChildAlongAxis(children[i], main, pos, mainSizes[i]);
        pos += mainSizes[i] + spacing;
        float cs = control[cross] ? inner[cross] : axisOf(children[i]->Size(), cross);
        float crossAlign = cross == 0 ? AnchorX(childAlignment) : AnchorFromTop(childAlignment);
        float cp = (cross == 0 ? padding().left : padding().top) + (inner[cross] - cs) * crossAlign;
        SetChildAlongAxis(children[i], cross, cp, cs);
    }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    int main = MainAxis();
    float sum = 0, widest = 0;
    auto children = Children();
    for (auto* c : children) {
        Vector2 s = c->Size();
        // Lengths add up along the main axis, while across it the largest child decides. These are
        // the children's current sizes, including sizes set by an earlier Arrange.
        sum += main == 0 ? s.x : s.y;
        widest = std::max(widest, main == 0 ? s.y : s.x);
    }
    sum += spacing() * std::max(0, static_cast<int>(children.size()) - 1);
    Vector2 out = main == 0 ? Vector2{sum, widest} : Vector2{widest, sum};
    return out +
           Vector2{static_cast<float>(padding().Horizontal()), static_cast<float>(padding().Vertical())};
}

// ---- fitter -------------------------------------------------------------------------------

void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Vector2 preferred;
    // An enabled layout group decides before a Text on the same object; with neither, the size is
    // left alone. Both lengths are measured before either is set, so a new width has no effect on
    // the height found here.
    if (auto* group = GetComponent<LayoutGroup>(); group && group->Enabled())
        preferred = group->PreferredSize();
    else if (auto* text = GetComponent<Text>())
        preferred = {text->PreferredWidth(), text->PreferredHeight()};
    else
        return;
    if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, preferred.x);
    if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, preferred.y);
}

}  // namespace engine::ui
