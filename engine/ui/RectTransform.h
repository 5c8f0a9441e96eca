#pragma once
// RectTransform: the 2D layout of a UI object, a component BESIDE its Transform.
//
// The Transform stays the single source of the object's pose: every layout pass the
// RectTransform writes its pivot's position into Transform::localPosition (x, y; z kept).
// Moves made through the Transform since the last pass (a tween, a drag) are folded back
// into anchoredPosition first, so both ways of moving an element agree. Rotation and scale
// are the Transform's own. Under a screen-space canvas the world position of an element is
// its pivot in screen pixels (origin bottom-left), because the canvas root sits at the
// screen centre with the canvas scale.
//
// Geometry follows the usual anchor model: the anchors are fractions of the parent rect;
// size = (anchorMax - anchorMin) * parentSize + sizeDelta; the pivot sits at
// lerp(anchorMin, anchorMax, pivot) of the parent rect plus anchoredPosition.
#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class GraphicRaycaster;
class LayoutGroup;
class Mask;
class MeshEffect;
class RectMask2D;

/// The components a layout visit of one object uses, found once per change of the object's
/// components (the UI service fills and reads them).
struct UiSlots {
    uint64_t version = 0;  // the owner's ComponentsVersion() they were found at; 0 = never
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;
    std::vector<MeshEffect*> effects;
};

class RectTransform final : public Component {
  public:
    Tracked<Vector2> anchorMin{Vector2{0.5f, 0.5f}};
    Tracked<Vector2> anchorMax{Vector2{0.5f, 0.5f}};
    Tracked<Vector2> pivot{Vector2{0.5f, 0.5f}};
    Tracked<Vector2> anchoredPosition;
    Tracked<Vector2> sizeDelta{Vector2{100, 100}};

    /// The RectTransform of the parent object, or nullptr.
    RectTransform* ParentRect() const;
    /// Width and height in local (canvas) units.
    Vector2 Size() const;
    /// The rect in local space, relative to the pivot: (-pivot.x * w, -pivot.y * h, w, h).
    Rect GetRect() const;
    /// Where the pivot sits in the parent's local space.
    Vector2 PivotLocalPosition() const;

    /// Corners in world space (screen pixels under an overlay canvas): bottom-left,
    /// top-left, top-right, bottom-right. Brings the chain of transforms up to date first.
    void GetWorldCorners(Vector3 corners[4]);
    /// Axis-aligned bounds of the world corners.
    Rect WorldRect();
    /// Screen point to this rect's local space (relative to the pivot).
    Vector2 ScreenToLocal(Vector2 screen) const;
    /// Screen point to the world point on this rect's plane (under an overlay canvas the
    /// world is the screen, so this is where a dragged icon goes).
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    bool ContainsScreenPoint(Vector2 screen) const { return Contains(GetRect(), ScreenToLocal(screen)); }

    /// Edges relative to the anchors (stretch layouts): offsetMin = bottom-left, offsetMax = top-right.
    Vector2 OffsetMin() const {
        return {anchoredPosition().x - sizeDelta().x * pivot().x,
                anchoredPosition().y - sizeDelta().y * pivot().y};
    }
    Vector2 OffsetMax() const {
        return {anchoredPosition().x + sizeDelta().x * (1 - pivot().x),
                anchoredPosition().y + sizeDelta().y * (1 - pivot().y)};
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Sets the size along an axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Stretches to fill the parent (anchors 0..1, no offsets).
    void Stretch();

    /// Adopts moves made through the Transform, then writes the pivot position into it.
    void Apply();
    /// Apply() on every ancestor RectTransform, root first, then on this one.
    void ApplyChain();

  private:
    static bool Contains(const Rect& r, Vector2 p) {
        return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
    }
    friend class UiService;
    Vector2 written_;
    bool hasWritten_ = false;
    UiSlots slots_;
};

}  // namespace engine::ui
