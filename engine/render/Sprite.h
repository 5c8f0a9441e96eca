#pragma once
// Sprite: a rectangle of a texture with a pivot and a 9-slice border.
// Resources::Load<Sprite>("Sprites/cup_3") reads content/Sprites/cup_3.png; an optional
// sidecar content/Sprites/cup_3.json sets {"border": [l, b, r, t], "pivot": [x, y],
// "pixelsPerUnit": 100, "rect": [x, y, w, h], "filter": "Point"|"Bilinear"}.
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
  public:
    /// A sprite over `rect` of the texture (pixels, origin bottom-left); an empty rect means
    /// the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          Vector4 border = {});

    std::shared_ptr<Texture> texture;
    /// Pixels of the texture, origin bottom-left.
    Rect rect;
    /// 0..1 inside rect; (0.5, 0.5) is the centre.
    Vector2 pivot{0.5f, 0.5f};
    /// 9-slice border in pixels: x = left, y = bottom, z = right, w = top.
    Vector4 border;
    float pixelsPerUnit = 100.0f;
    std::string name;

    /// rect in normalised texture coordinates (0..1).
    Rect UvRect() const;
    /// Size of rect in pixels.
    Vector2 Size() const { return {rect.width, rect.height}; }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
