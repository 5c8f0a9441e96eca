#pragma once
// ScrollRect: drags its content inside the viewport (its own rect unless viewport is set).
// Dragging moves content.anchoredPosition with the pointer on the enabled axes; Clamped
// keeps the content covering the viewport, Elastic lets it stretch past the edge while
// dragged and springs back after, Unrestricted does neither. With inertia the content
// keeps moving after release, slowing by decelerationRate per second (unscaled time, so
// lists still scroll while the game is paused). The mouse wheel scrolls too.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the elastic spring takes to bring the content back (about).
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the velocity kept after one second.
    float decelerationRate = 0.135f;
    /// Canvas units per wheel notch.
    float scrollSensitivity = 20.0f;

    /// Raised with the normalised position whenever the content moves.
    Event<Vector2> onValueChanged;

    Vector2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool Dragging() const { return dragging_; }
    /// 0 = left/bottom, 1 = right/top, per axis.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, NormalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({NormalizedPosition().x, v}); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

  private:
    RectTransform* View() const;
    /// Content and viewport bounds in the viewport's local space.
    void Bounds(Rect& view, Rect& contentBounds) const;
    /// How far the content must move to satisfy the movement type (0 when it does).
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    Vector2 LocalPointer(Vector2 screen) const;

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 velocity_;
    Vector2 previousPosition_;
    bool hasPrevious_ = false;
};

}  // namespace engine::ui
