#pragma once
// Triangle data for mesh colliders, independent of the renderer's meshes. Loaded as an
// asset by resource path from content/<path>.obj (v and f lines; polygons are fanned) or
// content/<path>.json ({"vertices": [[x,y,z], ...], "indices": [0,1,2, ...]}).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct PhysicsMesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// True when every index is inside `vertices` and the count is a multiple of three.
    bool Valid() const;

    /// Parses the JSON form; nullptr (and `error`) when malformed.
    static std::shared_ptr<PhysicsMesh> FromJson(std::string_view text, std::string* error = nullptr);
    /// Parses the OBJ subset (v, f with v, v/t, v//n or v/t/n references, negative indices).
    static std::shared_ptr<PhysicsMesh> FromObj(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine
