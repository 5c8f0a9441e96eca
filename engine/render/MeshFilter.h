#pragma once
// MeshFilter: which mesh an object draws. Either a mesh asset ("Models/ramp_big") or a
// primitive name ("Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "Wedge");
// the asset wins when both are set. Code can also hand it a mesh made at run time.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/serial/Asset.h"

namespace engine {

class MeshFilter final : public Component {
  public:
    Asset<Mesh> mesh;
    std::string primitive;

    /// The mesh drawn: the set mesh, the asset, or the primitive; nullptr when none.
    std::shared_ptr<Mesh> GetMesh() const;
    void SetMesh(std::shared_ptr<Mesh> m);

  private:
    std::shared_ptr<Mesh> runtime_;
    mutable std::string cachedPrimitive_;
    mutable std::shared_ptr<Mesh> cachedPrimitiveMesh_;
};

}  // namespace engine
