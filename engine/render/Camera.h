#pragma once
// Camera: renders the scene from its object's transform, looking along its +Z (forward),
// Y up, in the engine's left-handed frame. Cameras draw in ascending depth; a camera with
// clear flags Depth draws over the ones before it (a HUD or picture-in-picture camera).
//
// Screen points are pixels with the origin at the bottom-left of the render target; their
// z is the distance in metres in front of the camera. Viewport points are 0..1.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Component {
  public:
    /// Vertical field of view in degrees; typical 60.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the vertical view size in metres, for orthographic cameras.
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    /// Bit per layer drawn; all by default.
    uint32_t cullingMask = 0xFFFFFFFFu;
    /// Normalised viewport on the target: (0, 0, 1, 1) is the whole target.
    Rect rect{0, 0, 1, 1};
    int targetDisplay = 0;

    /// The enabled camera on an active object tagged "MainCamera" (first found), or nullptr.
    static Camera* Main();

    /// Pixel rectangle of the viewport on the current render target.
    Rect PixelRect() const;
    float Aspect() const;
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    /// Projection x view.
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    /// World point -> (pixel x, pixel y, metres in front). Points behind give a negative z.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// (pixel x, pixel y, metres in front) -> world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// From the near plane through the pixel (z of the point ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
