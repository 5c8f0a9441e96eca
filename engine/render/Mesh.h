#pragma once
// Mesh: triangles with per-vertex positions, normals, uvs and colours, split into submeshes
// (one per material slot). Winding: front faces are clockwise seen from outside, as the
// left-handed frame makes them. Version() moves on with every change so the backend
// re-uploads. Primitives are centred on the origin unless noted; their sizes are in metres.
//
// Resources::Load<Mesh>("Models/x") reads content/Models/x.obj; the primitive names
// "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "Wedge" load the unit primitives.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh {
  public:
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty = flat, computed by RecalculateNormals
    std::vector<Vector2> uv;
    std::vector<Color> colors;      // empty = white
    std::vector<uint32_t> indices;  // triangles
    /// Empty = one submesh over every index.
    std::vector<SubMesh> subMeshes;

    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int i) const;
    const Bounds& GetBounds() const { return bounds_; }
    void RecalculateBounds();
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Call after editing the arrays: bumps Version() and recomputes the bounds.
    void MarkChanged();
    uint64_t Version() const { return version_; }
    uint64_t Id() const { return id_; }

    Mesh();

    // ---- primitives
    /// Box of the given size (default 1 m cube), 24 vertices with flat faces.
    static std::shared_ptr<Mesh> Box(Vector3 size = {1, 1, 1});
    /// UV sphere of the given radius (default 0.5 m).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitude = 24, int latitude = 16);
    /// Y-axis cylinder, height 2 m and radius 0.5 m by default, with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// Y-axis capsule, height 2 m (caps included) and radius 0.5 m by default.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                         int rings = 8);
    /// Horizontal plane facing +Y, size x size metres (default 10) split into cells.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int cells = 10);
    /// Quad 1 x 1 m in the XY plane facing -Z (towards a default camera).
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    /// Ramp: base size.x wide and size.z long on y = 0, rising from height 0 at -z to size.y
    /// at +z; the back face is vertical. Centred on x and z, base at y = 0.
    static std::shared_ptr<Mesh> Wedge(Vector3 size = {1, 1, 1});
    /// Terrain from a row-major height grid of `columns` x `rows` samples (metres) spread
    /// over size.x by size.z metres, starting at the origin and growing along +x and +z.
    static std::shared_ptr<Mesh> Terrain(const std::vector<float>& heights, int columns, int rows,
                                         Vector2 size);
    /// A primitive by name ("Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "Wedge"), or nullptr.
    static std::shared_ptr<Mesh> Primitive(std::string_view name);

    /// Wavefront OBJ text (v, vt, vn, f with polygons, usemtl groups as submeshes).
    /// nullptr with `error` set when nothing usable is in it.
    static std::shared_ptr<Mesh> FromObj(std::string_view text, std::string* error = nullptr);

  private:
    Bounds bounds_;
    uint64_t version_ = 1;
    uint64_t id_ = 0;
};

}  // namespace engine
