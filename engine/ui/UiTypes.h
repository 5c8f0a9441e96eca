#pragma once
// Small shared UI types: text anchors (also used by layout groups' child alignment),
// padding, and the local mesh a graphic fills before the UI service puts it on screen.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Overlay.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// 0, 0.5 or 1 along x (left to right) for an anchor.
inline float AnchorX(TextAnchor a) {
    return (static_cast<int>(a) % 3) * 0.5f;
}
/// 0, 0.5 or 1 along y from the TOP (upper 0, lower 1), as layout code counts rows.
inline float AnchorFromTop(TextAnchor a) {
    return (static_cast<int>(a) / 3) * 0.5f;
}

/// Padding in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

/// Triangles in the graphic's local space (canvas units around its pivot). Colours are final
/// except for the canvas groups' alpha, which the UI service multiplies in.
struct UiMesh {
    std::vector<OverlayVertex> vertices;
    std::vector<uint32_t> indices;

    void AddQuad(const Rect& r, const Rect& uv, Color c) {
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c});
        vertices.push_back({{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c});
        vertices.push_back({{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c});
        vertices.push_back({{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// Covered area (sum of triangle areas), for fills and tests.
    float Area() const {
        float a = 0;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vector2 p = vertices[indices[i]].position, q = vertices[indices[i + 1]].position,
                    r = vertices[indices[i + 2]].position;
            float cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
            a += cross < 0 ? -cross * 0.5f : cross * 0.5f;
        }
        return a;
    }
};

}  // namespace engine::ui
