/*
 * Picks the materials a renderer draws with and signs the renderer in and out of the render
 * service. Each slot has a shared material and, once GetMaterial has been called for it, a private
 * copy that DrawnMaterial prefers from then on. The mesh comes from the MeshFilter each time
 * bounds are asked for, so nothing about it is stored here.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderService.h"
#include "engine/serial/Reflect.h"

namespace engine {

ENGINE_ENUM(ShadowCastingMode, ShadowCastingMode,
            {{ShadowCastingMode::Off, "Off"},
             {ShadowCastingMode::On, "On"},
             {ShadowCastingMode::TwoSided, "TwoSided"},
             {ShadowCastingMode::ShadowsOnly, "ShadowsOnly"}});

ENGINE_COMPONENT(MeshRenderer) {
    t.Field("materials", &MeshRenderer::sharedMaterials)
        .Field("shadowCastingMode", &MeshRenderer::shadowCastingMode)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

// The returned pointer is owned by instances_, so SetSharedMaterials ends its life. Once the copy
// exists, later edits to the shared material no longer show on this renderer.
Material* MeshRenderer::GetMaterial(int index) {
    if (index < 0 || index >= static_cast<int>(sharedMaterials.size())) return nullptr;
    if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
    auto& inst = instances_[static_cast<size_t>(index)];
    if (!inst) {
        const auto& shared = sharedMaterials[static_cast<size_t>(index)].ptr;
        // A slot with no shared material gets a default "Standard" one, so a valid index never
        // yields nullptr.
        inst = shared ? shared->Clone() : std::make_shared<Material>();
    }
    return inst.get();
}

std::vector<Material*> MeshRenderer::Materials() {
    std::vector<Material*> out;
    for (int i = 0; i < static_cast<int>(sharedMaterials.size()); ++i) out.push_back(GetMaterial(i));
    return out;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    sharedMaterials.clear();
    for (auto& m : materials) sharedMaterials.emplace_back(m ? m->name : std::string(), m);
    // Old copies must go, or DrawnMaterial would keep returning them in place of the new
    // materials.
    instances_.clear();
}

// Makes no copies, so drawing leaves untouched slots shared. The index is clamped: with 2 slots,
// index 5 gives slot 1. The result is nullptr with no slots, or for an empty slot without a copy.
const Material* MeshRenderer::DrawnMaterial(int index) const {
    if (sharedMaterials.empty()) return nullptr;
    size_t i =
        static_cast<size_t>(std::min(std::max(index, 0), static_cast<int>(sharedMaterials.size()) - 1));
    if (i < instances_.size() && instances_[i]) return instances_[i].get();
    return sharedMaterials[i].ptr.get();
}

MeshFilter* MeshRenderer::Filter() const {
    return GetComponent<MeshFilter>();
}

Bounds MeshRenderer::WorldBounds() const {
    Transform* t = GetTransform();
    MeshFilter* f = Filter();
    auto mesh = f ? f->GetMesh() : nullptr;
    if (!mesh) return {t ? t->Position() : Vector3::Zero(), Vector3::Zero()};
    return mesh->GetBounds().Transformed(t->LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    if (App* app = App::TryCurrent()) app->Get<RenderService>().Register(this);
}

void MeshRenderer::OnDisable() {
    // Find may return nullptr, so a missing service is skipped here.
    if (App* app = App::TryCurrent())
        if (auto* rs = app->Find<RenderService>()) rs->Unregister(this);
}

}  // namespace engine
