#pragma once
// MeshRenderer: draws the MeshFilter's mesh on the same object with one material per
// submesh (the last material repeats for extra submeshes). Disabled renderers, inactive
// objects and layers outside a camera's culling mask are not drawn.
//
// sharedMaterials are the assets; GetMaterial()/Materials() give this renderer its own
// copies on first use, so changing them (the ghost's fade) never touches the asset or
// other objects.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/serial/Asset.h"

namespace engine {

class MeshFilter;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class MeshRenderer final : public Component {
  public:
    std::vector<Asset<Material>> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    /// This renderer's own copy of material `index` (made from the shared one on first use);
    /// nullptr when there is no such slot.
    Material* GetMaterial(int index = 0);
    /// Every material as this renderer's own copies.
    std::vector<Material*> Materials();
    /// Replaces every slot with `materials` (shared, not copied).
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The material drawn in slot `index`: the own copy when made, else the shared one.
    const Material* DrawnMaterial(int index) const;
    int MaterialCount() const { return static_cast<int>(sharedMaterials.size()); }

    /// World-space bounds of the mesh (zero size at the object when no mesh).
    Bounds WorldBounds() const;
    MeshFilter* Filter() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<std::shared_ptr<Material>> instances_;
};

}  // namespace engine
