#pragma once
// Image: a sprite (or plain colour) in the rect. Types:
//   Simple  the sprite stretched over the rect (or fitted with preserveAspect);
//   Sliced  nine-slice by the sprite's border (corners keep their size);
//   Filled  a part of the sprite by fillAmount (0..1): Horizontal (fillOrigin 0 left,
//           1 right), Vertical (0 bottom, 1 top) or Radial360 (fillOrigin 0 bottom,
//           1 right, 2 top, 3 left; clockwise unless fillClockwise is off).
// overrideSprite, when set, is drawn instead of sprite (a button's pressed look, a car icon).
// In scene files the kind is saved as "imageType" ("type" names the component).
#include <memory>

#include "engine/core/Tracked.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Tracked<Asset<Sprite>> sprite;
    Tracked<Type> type = Type::Simple;
    Tracked<FillMethod> fillMethod = FillMethod::Radial360;
    Tracked<int> fillOrigin = 0;
    Tracked<float> fillAmount = 1.0f;
    Tracked<bool> fillClockwise = true;
    Tracked<bool> preserveAspect = false;
    /// Drawn instead of sprite when set (not saved).
    Tracked<std::shared_ptr<Sprite>> overrideSprite;

    /// overrideSprite if set, else sprite.
    Sprite* ActiveSprite() const { return overrideSprite() ? overrideSprite().get() : sprite().Get(); }
    void SetSprite(std::shared_ptr<Sprite> s, std::string path = {}) {
        sprite = Asset<Sprite>(std::move(path), std::move(s));
    }
    /// Resizes the rect to the sprite's pixel size.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> MainTexture() const override;

  private:
    Rect DrawRect(const Rect& r) const;
    void Sliced(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const;
    void Filled(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const;
};

}  // namespace engine::ui
