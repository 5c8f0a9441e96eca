#pragma once
// NavigationMarker: an on-screen pointer to its object (the next gate, the ghost car).
// While the object (plus offset) is in front of the main camera and inside the screen, the
// icon sits over it; otherwise the icon is clamped to the screen edge (edgePadding pixels in)
// on the line from the screen centre towards the object, rotated to point at it. Markers are
// drawn by the NavigationMarkerLayer, which can hide them all.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"

namespace engine {

/// Where a marker goes for a screen point (pixels, z = metres in front of the camera).
struct MarkerPlacement {
    bool onScreen = false;
    /// Pixels, origin bottom-left.
    Vector2 position;
    /// Direction the pointer points, degrees counter-clockwise from +x (-90 = down, at the
    /// object under an on-screen marker).
    float angle = -90.0f;
};

class NavigationMarker final : public Component {
  public:
    Asset<Sprite> icon;
    Color color = Color::White();
    /// World offset from the object's position (above a gate's centre ...).
    Vector3 offset;
    /// Icon size in pixels.
    Vector2 size{64, 64};
    /// How far inside the screen edge clamped markers stay (pixels).
    float edgePadding = 48.0f;
    /// Rotate the icon towards the object while it is clamped to the edge.
    bool rotateAtEdge = true;

    static MarkerPlacement Place(Vector3 screenPoint, Vector2 screenSize, float edgePadding);
    Vector3 Target() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
