#pragma once
// Heightfield terrain. The grid starts at this object's position and runs over +X and +Z:
// sample (i, j) sits at (i * size.x / (width - 1), heights[j * width + i] * size.y,
// j * size.z / (length - 1)). Heights are usually 0..1 so size.y is the terrain's height.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider : public Collider {
  public:
    int width = 2;               // samples along X (>= 2)
    int length = 2;              // samples along Z (>= 2)
    std::vector<float> heights;  // width * length, row by row along X
    Vector3 size{100, 10, 100};  // metres

    /// Terrain height in world Y under a world point (its X and Z), by bilinear sampling.
    float SampleHeight(Vector3 worldPosition) const;
};

/// The same shape under the name content may use.
class HeightfieldCollider : public TerrainCollider {};

}  // namespace engine
