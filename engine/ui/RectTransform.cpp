/*
 * Turns anchors, pivot and offsets into a rect and a pivot position, and keeps the Transform in
 * step with them. Sizes are computed on demand by walking up the parents, so they hold no cached
 * state; positions reach the Transform only through Apply. World corners and bounds run the whole
 * chain first, while the screen conversions use whatever pose was last written.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"

namespace engine::ui {

ENGINE_COMPONENT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::ParentRect() const {
    Transform* t = GetTransform();
    Transform* p = t ? t->Parent() : nullptr;
    return p ? p->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

// Recurses up to the topmost RectTransform, whose sizeDelta is its size outright because it has no
// parent rect for its anchors to refer to.
Vector2 RectTransform::Size() const {
    RectTransform* parent = ParentRect();
    if (!parent) return sizeDelta();
    Vector2 ps = parent->Size();
    return {(anchorMax().x - anchorMin().x) * ps.x + sizeDelta().x,
            (anchorMax().y - anchorMin().y) * ps.y + sizeDelta().y};
}

Rect RectTransform::GetRect() const {
    Vector2 s = Size();
    return {-pivot().x * s.x, -pivot().y * s.y, s.x, s.y};
}

Vector2 RectTransform::PivotLocalPosition() const {
    RectTransform* parent = ParentRect();
    if (!parent) {
        Vector3 lp = GetTransform()->LocalPosition();
        return {lp.x, lp.y};
    }
    // The parent's rect is relative to the parent's pivot, so the result is too. With a parent 200
    // wide, pivot 0.5, both anchors at x = 1 and anchoredPosition -10: -100 + 200 - 10 = 90.
    Rect pr = parent->GetRect();
    Vector2 lo{pr.x + anchorMin().x * pr.width, pr.y + anchorMin().y * pr.height};
    Vector2 hi{pr.x + anchorMax().x * pr.width, pr.y + anchorMax().y * pr.height};
    Vector2 ref{lo.x + (hi.x - lo.x) * pivot().x, lo.y + (hi.y - lo.y) * pivot().y};
    return ref + anchoredPosition();
}

void RectTransform::Apply() {
    Transform* t = GetTransform();
    if (!t || !ParentRect()) return;  // a root (the canvas) is placed by its canvas
    Vector3 lp = t->LocalPosition();
    // The first pass has nothing to compare with, so the layout fields win over the Transform's
    // position. Later, 90 written and 95 found adds 5 to anchoredPosition; this must precede
    // computing the new position, or the move would be overwritten.
    if (hasWritten_ && (lp.x != written_.x || lp.y != written_.y))
        anchoredPosition += Vector2{lp.x - written_.x, lp.y - written_.y};
    Vector2 p = PivotLocalPosition();
    if (lp.x != p.x || lp.y != p.y) t->SetLocalPosition({p.x, p.y, lp.z});
    written_ = p;
    hasWritten_ = true;
}

void RectTransform::ApplyChain() {
    // Collected from child to root and applied in reverse, since a child's world position depends
    // on its ancestors' transforms.
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->ParentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Apply();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) {
    ApplyChain();
    Rect r = GetRect();
    Transform* t = GetTransform();
    corners[0] = t->TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = t->TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = t->TransformPoint({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::WorldRect() {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    Vector3 p = GetTransform()->InverseTransformPoint({screen.x, screen.y, 0});
    return {p.x, p.y};
}

Vector3 RectTransform::ScreenToWorldPoint(Vector2 screen) const {
    Vector2 local = ScreenToLocal(screen);
    return GetTransform()->TransformPoint({local.x, local.y, 0});
}

// Moves the lower-left edges and leaves the upper-right ones in place. With pivot 0.5, width 100
// and d = 10, the width becomes 90 and the pivot moves by 5, so OffsetMax is unchanged.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - OffsetMin();
    sizeDelta -= d;
    anchoredPosition += Vector2{d.x * (1 - pivot().x), d.y * (1 - pivot().y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - OffsetMax();
    sizeDelta += d;
    anchoredPosition += Vector2{d.x * pivot().x, d.y * pivot().y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    Vector2 ps = parent ? parent->Size() : Vector2{};
    if (axis == 0)
        sizeDelta = Vector2{size - ps.x * (anchorMax().x - anchorMin().x), sizeDelta().y};
    else
        sizeDelta = Vector2{sizeDelta().x, size - ps.y * (anchorMax().y - anchorMin().y)};
}

void RectTransform::Stretch() {
    anchorMin = Vector2{0, 0};
    anchorMax = Vector2{1, 1};
    anchoredPosition = Vector2{};
    sizeDelta = Vector2{};
}

}  // namespace engine::ui
