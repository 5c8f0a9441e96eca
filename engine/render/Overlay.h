#pragma once
// The 2D overlay: what the UI submits every frame, drawn after every camera's 3D scene,
// in screen pixels with the origin at the bottom-left. Commands draw in ascending
// sortOrder, and in submission order within one sortOrder, with straight alpha blending
// (source alpha, one minus source alpha), no depth test. The render service clears the
// batch after each frame is drawn (also in the null backend).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

struct OverlayVertex {
    Vector2 position;  // pixels, origin bottom-left
    Vector2 uv;
    Color color;
};

struct OverlayCommand {
    std::shared_ptr<Texture> texture;  // nullptr = white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    Rect clipRect;  // pixels, origin bottom-left; used when clip
    int sortOrder = 0;
};

class OverlayBatch {
  public:
    std::vector<OverlayVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<OverlayCommand> commands;

    /// One axis-aligned quad; uvRect is in normalised texture coordinates.
    void AddQuad(const Rect& rect, const Rect& uvRect, Color color,
                 const std::shared_ptr<Texture>& texture = nullptr, std::optional<Rect> clip = std::nullopt,
                 int sortOrder = 0);
    /// Any triangles (rotated quads, radial fills, 9-slices). `triangleIndices` index into
    /// `verts` (0-based); they are rebased onto the batch.
    void AddTriangles(std::span<const OverlayVertex> verts, std::span<const uint32_t> triangleIndices,
                      const std::shared_ptr<Texture>& texture = nullptr,
                      std::optional<Rect> clip = std::nullopt, int sortOrder = 0);
    void Clear();
    bool Empty() const { return commands.empty(); }

    /// Commands in drawing order (stable by sortOrder).
    std::vector<const OverlayCommand*> DrawOrder() const;

  private:
    OverlayCommand& CommandFor(const std::shared_ptr<Texture>& texture, const std::optional<Rect>& clip,
                               int sortOrder);
};

}  // namespace engine
