#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// Sphere of `radius` metres around `center`; a non-uniform scale uses the largest axis.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
};

}  // namespace engine
