#pragma once
// Layout groups place their active children (those with a RectTransform) at every layout
// pass, before the children are drawn or hit: they set the children's anchors to the
// parent's top-left, their anchoredPosition and (for the grid, or when asked) their size.
#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;

class LayoutGroup : public Component {
  public:
    Tracked<RectOffset> padding;
    Tracked<TextAnchor> childAlignment = TextAnchor::UpperLeft;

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

    Tracked<Corner> startCorner = Corner::UpperLeft;
    Tracked<Axis> startAxis = Axis::Horizontal;
    Tracked<Vector2> cellSize{Vector2{100, 100}};
    Tracked<Vector2> spacing;
    Tracked<Constraint> constraint = Constraint::Flexible;
    Tracked<int> constraintCount = 2;

    void Arrange() override;
    Vector2 PreferredSize() override;

  private:
    void CellCounts(int n, float width, float height, int& x, int& y) const;
};

/// Children in a row (Horizontal) or a column (Vertical), spacing apart.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    Tracked<float> spacing = 0.0f;
    /// Size the children along each axis: the cross axis fills, the main axis shares the room.
    Tracked<bool> childControlWidth = false;
    Tracked<bool> childControlHeight = false;
    Tracked<bool> childForceExpandWidth = false;
    Tracked<bool> childForceExpandHeight = false;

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
    Tracked<FitMode> horizontalFit = FitMode::Unconstrained;
    Tracked<FitMode> verticalFit = FitMode::Unconstrained;
    void Fit();
};

}  // namespace engine::ui
