#pragma once
// RawImage: a texture (a downloaded picture, a render target) over the rect, sampling uvRect.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/serial/Asset.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage final : public Graphic {
  public:
    Asset<Texture> texture;
    /// Normalised texture coordinates; (0, 0, 1, 1) is the whole texture.
    Rect uvRect{0, 0, 1, 1};
    /// Set in code (a picture download); drawn instead of `texture` when set.
    std::shared_ptr<Texture> runtimeTexture;

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> MainTexture() const override {
        return runtimeTexture ? runtimeTexture : texture.ptr;
    }
};

}  // namespace engine::ui
