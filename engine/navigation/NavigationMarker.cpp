/*
 * Ties a marker to the layer that draws it and works out where its icon belongs. Enabling
 * registers the marker and disabling removes it. Place() is pure geometry on a projected point, so
 * the layer can call it for whichever camera it uses.
 */
#include "engine/navigation/NavigationMarker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavigationMarkerLayer.h"
#include "engine/serial/Reflect.h"

namespace engine {

ENGINE_COMPONENT(NavigationMarker) {
    t.Field("icon", &NavigationMarker::icon)
        .Field("color", &NavigationMarker::color)
        .Field("offset", &NavigationMarker::offset)
        .Field("size", &NavigationMarker::size)
        .Field("edgePadding", &NavigationMarker::edgePadding)
        .Field("rotateAtEdge", &NavigationMarker::rotateAtEdge);
}

void NavigationMarker::OnEnable() {
    NavigationMarkerLayer::Instance().Register(this);
}

void NavigationMarker::OnDisable() {
    // Looks up without insisting on an App or a layer, because a marker may be disabled when
    // either is already gone.
    if (App* app = App::TryCurrent())
        if (auto* layer = app->Find<NavigationMarkerLayer>()) layer->Unregister(this);
}

Vector3 NavigationMarker::Target() const {
    return GetTransform()->Position() + offset;
}

MarkerPlacement NavigationMarker::Place(Vector3 sp, Vector2 screen, float pad) {
    MarkerPlacement out;
    Vector2 centre = screen * 0.5f;
    // Half extents of the padded area; a pad beyond half the screen collapses it to the centre
    // instead of going negative.
    float hx = std::max(0.0f, centre.x - pad), hy = std::max(0.0f, centre.y - pad);
    Vector2 p{sp.x, sp.y};
    bool behind = sp.z <= 0.0f;
    if (!behind && std::fabs(p.x - centre.x) <= hx && std::fabs(p.y - centre.y) <= hy) {
        out.onScreen = true;
        out.position = p;
        out.angle = -90.0f;
        return out;
    }
    // Behind the camera the projection comes out mirrored through the centre: undo that so
    // the marker points to the side the object really is on.
    Vector2 d = p - centre;
    if (behind) d = -d;
    if (d.SqrMagnitude() < 1e-6f) d = {0, -1};  // straight behind: point down
    // 1e30 means this axis never reaches its edge. The fallback above ensures that at least one
    // axis has a real factor.
    float tx = std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : 1e30f;
    // The smaller factor meets the nearer edge first. On 1920x1080 with pad 48, d = (1824, 492)
    // gives tx = 0.5 and ty = 1, so the icon lands at (1872, 786).
    float t = std::min(tx, ty);
    out.position = centre + d * t;
    out.angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    return out;
}

}  // namespace engine
