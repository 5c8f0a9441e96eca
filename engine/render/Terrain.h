#pragma once
// Terrain: a height grid that becomes the mesh of the MeshFilter on the same object (added
// when missing) once the object wakes up, so a level's ground can live in a template as
// data. Samples are row-major, `columns` along +x by `rows` along +z, spread over size.x by
// size.y metres from the object's origin; heights are metres times heightScale.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Terrain final : public Component {
  public:
    std::vector<float> heights;
    int columns = 0;
    int rows = 0;
    Vector2 size{100, 100};
    float heightScale = 1.0f;

    /// Rebuilds the mesh from the fields (call after changing them at run time). False (and
    /// logged) when the grid is unusable; the old mesh is then kept.
    bool Rebuild();
    /// Height in metres above the object's origin at local (x, z), bilinear between samples,
    /// clamped to the grid's edge; 0 when the grid is unusable.
    float SampleHeight(float x, float z) const;
    /// World height under a world point (the object's position, scale ignored).
    float SampleWorldHeight(Vector3 world) const;

  protected:
    void Awake() override;

  private:
    bool Usable() const;
};

}  // namespace engine
