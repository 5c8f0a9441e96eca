/*
 * Turns a camera's settings and its object's transform into view and projection matrices, and
 * converts points between world, viewport and screen space. The pixel rectangle gives the aspect
 * ratio, which feeds the projection and the way back to world space; nothing is cached, so changed
 * settings count from the next call. World to viewport goes through the matrices, while viewport
 * to world is solved straight from the field of view or orthographic size, so the two paths must
 * change together. Enabling a camera registers it with RenderService and disabling removes it.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderService.h"
#include "engine/serial/Reflect.h"

namespace engine {

ENGINE_ENUM(CameraClearFlags, CameraClearFlags,
            {{CameraClearFlags::Skybox, "Skybox"},
             {CameraClearFlags::SolidColor, "SolidColor"},
             {CameraClearFlags::Depth, "Depth"},
             {CameraClearFlags::Nothing, "Nothing"}});

ENGINE_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect)
        .Field("targetDisplay", &Camera::targetDisplay);
}

// Searches the registered cameras on each call and keeps no result, so a retagged or disabled
// camera is noticed at once. Callers must expect nullptr, also when there is no app or render
// service.
Camera* Camera::Main() {
    App* app = App::TryCurrent();
    if (!app) return nullptr;
    auto* rs = app->Find<RenderService>();
    if (!rs) return nullptr;
    for (Camera* c : rs->Cameras())
        if (c->IsActiveAndEnabled() && c->GetGameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

// Clamps the edges, not the size, so a rect hanging off the target keeps only the part on it: x
// -0.25 with width 0.5 has edges 0 and 0.25, which is 480 of 1920 pixels. Without an app, 1920 x
// 1080 stands in for the screen.
Rect Camera::PixelRect() const {
    Vector2 size{1920, 1080};
    if (App* app = App::TryCurrent()) size = app->Get<RenderService>().ScreenSize();
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect(x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y);
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    Transform* t = GetTransform();
    if (!t) return {};
    // Scale never reaches the view: a scaled camera parent must not squash the picture.
    return Matrix4x4::Rotate(Quaternion::Inverse(t->Rotation())) * Matrix4x4::Translate(-t->Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    // Keeps the depth range from being empty or reversed: near 0 and far 0 become 0.0001 and
    // 0.0011.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return Matrix4x4::Orthographic(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Matrix4x4 view = WorldToCameraMatrix();
    Vector3 v = view.MultiplyPoint3x4(world);
    Vector4 clip = ProjectionMatrix() * Vector4{v.x, v.y, v.z, 1.0f};
    // Keeps the divide finite for points level with the camera. The returned z is the view-space
    // distance, not the projected depth.
    float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    Rect r = PixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = PixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    Transform* t = GetTransform();
    if (!t) return {};
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
    float aspect = Aspect();
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect, ny * orthographicSize, z};
    } else {
        // Half the view height at one metre: 60 degrees gives 0.577, so at z = 10 the top edge is
        // 5.77 metres above the axis.
        float th = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = {nx * z * th * aspect, ny * z * th, z};
    }
    // Applies rotation and position but no scale, to match WorldToCameraMatrix.
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Joins two points of the same viewport position one metre apart in depth. This serves both
// projections: in an orthographic view the points share their sideways offset, so the ray runs
// along the camera's forward.
Ray Camera::ViewportPointToRay(Vector3 vp) const {
    Vector3 a = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    Vector3 b = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1.0f});
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() {
    if (App* app = App::TryCurrent()) app->Get<RenderService>().Register(this);
}

void Camera::OnDisable() {
    if (App* app = App::TryCurrent())
        if (auto* rs = app->Find<RenderService>()) rs->Unregister(this);
}

}  // namespace engine
