/*
 * Reads triangle data for colliders from OBJ or JSON text and makes it available to the resource
 * system. A static initialiser registers the loader, which tries the .obj file, then the .json
 * file, and passes the text to the matching parser. Both parsers fill a new mesh and return null
 * with a reason at the first malformed item, so callers do not see a half-read mesh. The loader
 * collects the reasons and logs them only if no format could be read.
 */
#include "engine/physics/PhysicsMesh.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/serial/BoundedJson.h"
#include "engine/serial/Resources.h"

namespace engine {

// An empty index list passes: such a mesh is a plain set of points, from which BuildShape makes a
// hull.
bool PhysicsMesh::Valid() const {
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= vertices.size()) return false;
    return true;
}

std::shared_ptr<PhysicsMesh> PhysicsMesh::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<PhysicsMesh> {
        if (error) *error = why;
        return nullptr;
    };
    nlohmann::json j;
    if (!ReadBoundedJson(text, j, {"physics", "collision mesh"}, JsonLimits::File()) || !j.is_object())
        return fail("not a JSON object");
    auto mesh = std::make_shared<PhysicsMesh>();
    auto vs = j.find("vertices");
    if (vs == j.end() || !vs->is_array()) return fail("no \"vertices\" list");
    for (const auto& v : *vs) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return fail("a vertex is not [x, y, z]");
        Vector3 p{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        // Checked after narrowing, since a number like 1e300 is finite as a double but not as a
        // float.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return fail("a vertex is not finite as floats");
        mesh->vertices.push_back(p);
    }
    // Indices are optional; vertices alone are enough for a convex hull.
    if (auto is = j.find("indices"); is != j.end()) {
        if (!is->is_array()) return fail("\"indices\" is not a list");
        for (const auto& i : *is) {
            if (!i.is_number_unsigned()) return fail("an index is not a non-negative integer");
            mesh->indices.push_back(i.get<uint32_t>());
        }
    }
    if (!mesh->Valid()) return fail("indices out of range or not three per triangle");
    return mesh;
}

std::shared_ptr<PhysicsMesh> PhysicsMesh::FromObj(std::string_view text, std::string* error) {
    auto mesh = std::make_shared<PhysicsMesh>();
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) -> std::shared_ptr<PhysicsMesh> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (tag == "v") {
            Vector3 v;
            if (!(ls >> v.x >> v.y >> v.z)) return fail("bad vertex");
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                return fail("a vertex is not finite");
            mesh->vertices.push_back(v);
        } else if (tag == "f") {
            std::vector<uint32_t> face;
            std::string ref;
            while (ls >> ref) {
                long idx = 0;
                auto slash = ref.find('/');
                // Only the vertex part of a reference matters: "7/2/5" gives "7", and a reference
                // without a slash is taken whole.
                std::string head = ref.substr(0, slash);
                auto [ptr, ec] = std::from_chars(head.data(), head.data() + head.size(), idx);
                if (ec != std::errc() || idx == 0) return fail("bad face index \"" + ref + "\"");
                long n = static_cast<long>(mesh->vertices.size());
                // OBJ counts from 1, and negative numbers count back from the latest vertex. With
                // four vertices read, 1 becomes 0 and -1 becomes 3. A face can therefore refer
                // only to vertices that stand above it.
                long zeroBased = idx > 0 ? idx - 1 : n + idx;
                if (zeroBased < 0 || zeroBased >= n) return fail("face index out of range");
                face.push_back(static_cast<uint32_t>(zeroBased));
            }
            if (face.size() < 3) return fail("face with fewer than three corners");
            // Fans the polygon around its first corner: corners 0 1 2 3 become the triangles 0 1 2
            // and 0 2 3, with the winding kept.
            for (size_t k = 1; k + 1 < face.size(); ++k)
                mesh->indices.insert(mesh->indices.end(), {face[0], face[k], face[k + 1]});
        }
    }
    return mesh;
}

namespace {

std::shared_ptr<PhysicsMesh> LoadPhysicsMesh(const std::string& path) {
    // A template may share the mesh's path ("Ramp.json" next to "Ramp.obj"): a file that does
    // not read as a mesh gives way to the next format.
    std::string errors;
    for (const char* ext : {".obj", ".json"}) {
        if (!Resources::Exists(path, ext)) continue;
        std::ifstream f(Resources::FilePath(path, ext), std::ios::binary);
        std::stringstream buf;
        buf << f.rdbuf();
        std::string error;
        auto mesh = std::string(ext) == ".json" ? PhysicsMesh::FromJson(buf.str(), &error)
                                                : PhysicsMesh::FromObj(buf.str(), &error);
        if (mesh) return mesh;
        errors += fmt::format("{}{}{}: {}", errors.empty() ? "" : "; ", path, ext, error);
    }
    // A path with neither file returns null without a warning; the message is for files that exist
    // but do not parse.
    if (!errors.empty()) Log::Warning("physics", "mesh \"{}\" is malformed: {}", path, errors);
    return nullptr;
}

// Nothing reads the value; initialising it is what registers the loader at program start.
[[maybe_unused]] const bool meshLoaderRegistered = [] {
    Resources::RegisterLoader<PhysicsMesh>(LoadPhysicsMesh);
    return true;
}();

}  // namespace

}  // namespace engine
