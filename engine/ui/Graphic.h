#pragma once
// Graphic: the base of everything the UI draws (Image, RawImage, Text). A graphic fills a
// mesh in its RectTransform's local space; the UI service transforms it to the screen,
// multiplies in the canvas groups' alpha and clips it by the masks above it.
//
// color is the graphic's own colour; the tint is a second multiplier owned by transitions
// (a button's colour states), so a transition never overwrites the colour a panel set.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;
class MeshEffect;

class Graphic : public Component {
  public:
    Tracked<Color> color = Color::White();
    /// Whether pointer hits can land on this graphic.
    Tracked<bool> raycastTarget = true;

    RectTransform* GetRectTransform() const;
    /// Fills `mesh` in local space. The base adds nothing.
    virtual void PopulateMesh(UiMesh& mesh) const {}
    /// The texture the mesh samples; nullptr draws white.
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
    /// Text snaps each glyph quad to whole pixels so it stays crisp.
    virtual bool SnapQuadsToPixels() const { return false; }
    /// True when the screen point (pixels) lies on the graphic. The base tests its rect.
    virtual bool Raycast(Vector2 screenPoint) const;

    /// The full mesh: PopulateMesh, then every enabled MeshEffect on the object in order.
    void BuildMesh(UiMesh& mesh) const;
    /// The same with the object's effects already found (the UI service keeps them).
    void BuildMesh(UiMesh& mesh, const std::vector<MeshEffect*>& effects) const;

    /// color x tint.
    Color DrawColor() const { return color() * CurrentTint(); }
    /// Fades the tint to `target` over `duration` seconds (unscaled time unless asked).
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
    Color CurrentTint() const;
    /// True while a cross-fade is under way (the UI draws it again every frame until it ends).
    bool TintFading() const;

  private:
    Color tintFrom_ = Color::White();
    Color tintTo_ = Color::White();
    double fadeStart_ = 0;
    float fadeDuration_ = 0;
    bool fadeUnscaled_ = true;
};

/// A component that changes its graphic's mesh after it is filled (shadow, outline).
class MeshEffect : public Component {
  public:
    virtual void ModifyMesh(UiMesh& mesh) const = 0;
};

/// A copy of the mesh drawn under it, offset by effectDistance in effectColor; keeps white
/// text readable over a bright 3D scene.
class Shadow : public MeshEffect {
  public:
    Tracked<Color> effectColor{Color{0, 0, 0, 0.5f}};
    Tracked<Vector2> effectDistance{Vector2{1, -1}};
    /// Multiply the effect's alpha by each vertex's alpha (so fading text fades its shadow).
    Tracked<bool> useGraphicAlpha = true;
    void ModifyMesh(UiMesh& mesh) const override;

  protected:
    void AppendCopy(UiMesh& mesh, size_t vertexCount, size_t indexCount, Vector2 offset) const;
};

/// Four shadow copies (+x+y, +x-y, -x+y, -x-y) around the mesh.
class Outline final : public Shadow {
  public:
    Outline() { effectDistance = {1, -1}; }
    void ModifyMesh(UiMesh& mesh) const override;
};

}  // namespace engine::ui
