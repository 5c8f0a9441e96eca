#include "engine/render/MeshFilter.h"
#include "engine/serial/Reflect.h"

namespace engine {

ENGINE_COMPONENT(MeshFilter) {
    t.Field("mesh", &MeshFilter::mesh).Field("primitive", &MeshFilter::primitive);
}

std::shared_ptr<Mesh> MeshFilter::GetMesh() const {
    if (runtime_) return runtime_;
    if (mesh.ptr) return mesh.ptr;
    if (primitive.empty()) return nullptr;
    // Each filter keeps its own primitive so code that edits its mesh changes only this object.
    if (cachedPrimitive_ != primitive) {
        cachedPrimitive_ = primitive;
        cachedPrimitiveMesh_ = Mesh::Primitive(primitive);
    }
    return cachedPrimitiveMesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    runtime_ = std::move(m);
}

}  // namespace engine
