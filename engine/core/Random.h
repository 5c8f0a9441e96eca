#pragma once
// Seedable random numbers of the current App (seeded from its config, so runs repeat).
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
  public:
    static void InitState(uint64_t seed);
    /// [0, 1]
    static float Value();
    /// [min, max] for floats.
    static float Range(float min, float max);
    /// [min, max) for ints; min when max <= min.
    static int Range(int min, int maxExclusive);
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
};

}  // namespace engine
