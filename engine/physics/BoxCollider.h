#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// Box of `size` metres (full extents) around `center`, in local space.
class BoxCollider : public Collider {
  public:
    Vector3 size{1, 1, 1};
};

}  // namespace engine
