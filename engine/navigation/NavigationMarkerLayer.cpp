/*
 * Keeps the list of registered markers and turns each into a textured quad in the render overlay.
 * Layout() asks Placement() for a screen position and angle, then builds, rotates and submits the
 * quad. The list holds raw pointers, so markers must unregister before they die.
 */
#include "engine/navigation/NavigationMarkerLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"

namespace engine {

NavigationMarkerLayer& NavigationMarkerLayer::Instance() {
    return App::Current().Get<NavigationMarkerLayer>();
}

void NavigationMarkerLayer::Register(NavigationMarker* m) {
    // Registering twice has no effect, so a marker is not drawn twice.
    if (std::find(markers_.begin(), markers_.end(), m) == markers_.end()) markers_.push_back(m);
}
void NavigationMarkerLayer::Unregister(NavigationMarker* m) {
    std::erase(markers_, m);
}

bool NavigationMarkerLayer::Placement(const NavigationMarker& m, MarkerPlacement& out, Camera* camera) const {
    Camera* cam = camera ? camera : Camera::Main();
    // out is left untouched on failure, so read it only after a true result.
    if (!cam) return false;
    Vector3 sp = cam->WorldToScreenPoint(m.Target());
    out = NavigationMarker::Place(sp, app_.Get<RenderService>().ScreenSize(), m.edgePadding);
    return true;
}

void NavigationMarkerLayer::Layout() {
    if (!visible_ || markers_.empty()) return;
    auto& render = app_.Get<RenderService>();
    if (!render.OverlayDrawn()) return;
    auto& batch = render.Overlay();
    for (NavigationMarker* m : markers_) {
        if (!m->IsActiveAndEnabled()) continue;
        MarkerPlacement p;
        if (!Placement(*m, p)) return;  // no camera: nothing to point from
        Sprite* s = m->icon.Get();
        // Without a sprite the quad covers the full UV range and is submitted with a null texture.
        Rect uv = s ? s->UvRect() : Rect{0, 0, 1, 1};
        // The icon is drawn pointing down; at the edge it turns to point along the placement angle.
        float rot = (m->rotateAtEdge && !p.onScreen ? p.angle + 90.0f : 0.0f) * Mathf::Deg2Rad;
        float c = std::cos(rot), sn = std::sin(rot);
        Vector2 h = m->size * 0.5f;
        // Corners run bottom-left, top-left, top-right, bottom-right; uvs must keep the same
        // order.
        Vector2 corners[4] = {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
        Vector2 uvs[4] = {
            {uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
        OverlayVertex v[4];
        for (int i = 0; i < 4; ++i) {
            // Rotates about the icon's centre before moving it into place. For a target to the
            // right the angle is 0 and rot is 90 degrees, which turns the bottom tip (0, -h) to
            // (h, 0).
            Vector2 q{corners[i].x * c - corners[i].y * sn, corners[i].x * sn + corners[i].y * c};
            v[i] = {p.position + q, uvs[i], m->color};
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2.
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        batch.AddTriangles(v, idx, s ? s->texture : nullptr, std::nullopt, sortingOrder);
    }
}

}  // namespace engine
