#pragma once
// Layout groups place their active children (those with a RectTransform) at every layout
// pass, before the children are drawn or hit: they set the children's anchors to the
// parent's top-left, their anchoredPosition and (for the grid, or when asked) their size.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;

class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children now.
    virtual void Arrange() = 0;
    /// The size the children need (for ContentSizeFitter and scroll content).
    virtual Vector2 PreferredSize() = 0;

  protected:
    std::vector<RectTransform*> Children() const;
    /// Puts `child` at `pos` (from the parent's top-left, y downwards) with `size` along an axis.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
};

class GridLayoutGroup final : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange() override;
    Vector2 PreferredSize() override;

  private:
    void CellCounts(int n, float width, float height, int& x, int& y) const;
};

/// Children in a row (Horizontal) or a column (Vertical), spacing apart.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    /// Size the children along each axis: the cross axis fills, the main axis shares the room.
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Arrange() override;
    Vector2 PreferredSize() override;

  protected:
    virtual int MainAxis() const = 0;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  protected:
    int MainAxis() const override { return 0; }
};
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  protected:
    int MainAxis() const override { return 1; }
};

/// Resizes its own rect to the preferred size of its layout group (or Text) on each axis asked.
class ContentSizeFitter final : public Component {
  public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit();
};

}  // namespace engine::ui
