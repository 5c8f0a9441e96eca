#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// Capsule of `radius` and total `height` (caps included) along local axis `direction`
/// (0 = X, 1 = Y, 2 = Z).
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace engine
