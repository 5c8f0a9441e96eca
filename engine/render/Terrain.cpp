/*
 * Turns a stored height grid into a mesh when the object wakes, and answers height queries from
 * the same grid. Usable gates both paths, so indexing stays within the heights. Sampling reads the
 * fields rather than the mesh, so after a field change the two can disagree until Rebuild runs.
 */
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/serial/Reflect.h"

namespace engine {

ENGINE_COMPONENT(Terrain) {
    t.Field("heights", &Terrain::heights)
        .Field("columns", &Terrain::columns)
        .Field("rows", &Terrain::rows)
        .Field("size", &Terrain::size)
        .Field("heightScale", &Terrain::heightScale);
}

// Two samples a side are the least that form a cell; surplus heights are accepted and ignored.
bool Terrain::Usable() const {
    return columns >= 2 && rows >= 2 && size.x > 0 && size.y > 0 &&
           heights.size() >= static_cast<size_t>(columns) * static_cast<size_t>(rows);
}

void Terrain::Awake() {
    Rebuild();
}

bool Terrain::Rebuild() {
    if (!Usable()) {
        Log::Warning("render", "terrain \"{}\": {} x {} grid over {} x {} m with {} heights cannot be built",
                     GetGameObject() ? GetGameObject()->Name() : "", columns, rows, size.x, size.y,
                     heights.size());
        return false;
    }
    std::vector<float> scaled(heights.begin(), heights.begin() + static_cast<long>(columns) * rows);
    // A NaN or infinite height becomes 0 here and in SampleHeight, so the mesh and the queries
    // agree.
    for (float& h : scaled) h = std::isfinite(h) ? h * heightScale : 0.0f;
    auto mesh = Mesh::Terrain(scaled, columns, rows, size);
    if (!mesh) return false;
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = GetGameObject()->AddComponent<MeshFilter>();
    filter->SetMesh(mesh);
    return true;
}

float Terrain::SampleHeight(float x, float z) const {
    if (!Usable()) return 0.0f;
    float fx = std::clamp(x / size.x, 0.0f, 1.0f) * static_cast<float>(columns - 1);
    float fz = std::clamp(z / size.y, 0.0f, 1.0f) * static_cast<float>(rows - 1);
    // The cell index stops at columns - 2 so that x0 + 1 stays in the grid. With 5 columns over
    // 100 m, x = 30 gives fx = 1.2, cell 1 and tx 0.2; x = 100 gives fx = 4, cell 3 and tx 1.
    int x0 = std::min(static_cast<int>(fx), columns - 2), z0 = std::min(static_cast<int>(fz), rows - 2);
    float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    auto at = [&](int cx, int cz) {
        float h = heights[static_cast<size_t>(cz) * static_cast<size_t>(columns) + static_cast<size_t>(cx)];
        return std::isfinite(h) ? h * heightScale : 0.0f;
    };
    float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
    float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
    return a + (b - a) * tz;
}

float Terrain::SampleWorldHeight(Vector3 world) const {
    Vector3 origin = GetTransform() ? GetTransform()->Position() : Vector3::Zero();
    return origin.y + SampleHeight(world.x - origin.x, world.z - origin.z);
}

}  // namespace engine
