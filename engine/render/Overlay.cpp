/*
 * Collects the UI's triangles into one shared vertex array, one shared index array and a list of
 * commands that each cover a contiguous run of indices. AddQuad goes through AddTriangles, which
 * checks and rebases the indices and then asks CommandFor for a command to extend or start.
 * DrawOrder sorts pointers to the commands and leaves the arrays as submitted.
 */
#include "engine/render/Overlay.h"

#include <algorithm>

namespace engine {

OverlayCommand& OverlayBatch::CommandFor(const std::shared_ptr<Texture>& texture,
                                         const std::optional<Rect>& clip, int sortOrder) {
    // Consecutive submissions with the same state share one command, so a panel of quads on
    // one atlas costs one draw call. The indices of a command must stay contiguous, which
    // they are because only the last command is ever extended.
    if (!commands.empty()) {
        OverlayCommand& last = commands.back();
        // The rectangles are compared only when both sides have a clip; clipRect means nothing on
        // an unclipped command.
        bool sameClip = last.clip == clip.has_value() && (!clip || last.clipRect == *clip);
        // The last test fails if indices were appended directly to the public vector, since the
        // run would no longer end where the new indices begin. Two quads with equal state give one
        // command of 12 indices; a third with another texture starts a new one at firstIndex 12.
        if (last.texture == texture && sameClip && last.sortOrder == sortOrder &&
            last.firstIndex + last.indexCount == indices.size())
            return last;
    }
    OverlayCommand c;
    c.texture = texture;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.indexCount = 0;
    c.clip = clip.has_value();
    if (clip) c.clipRect = *clip;
    c.sortOrder = sortOrder;
    commands.push_back(std::move(c));
    return commands.back();
}

void OverlayBatch::AddQuad(const Rect& rect, const Rect& uvRect, Color color,
                           const std::shared_ptr<Texture>& texture, std::optional<Rect> clip, int sortOrder) {
    OverlayVertex v[4] = {
        {{rect.xMin(), rect.yMin()}, {uvRect.xMin(), uvRect.yMin()}, color},
        {{rect.xMax(), rect.yMin()}, {uvRect.xMax(), uvRect.yMin()}, color},
        {{rect.xMax(), rect.yMax()}, {uvRect.xMax(), uvRect.yMax()}, color},
        {{rect.xMin(), rect.yMax()}, {uvRect.xMin(), uvRect.yMax()}, color},
    };
    // Both triangles share the diagonal from corner 0 to corner 2 and run counter-clockwise with y
    // pointing up.
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, idx, texture, clip, sortOrder);
}

void OverlayBatch::AddTriangles(std::span<const OverlayVertex> verts,
                                std::span<const uint32_t> triangleIndices,
                                const std::shared_ptr<Texture>& texture, std::optional<Rect> clip,
                                int sortOrder) {
    if (verts.empty() || triangleIndices.size() < 3) return;
    // Offset of the new vertices in the shared array: with 8 vertices already stored, a caller's
    // index 2 becomes 10.
    uint32_t base = static_cast<uint32_t>(vertices.size());
    std::vector<uint32_t> rebased;
    rebased.reserve(triangleIndices.size());
    // Drops an incomplete last triangle, so 7 indices leave 6 usable.
    size_t usable = triangleIndices.size() - triangleIndices.size() % 3;
    for (size_t i = 0; i < usable; i += 3) {
        // A triangle pointing outside the given vertices would read another widget's data.
        if (triangleIndices[i] >= verts.size() || triangleIndices[i + 1] >= verts.size() ||
            triangleIndices[i + 2] >= verts.size())
            continue;
        for (int k = 0; k < 3; ++k) rebased.push_back(base + triangleIndices[i + k]);
    }
    if (rebased.empty()) return;
    // The command is fetched only once there is something to draw, so no empty command is left
    // behind. It must also come before the inserts, because CommandFor takes the current end of
    // indices as the start of the run.
    OverlayCommand& cmd = CommandFor(texture, clip, sortOrder);
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    indices.insert(indices.end(), rebased.begin(), rebased.end());
    cmd.indexCount += static_cast<uint32_t>(rebased.size());
}

void OverlayBatch::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

// The pointers refer to elements of commands, so adding to the batch or clearing it may leave them
// dangling.
std::vector<const OverlayCommand*> OverlayBatch::DrawOrder() const {
    std::vector<const OverlayCommand*> out;
    out.reserve(commands.size());
    for (auto& c : commands) out.push_back(&c);
    std::stable_sort(out.begin(), out.end(), [](const OverlayCommand* a, const OverlayCommand* b) {
        return a->sortOrder < b->sortOrder;
    });
    return out;
}

}  // namespace engine
