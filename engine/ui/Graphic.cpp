/*
 * Turns a UI graphic into a mesh and works out the colour it is drawn in. BuildMesh clears the
 * mesh, lets the subclass fill it, then passes the same mesh through the enabled effects in turn,
 * so an effect also copies what earlier ones added. Shadow and Outline append shifted copies and
 * then reorder the indices. No tint is stored per frame: CrossFadeColor records a start, a target
 * and a clock, and CurrentTint works out the value from the time when asked.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_COMPONENT(Graphic) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
ENGINE_COMPONENT(Shadow) {
    t.Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}
ENGINE_COMPONENT(Outline) {
    t.Base<Shadow>();
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::BuildMesh(UiMesh& mesh) const {
    mesh.Clear();
    PopulateMesh(mesh);
    if (mesh.vertices.empty()) return;
    for (auto& c : GetGameObject()->Components())
        if (auto* fx = dynamic_cast<const MeshEffect*>(c.get()); fx && fx->Enabled() && !fx->IsDestroying())
            fx->ModifyMesh(mesh);
}

void Graphic::BuildMesh(UiMesh& mesh, const std::vector<MeshEffect*>& effects) const {
    mesh.Clear();
    PopulateMesh(mesh);
    if (mesh.vertices.empty()) return;
    // The list comes from the caller and may have been gathered earlier, so each effect's state is
    // checked again before it runs.
    for (const MeshEffect* fx : effects)
        if (fx->Enabled() && !fx->IsDestroying()) fx->ModifyMesh(mesh);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
    detail::MarkUiChanged();
    // Must run before the fields below change: it reads the fade still under way, so a fade cut
    // off halfway goes on from the tint now shown instead of jumping.
    tintFrom_ = CurrentTint();
    tintTo_ = target;
    fadeUnscaled_ = ignoreTimeScale;
    fadeStart_ = ignoreTimeScale ? Time::UnscaledNow() : Time::Now();
    fadeDuration_ = duration;
}

Color Graphic::CurrentTint() const {
    // Without a duration the target applies at once, and the division below cannot divide by zero.
    if (fadeDuration_ <= 0) return tintTo_;
    double now = fadeUnscaled_ ? Time::UnscaledNow() : Time::Now();
    float t = static_cast<float>((now - fadeStart_) / fadeDuration_);
    return Color::Lerp(tintFrom_, tintTo_, t);
}

bool Graphic::TintFading() const {
    if (fadeDuration_ <= 0) return false;
    double now = fadeUnscaled_ ? Time::UnscaledNow() : Time::Now();
    return now - fadeStart_ < fadeDuration_;
}

// ---- effects ------------------------------------------------------------------------------

void Shadow::AppendCopy(UiMesh& mesh, size_t vertexCount, size_t indexCount, Vector2 offset) const {
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < vertexCount; ++i) {
        OverlayVertex v = mesh.vertices[i];
        v.position += offset;
        Color c = effectColor;
        if (useGraphicAlpha) c.a *= v.color.a;
        v.color = c;
        mesh.vertices.push_back(v);
    }
    // The copy keeps the vertex order, so adding base is enough: for a quad of 4 vertices the
    // first copy's index 2 becomes 6.
    for (size_t i = 0; i < indexCount; ++i) mesh.indices.push_back(mesh.indices[i] + base);
}

// Copies go first in the index list so the original draws over them.
static void MoveOriginalToEnd(UiMesh& mesh, size_t indexCount) {
    std::vector<uint32_t> reordered(mesh.indices.begin() + static_cast<long>(indexCount), mesh.indices.end());
    reordered.insert(reordered.end(), mesh.indices.begin(),
                     mesh.indices.begin() + static_cast<long>(indexCount));
    mesh.indices.swap(reordered);
}

void Shadow::ModifyMesh(UiMesh& mesh) const {
    size_t nv = mesh.vertices.size(), ni = mesh.indices.size();
    AppendCopy(mesh, nv, ni, effectDistance);
    MoveOriginalToEnd(mesh, ni);
}

void Outline::ModifyMesh(UiMesh& mesh) const {
    // The original's counts are taken once, since each copy grows the mesh; the original stays in
    // front until all four copies are made.
    size_t nv = mesh.vertices.size(), ni = mesh.indices.size();
    Vector2 d = effectDistance;
    for (Vector2 o : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
        AppendCopy(mesh, nv, ni, o);
    MoveOriginalToEnd(mesh, ni);
}

}  // namespace engine::ui
