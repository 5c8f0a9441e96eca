/*
 * Fits root canvases to the screen and works out the scale and the group state that apply to UI
 * objects. A canvas registers with the UI service while enabled; UpdateRoot then asks the scaler
 * on the same object for a factor and uses it twice, dividing the rect's size by it and scaling
 * the object by it, so that the two multiply back to the screen's pixels. Group state is separate:
 * it is gathered afresh from the ancestors on each call and nothing is stored.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

ENGINE_ENUM(RenderMode, RenderMode,
            {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
             {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
             {RenderMode::WorldSpace, "WorldSpace"}});
ENGINE_COMPONENT(Canvas) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("pixelPerfect", &Canvas::pixelPerfect);
}

ENGINE_ENUM(ScaleMode, CanvasScaler::ScaleMode,
            {{CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
             {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}});
ENGINE_ENUM(ScreenMatchMode, CanvasScaler::ScreenMatchMode,
            {{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
             {CanvasScaler::ScreenMatchMode::Expand, "Expand"},
             {CanvasScaler::ScreenMatchMode::Shrink, "Shrink"}});
ENGINE_COMPONENT(CanvasScaler) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

ENGINE_COMPONENT(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// ---- Canvas -------------------------------------------------------------------------------

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    static uint64_t serial = 0;
    // One counter serves all canvases, so enabling a canvas again gives it a higher serial than
    // those already enabled. It is set before Register, which therefore sees the new value.
    serial_ = ++serial;
    App::Current().Get<UiService>().Register(this);
}

void Canvas::OnDisable() {
    if (auto* s = App::Current().Find<UiService>()) s->Unregister(this);
}

bool Canvas::IsRootCanvas() const {
    // The walk starts at the parent, so the canvas never counts itself. A disabled canvas above is
    // passed over, which makes a canvas nested under it a root; overrideSorting plays no part
    // here.
    for (Transform* p = GetTransform()->Parent(); p; p = p->Parent())
        if (auto* c = p->GetGameObject()->GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

RectTransform* Canvas::Rect() const {
    return GetComponent<RectTransform>();
}

void Canvas::UpdateRoot(Vector2 screen) {
    auto* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler && scaler->Enabled() ? scaler->ComputeScale(screen) : 1.0f;
    // Written as a negated comparison so that NaN is caught along with zero, negative and tiny
    // factors; the divisions below rely on it.
    if (!(scaleFactor_ > 1e-4f)) scaleFactor_ = 1.0f;
    RectTransform* rt = Rect();
    if (!rt) return;
    rt->anchorMin = Vector2{0, 0};
    rt->anchorMax = Vector2{0, 0};
    rt->pivot = Vector2{0.5f, 0.5f};
    rt->anchoredPosition = Vector2{};
    // Both anchors sit on one point, so sizeDelta is the whole size. A 1280 x 720 screen at factor
    // 2/3 gives 1920 x 1080 units.
    rt->sizeDelta = Vector2{screen.x / scaleFactor_, screen.y / scaleFactor_};
    Transform* t = GetTransform();
    // A root canvas is the screen: its pose is not the object's to choose. It may still sit
    // under a plain object (a UI root kept across scenes), so set the world pose.
    Vector3 p{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (!(t->Position() == p)) t->SetPosition(p);
    Vector3 parentScale = t->Parent() ? t->Parent()->LossyScale() : Vector3::One();
    // The local scale must cancel the parents' scale: factor 2 under a parent scaled 0.5 needs a
    // local 4. A parent axis at or near zero cannot be cancelled and is taken as 1, which avoids
    // dividing by zero.
    auto safe = [](float v) { return std::fabs(v) > 1e-6f ? v : 1.0f; };
    Vector3 s{scaleFactor_ / safe(parentScale.x), scaleFactor_ / safe(parentScale.y),
              scaleFactor_ / safe(parentScale.z)};
    if (!(t->LocalScale() == s)) t->SetLocalScale(s);
    if (!(t->Rotation() == Quaternion::Identity())) t->SetRotation(Quaternion::Identity());
}

// ---- CanvasScaler ---------------------------------------------------------------------------

float CanvasScaler::ComputeScale(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Zero or negative sizes would break the divisions and logarithms below, so they give a
    // neutral factor.
    if (referenceResolution().x <= 0 || referenceResolution().y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    float sx = screen.x / referenceResolution().x, sy = screen.y / referenceResolution().y;
    switch (screenMatchMode) {
        // On a 1920 x 1200 screen with a 1920 x 1080 reference, the ratios are 1 and 1.11. Expand
        // takes 1, so the canvas grows to 1920 x 1200 units; Shrink takes 1.11, so it narrows to
        // 1728 x 1080.
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float m = std::clamp(matchWidthOrHeight(), 0.0f, 1.0f);
            // With sx 2, sy 0.5 and m 0.5 the logarithms 1 and -1 cancel to a factor of 1, where a
            // plain average would give 1.25.
            float logAvg = std::log2(sx) * (1 - m) + std::log2(sy) * m;
            return std::pow(2.0f, logAvg);
        }
    }
}

// ---- CanvasGroup ----------------------------------------------------------------------------

CanvasGroup::Effective CanvasGroup::Combined(const GameObject* go) {
    Effective e;
    // Starts at the object itself and goes up; alpha 0.5 here under a parent's 0.8 gives 0.4. A
    // null object yields the defaults.
    for (const GameObject* g = go; g; g = g->ParentObject()) {
        // Most objects have no group: the cached lookup says so without gathering a list.
        if (!g->GetComponent<CanvasGroup>()) continue;
        bool stop = false;
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->Enabled()) continue;
            e.alpha *= cg->alpha;
            e.interactable = e.interactable && cg->interactable;
            e.blocksRaycasts = e.blocksRaycasts && cg->blocksRaycasts;
            // The group that ignores its parents still counts itself, as do the others on its
            // object; only the objects above are left out. A disabled group cannot stop the walk.
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace engine::ui
