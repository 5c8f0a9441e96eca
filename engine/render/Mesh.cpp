/*
 * Builds triangle meshes from parametric shapes, height grids and Wavefront OBJ text. The shape
 * builders append vertices and loosely ordered triangles, then go through Finish, which turns the
 * winding to match the normals. Terrain and FromObj write their triangles in final order instead,
 * because their normals may be computed from that order. Each builder ends in MarkChanged, so
 * bounds and version agree with the arrays it filled. The loader registered at the end resolves a
 * path to an OBJ file first and to a built-in shape otherwise.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/serial/Resources.h"

namespace engine {

namespace {
// Atomic, so meshes constructed on several threads at once still draw different ids.
std::atomic<uint64_t> nextMeshId{1};

constexpr float kPi = 3.14159265358979f;

// Primitives are easiest to write as "some order" and then turned so that every triangle
// is clockwise seen from the side its vertex normals point to, which is what the renderer
// culls by. Doing it in one place keeps every primitive's winding right by construction.
void OrientToNormals(Mesh& m) {
    // Needs one normal per vertex and indices that are all in range. Writing i + 2 < size also
    // avoids the unsigned wrap that size - 2 would have on an empty list.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // Only the sign of the dot product below matters, so the summed normals need no averaging.
        Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // Swapping two corners reverses the cross product. For the box's +X face, u x v is z x y =
        // -x, which opposes the normal, so both its triangles are turned here. A zero-area
        // triangle gives 0 and stays as it is.
        if (Vector3::Dot(face, n) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// Pushing to all three arrays together keeps them the same length, so one index addresses
// position, normal and uv.
void AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
}

// Splits the quad along its a-c diagonal. The corners must follow the outline in order, but either
// direction will do, since OrientToNormals settles it.
void AddQuadIndices(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Call this last: orientation and bounds are both worked out from the complete arrays.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    OrientToNormals(*m);
    m->MarkChanged();
    return m;
}

// Rings of a surface of revolution around Y: ring r has radius radii[r] at height ys[r]
// with outward normals normals[r] (in the XY plane of angle 0).
void AddRevolution(Mesh& m, const std::vector<float>& ys, const std::vector<float>& radii,
                   const std::vector<Vector2>& profileNormals, int segments, float vStart, float vEnd) {
    // Indices are offset by what the mesh already holds, so a surface can be appended to other
    // geometry.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    size_t rings = ys.size();
    for (size_t r = 0; r < rings; ++r) {
        // v runs evenly over the ring number, not the height: three rings from 0 to 1 get 0, 0.5
        // and 1. A single ring would divide by zero, hence the other branch.
        float v = rings > 1 ? vStart + (vEnd - vStart) * static_cast<float>(r) / static_cast<float>(rings - 1)
                            : vStart;
        // The <= adds one extra column at the starting angle. It repeats the first column's
        // positions with u = 1 instead of 0, so the texture does not run backwards across the last
        // segment.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            Vector3 p{ca * radii[r], ys[r], sa * radii[r]};
            // The profile normal is (outward, up). Its outward part is swung round Y by the same
            // angle as the position, while its up part stays.
            Vector3 n =
                Vector3{ca * profileNormals[r].x, profileNormals[r].y, sa * profileNormals[r].x}.Normalized();
            AddVertex(m, p, n, {static_cast<float>(s) / static_cast<float>(segments), v});
        }
    }
    // Each ring has segments + 1 vertices because of the seam column. With 24 segments the stride
    // is 25, so ring 2, column 3 is base + 53 and the vertex on the next ring is base + 78.
    uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (size_t r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            // Degenerate triangles at the poles are harmless; skip exact duplicates anyway.
            if (radii[r] == 0 && radii[r + 1] == 0) continue;
            AddQuadIndices(m, a, a + 1, a + stride + 1, a + stride);
        }
}

void AddCap(Mesh& m, float y, float radius, int segments, bool up) {
    Vector3 n{0, up ? 1.0f : -1.0f, 0};
    // The cap has its own centre and rim vertices, because the side wall's rim has the same
    // positions but outward normals; sharing them would round off the edge.
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // Triangle s joins the centre to rim vertices s and s + 1. The rim repeats its first point at
    // the end, so the last triangle needs no wrap-around.
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + static_cast<uint32_t>(s),
                                           centre + 2 + static_cast<uint32_t>(s)});
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

Mesh::SubMesh Mesh::GetSubMesh(int i) const {
    // Without a submesh list any i, even a negative one, gets the whole index range.
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    // A bad slot gives an empty range (count 0), so the caller has nothing to draw rather than an
    // error to handle.
    if (i < 0 || i >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<size_t>(i)];
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Seeding from a real vertex matters: starting at zero would stretch the box to the origin for
    // a mesh that lies away from it.
    Vector3 mn = vertices[0], mx = vertices[0];
    for (auto& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    // Starts from zero because the loop accumulates, and gives the array exactly one entry per
    // vertex whatever it held before.
    normals.assign(vertices.size(), Vector3::Zero());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Index lists can be edited from outside, so a triangle pointing past the vertices is left
        // out of the sums.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product's length is twice the triangle's area, so adding it unnormalised lets
        // large triangles weigh more. Its direction follows the winding, so reversed triangles
        // give reversed normals.
        Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    // Vertices that no triangle uses, or whose faces cancel out, have a zero sum with no
    // direction; they get up instead of a division by zero.
    for (auto& n : normals) n = n.SqrMagnitude() > 0 ? n.Normalized() : Vector3::Up();
}

// The arrays are public and do not track edits, so neither bounds nor version follows a change
// until this is called.
void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    Vector3 h = size * 0.5f;
    struct Face {
        Vector3 n, u, v;
    };
    // Each face gets four vertices of its own, since a corner shared by three faces could hold
    // only one normal. u and v span the face and set the uv directions; their handedness is free
    // because Finish orients the triangles.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        // The axes are unit vectors, so scaling by the half size gives the offset to the face
        // centre and its half edges. For size (2, 1, 1) the +X face is centred at x = 1.
        Vector3 c = Vector3::Scale(f.n, h);
        Vector3 u = Vector3::Scale(f.u, h), v = Vector3::Scale(f.v, h);
        AddVertex(*m, c - u - v, f.n, {0, 0});
        AddVertex(*m, c + u - v, f.n, {1, 0});
        AddVertex(*m, c + u + v, f.n, {1, 1});
        AddVertex(*m, c - u + v, f.n, {0, 1});
        AddQuadIndices(*m, base, base + 1, base + 2, base + 3);
    }
    return Finish(m, "Cube");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int longitude, int latitude) {
    auto m = std::make_shared<Mesh>();
    // Fewer than 3 columns or 2 bands would enclose no volume, so smaller requests are raised.
    longitude = std::max(longitude, 3);
    latitude = std::max(latitude, 2);
    std::vector<float> ys, radii;
    std::vector<Vector2> ns;
    for (int r = 0; r <= latitude; ++r) {
        // Runs from the south pole (-90 degrees) to the north pole. With 16 bands that makes 17
        // rings, and ring 8 is the equator.
        float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(latitude);
        ys.push_back(std::sin(a) * radius);
        radii.push_back(std::cos(a) * radius);
        ns.push_back({std::cos(a), std::sin(a)});
    }
    // The cosine of a rounded pi / 2 is not exactly 0, so the pole radii are set by hand to make
    // each pole ring meet in one point.
    radii.front() = radii.back() = 0;
    AddRevolution(*m, ys, radii, ns, longitude, 0, 1);
    return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    // Two rings with purely horizontal normals make the wall, so the shading stays flat along Y.
    AddRevolution(*m, {-h, h}, {radius, radius}, {{1, 0}, {1, 0}}, segments, 0, 1);
    AddCap(*m, h, radius, segments, true);
    AddCap(*m, -h, radius, segments, false);
    return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5, so the poles land at
    // -1 and 1. When the height is below twice the radius this is 0 and the shape becomes a
    // sphere, taller than asked.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<float> ys, radii;
    std::vector<Vector2> ns;
    // Bottom hemisphere from the pole up to the equator, then the top one: the straight part
    // is the band between the two equator rings.
    for (int r = 0; r <= rings; ++r) {
        float a = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / static_cast<float>(rings);
        ys.push_back(-half + std::sin(a) * radius);
        radii.push_back(std::cos(a) * radius);
        ns.push_back({std::cos(a), std::sin(a)});
    }
    // Starts again at the equator, so that ring occurs twice, at -half and at half. AddRevolution
    // joins neighbouring rings, and this pair forms the straight wall without further code.
    for (int r = 0; r <= rings; ++r) {
        float a = (kPi / 2) * static_cast<float>(r) / static_cast<float>(rings);
        ys.push_back(half + std::sin(a) * radius);
        radii.push_back(std::cos(a) * radius);
        ns.push_back({std::cos(a), std::sin(a)});
    }
    radii.front() = radii.back() = 0;
    AddRevolution(*m, ys, radii, ns, segments, 0, 1);
    return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Mesh::Plane(float size, int cells) {
    auto m = std::make_shared<Mesh>();
    cells = std::max(cells, 1);
    float h = size * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float fx = static_cast<float>(x) / static_cast<float>(cells),
                  fz = static_cast<float>(z) / static_cast<float>(cells);
            AddVertex(*m, {-h + size * fx, 0, -h + size * fz}, Vector3::Up(), {fx, fz});
        }
    // A row has one more vertex than it has cells: 10 cells give 11 per row, 121 vertices and 200
    // triangles.
    uint32_t stride = static_cast<uint32_t>(cells + 1);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            uint32_t a = static_cast<uint32_t>(z) * stride + static_cast<uint32_t>(x);
            AddQuadIndices(*m, a, a + 1, a + stride + 1, a + stride);
        }
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    float w = width * 0.5f, h = height * 0.5f;
    // Facing -Z puts the front towards a viewer looking along +Z; Finish picks the winding from
    // this normal.
    Vector3 n = Vector3::Back();
    AddVertex(*m, {-w, -h, 0}, n, {0, 0});
    AddVertex(*m, {w, -h, 0}, n, {1, 0});
    AddVertex(*m, {w, h, 0}, n, {1, 1});
    AddVertex(*m, {-w, h, 0}, n, {0, 1});
    AddQuadIndices(*m, 0, 1, 2, 3);
    return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Mesh::Wedge(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    float w = size.x * 0.5f, l = size.z * 0.5f, H = size.y;
    // Each call adds its own corners, so neighbouring faces share no vertices and the ramp's edges
    // stay sharp.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        AddVertex(*m, a, n, {0, 0});
        AddVertex(*m, b, n, {1, 0});
        AddVertex(*m, c, n, {1, 1});
        AddVertex(*m, d, n, {0, 1});
        AddQuadIndices(*m, base, base + 1, base + 2, base + 3);
    };
    auto tri = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 n) {
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        AddVertex(*m, a, n, {0, 0});
        AddVertex(*m, b, n, {1, 0});
        AddVertex(*m, c, n, {1, 1});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
    };
    // Perpendicular to the ramp line (0, H, size.z), as the dot product H * size.z - H * size.z is
    // 0, and pointing up and towards -z, away from the solid.
    Vector3 slope = Vector3{0, size.z, -H}.Normalized();
    quad({-w, 0, -l}, {w, 0, -l}, {w, H, l}, {-w, H, l}, slope);
    quad({-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l}, Vector3::Down());
    quad({-w, 0, l}, {w, 0, l}, {w, H, l}, {-w, H, l}, Vector3::Forward());
    tri({-w, 0, -l}, {-w, 0, l}, {-w, H, l}, Vector3::Left());
    tri({w, 0, -l}, {w, 0, l}, {w, H, l}, Vector3::Right());
    return Finish(m, "Wedge");
}

std::shared_ptr<Mesh> Mesh::Terrain(const std::vector<float>& heights, int columns, int rows, Vector2 size) {
    // The comparisons with 2 come first, so negative counts never reach the casts to size_t.
    // Surplus heights are accepted and ignored.
    if (columns < 2 || rows < 2 ||
        heights.size() < static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
        Log::Warning("render", "terrain needs at least 2 x 2 heights ({} x {} given, {} values)", columns,
                     rows, heights.size());
        return nullptr;
    }
    auto m = std::make_shared<Mesh>();
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x) {
            // The divisor is at least 1 thanks to the check above, and the last column lands
            // exactly on size.x.
            float fx = static_cast<float>(x) / static_cast<float>(columns - 1);
            float fz = static_cast<float>(z) / static_cast<float>(rows - 1);
            // Rows of x follow one another along z: with 3 columns, sample x = 2, z = 1 is
            // heights[5].
            float y = heights[static_cast<size_t>(z) * static_cast<size_t>(columns) + static_cast<size_t>(x)];
            m->vertices.push_back({fx * size.x, y, fz * size.y});
            m->uv.push_back({fx, fz});
        }
    uint32_t stride = static_cast<uint32_t>(columns);
    for (int z = 0; z + 1 < rows; ++z)
        for (int x = 0; x + 1 < columns; ++x) {
            uint32_t a = static_cast<uint32_t>(z) * stride + static_cast<uint32_t>(x);
            // (a, a+stride, a+stride+1) is clockwise from above in this frame.
            m->indices.insert(m->indices.end(), {a, a + stride, a + stride + 1, a, a + stride + 1, a + 1});
        }
    // Finish is not used here: it needs normals to orient by, while these normals are derived from
    // the winding just written.
    m->RecalculateNormals();
    m->name = "Terrain";
    m->MarkChanged();
    return m;
}

// Matching is case-sensitive. Each call builds a new mesh, so a caller may edit the result without
// changing another's. The aliases "Box" and "Ramp" return meshes named "Cube" and "Wedge".
std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
    if (name == "Cube" || name == "Box") return Box();
    if (name == "Sphere") return Sphere();
    if (name == "Cylinder") return Cylinder();
    if (name == "Capsule") return Capsule();
    if (name == "Plane") return Plane();
    if (name == "Quad") return Quad();
    if (name == "Wedge" || name == "Ramp") return Wedge();
    return nullptr;
}

// ---- OBJ ---------------------------------------------------------------------------------

namespace {

bool ParseFloat(std::string_view s, float& out) {
    // from_chars ignores the locale, so the decimal point stays a point everywhere. It also
    // accepts "inf" and "nan", which the finite test then rejects.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && std::isfinite(out);
}

// The words are views into the line and are valid only as long as its text. Runs of blanks yield
// no empty words, which lets callers read w[0][0] once the list is known not to be empty.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// OBJ indices are 1-based, negative ones count back from the end; 0 or out of range is bad.
bool ResolveIndex(std::string_view s, size_t count, int& out) {
    if (s.empty()) return false;
    long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc()) return false;
    // With 8 entries, "3" gives 2, "-1" gives 7 and "-8" gives 0, while "9" and "-9" fall outside
    // and are refused. The count is that of the entries read so far, as negative references
    // require.
    long idx = v > 0 ? v - 1 : static_cast<long>(count) + v;
    if (v == 0 || idx < 0 || idx >= static_cast<long>(count)) return false;
    out = static_cast<int>(idx);
    return true;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromObj(std::string_view text, std::string* error) {
    // These hold the file's separate lists in file order, which its indices refer to. The mesh
    // arrays are filled only as faces use them.
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> tex;
    auto m = std::make_shared<Mesh>();
    // Stays true only while every corner read has a usable normal. A single corner without one
    // makes the whole mesh recompute its normals at the end.
    bool anyNormal = true;
    int badLines = 0;
    // OBJ numbers positions, uvs and normals separately, but a mesh vertex has one index for all
    // three. Each distinct triple becomes one vertex: 1/1/1 and 1/2/1 make two, and a repeated
    // 1/1/1 reuses the first.
    std::map<std::tuple<int, int, int>, uint32_t> remap;
    std::vector<SubMesh> groups;
    // An empty last group is reused, so a usemtl before the first face, or two in a row, adds no
    // group. Its firstIndex is still right because no index was added since.
    auto startGroup = [&] {
        if (!groups.empty() && groups.back().indexCount == 0) return;
        groups.push_back({static_cast<uint32_t>(m->indices.size()), 0});
    };
    startGroup();

    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t end = text.find('\n', lineStart);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(lineStart, end - lineStart);
        lineStart = end + 1;
        // Files are read in binary mode, so Windows line ends leave a carriage return that would
        // otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto w = SplitWords(line);
        if (w.empty() || w[0][0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        if (w[0] == "v" || w[0] == "vn") {
            float f[3];
            if (w.size() < 4 || !ParseFloat(w[1], f[0]) || !ParseFloat(w[2], f[1]) ||
                !ParseFloat(w[3], f[2])) {
                ++badLines;
                // Keep the numbering of later vertices right even when one line is bad.
                f[0] = f[1] = f[2] = 0;
            }
            // OBJ files are right-handed; mirroring X turns them into this frame.
            (w[0] == "v" ? pos : nrm).push_back({-f[0], f[1], f[2]});
        } else if (w[0] == "vt") {
            float u = 0, v = 0;
            // An entry is pushed even for a bad line, so later uv numbers still match the file.
            if (w.size() < 3 || !ParseFloat(w[1], u) || !ParseFloat(w[2], v)) ++badLines;
            tex.push_back({u, v});
        } else if (w[0] == "usemtl") {
            // The material name is not kept; only the order counts. Returning to an earlier
            // material starts another submesh.
            startGroup();
        } else if (w[0] == "f") {
            std::vector<uint32_t> poly;
            // The keyword plus at least three corners.
            bool ok = w.size() >= 4;
            for (size_t k = 1; k < w.size() && ok; ++k) {
                std::string_view c = w[k];
                size_t s1 = c.find('/');
                // "7" has only a position, "7/2" adds a uv, and "7//3" leaves st empty and sets
                // the normal.
                std::string_view sp = c.substr(0, s1), st, sn;
                if (s1 != std::string_view::npos) {
                    size_t s2 = c.find('/', s1 + 1);
                    st =
                        c.substr(s1 + 1, s2 == std::string_view::npos ? std::string_view::npos : s2 - s1 - 1);
                    if (s2 != std::string_view::npos) sn = c.substr(s2 + 1);
                }
                int ip = -1, it = -1, in = -1;
                if (!ResolveIndex(sp, pos.size(), ip)) {
                    ok = false;
                    break;
                }
                // A bad uv or normal reference is treated as absent, whereas a bad position above
                // rejects the whole face.
                if (!st.empty() && !ResolveIndex(st, tex.size(), it)) it = -1;
                if (!sn.empty() && !ResolveIndex(sn, nrm.size(), in)) in = -1;
                if (in < 0) anyNormal = false;
                auto key = std::make_tuple(ip, it, in);
                auto found = remap.find(key);
                if (found == remap.end()) {
                    uint32_t idx = static_cast<uint32_t>(m->vertices.size());
                    m->vertices.push_back(pos[static_cast<size_t>(ip)]);
                    m->uv.push_back(it >= 0 ? tex[static_cast<size_t>(it)] : Vector2{});
                    m->normals.push_back(in >= 0 ? nrm[static_cast<size_t>(in)] : Vector3{});
                    found = remap.emplace(key, idx).first;
                }
                poly.push_back(found->second);
            }
            if (!ok) {
                ++badLines;
            } else {
                // The mirror keeps the picture the same, so the file's counter-clockwise
                // faces stay counter-clockwise; they are reversed to this frame's clockwise.
                for (size_t k = 1; k + 1 < poly.size(); ++k) {
                    // Fans the polygon out from its first corner: 0 1 2 3 becomes (0, 2, 1) and
                    // (0, 3, 2). This suits convex polygons.
                    m->indices.insert(m->indices.end(), {poly[0], poly[k + 1], poly[k]});
                    groups.back().indexCount += 3;
                }
            }
        }
        if (end == text.size()) break;
    }
    if (m->indices.empty()) {
        if (error) *error = "no faces";
        return nullptr;
    }
    if (badLines > 0) Log::Warning("render", "model has {} unreadable lines; they were skipped", badLines);
    // Must follow the face loop, since the sums need every triangle in its final winding.
    if (!anyNormal) m->RecalculateNormals();
    std::erase_if(groups, [](const SubMesh& g) { return g.indexCount == 0; });
    // One group covers every index, which is what an empty list already means to GetSubMesh.
    if (groups.size() > 1) m->subMeshes = groups;
    m->MarkChanged();
    return m;
}

namespace {
// The variable exists for its initialiser, which registers the loader during static initialisation
// without an explicit call.
const bool registered = [] {
    Resources::RegisterLoader<Mesh>([](const std::string& path) -> std::shared_ptr<Mesh> {
        // An OBJ file wins over a built-in shape of the same name. If it exists but has no usable
        // faces the load fails, with no fallback to the primitive.
        if (Resources::Exists(path, ".obj")) {
            std::ifstream in(Resources::FilePath(path, ".obj"), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            std::string err;
            auto m = Mesh::FromObj(ss.str(), &err);
            if (!m) {
                Log::Warning("render", "model \"{}\" could not be read: {}", path, err);
                return nullptr;
            }
            m->name = path;
            return m;
        }
        // "Cube" or "Primitives/Cube": the built-in shapes.
        std::string_view leaf = path;
        if (auto slash = leaf.rfind('/'); slash != std::string_view::npos) leaf = leaf.substr(slash + 1);
        return Mesh::Primitive(leaf);
    });
    return true;
}();
}  // namespace

}  // namespace engine
