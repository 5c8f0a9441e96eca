#pragma once
// A piecewise linear curve through (x, y) keys, sorted by x. The motor uses it for torque
// against the fraction of its maximum rpm; steering for the steer angle against speed.
// Outside the keys the curve holds the first or last value.
#include <vector>

#include "engine/math/Vector2.h"

namespace engine::vehicle {

struct TorqueCurve {
    std::vector<Vector2> keys;

    /// y at x; 0 for a curve without keys. Keys must be sorted by x.
    float Evaluate(float x) const;
};

}  // namespace engine::vehicle
