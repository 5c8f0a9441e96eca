#pragma once
// MeshCollider: a triangle mesh. Convex meshes (a hull of the vertices) work on moving
// bodies; a non-convex mesh is static geometry only — on a moving body it falls back to
// its hull, with a warning.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/serial/Asset.h"

namespace engine {

class MeshCollider : public Collider {
  public:
    bool convex = false;
    /// Resource path of a PhysicsMesh ("Meshes/ramp"), or a mesh set in code.
    Asset<PhysicsMesh> sharedMesh;

    void SetMesh(std::shared_ptr<PhysicsMesh> mesh) {
        sharedMesh = Asset<PhysicsMesh>("", std::move(mesh));
        Refresh();
    }
    const PhysicsMesh* Mesh() const { return sharedMesh.Get(); }
};

}  // namespace engine
