/*
 * Scrolls a content rect inside a viewport by drag, wheel, inertia or a normalised position. The
 * input handlers and LateUpdate work out a wanted anchoredPosition, correct it with
 * CalculateOffset according to the movement type, and pass it to SetContentPosition, which moves
 * the content and raises onValueChanged. Dragging and coasting share velocity_: LateUpdate
 * measures it while dragging_ is set and spends it after release. Geometry is compared in the
 * viewport's local space.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_ENUM(ScrollMovementType, ScrollRect::MovementType,
            {{ScrollRect::MovementType::Unrestricted, "Unrestricted"},
             {ScrollRect::MovementType::Elastic, "Elastic"},
             {ScrollRect::MovementType::Clamped, "Clamped"}});
ENGINE_COMPONENT(ScrollRect) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::LocalPointer(Vector2 screen) const {
    RectTransform* v = View();
    return v ? v->ScreenToLocal(screen) : screen;
}

// Without content or a view, both rects come out equal, so nothing sticks out and there is no
// range to scroll.
void ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    view = v ? v->GetRect() : Rect{};
    if (!c || !v) {
        contentBounds = view;
        return;
    }
    // Both transforms must be current before the corners are converted, or a position set earlier
    // in the frame would be missed.
    v->ApplyChain();
    c->Apply();
    // Content corners brought into the viewport's space (handles content under nested objects).
    Rect r = c->GetRect();
    Transform* ct = c->GetTransform();
    Transform* vt = v->GetTransform();
    // Inverted start values, so the first corner replaces all four.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 corner : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMax(), r.yMax()}}) {
        Vector3 w = ct->TransformPoint({corner.x, corner.y, 0});
        Vector3 l = vt->InverseTransformPoint(w);
        x0 = std::min(x0, l.x);
        y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x);
        y1 = std::max(y1, l.y);
    }
    contentBounds = {x0, y0, x1 - x0, y1 - y0};
}

// Returns the correction that brings the content back to the view's edges if it were moved by
// `delta`; zero means the move is within bounds. An axis with scrolling off gets no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    if (movementType == MovementType::Unrestricted) return {};
    Rect view, cb;
    Bounds(view, cb);
    RectTransform* c = content.Get();
    Vector2 pivot = c ? c->pivot() : Vector2{0.5f, 0.5f};
    Vector2 offset;
    auto axis = [&](float viewMin, float viewMax, float min, float max, float pv, float d) {
        min += d;
        max += d;
        float excess = (viewMax - viewMin) - (max - min);
        // The content is padded to the view's size, split by pivot. In a view of 0..200, content
        // at 0..120 with pivot 1 becomes -80..120, so the result is 80 and the content ends flush
        // with the top at 80..200.
        if (excess > 0) {  // content smaller than the view: keep it where its pivot says
            min -= excess * pv;
            max += excess * (1 - pv);
        }
        // After padding, the content is at least as large as the view, so at most one edge can
        // have a gap.
        if (min > viewMin) return viewMin - min;
        if (max < viewMax) return viewMax - max;
        return 0.0f;
    };
    if (horizontal) offset.x = axis(view.xMin(), view.xMax(), cb.xMin(), cb.xMax(), pivot.x, delta.x);
    if (vertical) offset.y = axis(view.yMin(), view.yMax(), cb.yMin(), cb.yMax(), pivot.y, delta.y);
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition().x;
    if (!vertical) p.y = c->anchoredPosition().y;
    // No event for an unchanged position, so a listener that sets the same position again does not
    // loop.
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    c->Apply();
    onValueChanged.Invoke(NormalizedPosition());
}

// A press stops any coasting at once, even if it never becomes a drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !content) return;
    dragging_ = true;
    // From where the finger went down, so the content stays under it (the threshold's
    // worth of movement is not lost).
    pointerStart_ = LocalPointer(e.pressPosition);
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Measured in the viewport's space, which does not move with the content, and from the drag's
    // start, so edge corrections do not add up from one event to the next.
    Vector2 delta = LocalPointer(e.position) - pointerStart_;
    Vector2 pos = contentStart_ + delta;
    // CalculateOffset expects a move from where the content is now, not from where the drag began.
    Vector2 offset = CalculateOffset(pos - content->anchoredPosition);
    if (movementType == MovementType::Clamped) {
        pos += offset;
    } else if (movementType == MovementType::Elastic) {
        // Past the edge the content follows the finger less and less.
        RectTransform* v = View();
        Vector2 viewSize = v ? v->Size() : Vector2{1, 1};
        // The overshoot grows ever slower and stays below the view's size: 100 past the edge of a
        // 200 view shows as (1 - 1 / 1.275) * 200, about 43.
        auto rubber = [](float over, float size) {
            return size > 0 ? (1 - 1 / (std::fabs(over) * 0.55f / size + 1)) * size * Mathf::Sign(over)
                            : over;
        };
        if (offset.x != 0) pos.x = pos.x + offset.x - rubber(offset.x, viewSize.x);
        if (offset.y != 0) pos.y = pos.y + offset.y - rubber(offset.y, viewSize.y);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vector2 d = e.scrollDelta * scrollSensitivity;
    // Wheel on a list that only scrolls sideways moves it sideways.
    if (!vertical && horizontal && d.x == 0) d.x = d.y;
    // Wheel away from the user shows what is above: the content moves down.
    Vector2 pos = content->anchoredPosition() + Vector2{d.x, -d.y};
    // The wheel stops at the edge even in Elastic mode; only Unrestricted lets it go past.
    pos += CalculateOffset(pos - content->anchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    // Skipped while dragging, when OnDrag places the content, and when it is at rest within
    // bounds.
    if (!dragging_ && (offset.SqrMagnitude() > 1e-6f || velocity_.SqrMagnitude() > 1e-6f)) {
        Vector2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float& p = axis == 0 ? pos.x : pos.y;
            float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0) {
                float target = p + off;
                // SmoothDamp also updates v, so speed left from the drag carries into the spring
                // back; the last hundredth is snapped to end the motion.
                p = Mathf::SmoothDamp(p, target, v, elasticity, dt);
                if (std::fabs(target - p) < 0.01f) {
                    p = target;
                    v = 0;
                }
            } else if (inertia) {
                // decelerationRate is the share of speed kept after one second, whatever the frame
                // rate: 0.25 leaves half after 0.5 s. Below 1 unit per second the content stops.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 o = CalculateOffset(pos - c->anchoredPosition());
            pos += o;
            // Drops the speed on the axis that hit an edge, so the content does not keep pushing
            // against it.
            if (o.x != 0) velocity_.x = 0;
            if (o.y != 0) velocity_.y = 0;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && hasPrevious_ && dt > 0) {
        Vector2 v = (c->anchoredPosition() - previousPosition_) / dt;
        // Blends the measured speed in over several frames, so one uneven frame does not decide
        // the throw: at dt = 0.02 the new value weighs 0.2.
        velocity_ = Vector2::Lerp(velocity_, v, dt * 10);
    }
    // Recorded on frames without a drag too, so a new drag's first speed is measured from the
    // previous frame.
    previousPosition_ = c->anchoredPosition;
    hasPrevious_ = true;
}

// 0 when the lower or left edges line up, 1 when the upper or right ones do. Content 500 long in a
// 200 view, starting 150 before it, gives 150 / 300 = 0.5. Overshoot gives values outside 0..1.
Vector2 ScrollRect::NormalizedPosition() {
    Rect view, cb;
    Bounds(view, cb);
    auto axis = [](float viewMin, float viewSize, float cMin, float cSize) {
        // Content that fits has no range to divide by, so the result is just 0 or 1.
        if (cSize <= viewSize + 1e-3f) return viewMin > cMin ? 1.0f : 0.0f;
        return (viewMin - cMin) / (cSize - viewSize);
    };
    return {axis(view.xMin(), view.width, cb.xMin(), cb.width),
            axis(view.yMin(), view.height, cb.yMin(), cb.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view, cb;
    Bounds(view, cb);
    Vector2 pos = c->anchoredPosition;
    // The inverse of NormalizedPosition, applied as a shift from the current bounds; an axis whose
    // content fits keeps its position.
    if (cb.width > view.width)
        pos.x += (view.xMin() - Mathf::Clamp01(p.x) * (cb.width - view.width)) - cb.xMin();
    if (cb.height > view.height)
        pos.y += (view.yMin() - Mathf::Clamp01(p.y) * (cb.height - view.height)) - cb.yMin();
    // Stops coasting, which would otherwise carry the content away from the position just set.
    velocity_ = {};
    SetContentPosition(pos);
}

}  // namespace engine::ui
