#pragma once
// RawImage: a texture (a downloaded picture, a render target) over the rect, sampling uvRect.
#include <memory>

#include "engine/core/Tracked.h"
#include "engine/render/Texture.h"
#include "engine/serial/Asset.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage final : public Graphic {
  public:
    Tracked<Asset<Texture>> texture;
    /// Normalised texture coordinates; (0, 0, 1, 1) is the whole texture.
    Tracked<Rect> uvRect{Rect{0, 0, 1, 1}};
    /// Set in code (a picture download); drawn instead of `texture` when set.
    Tracked<std::shared_ptr<Texture>> runtimeTexture;

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> MainTexture() const override {
        return runtimeTexture() ? runtimeTexture() : texture().ptr;
    }
};

}  // namespace engine::ui
