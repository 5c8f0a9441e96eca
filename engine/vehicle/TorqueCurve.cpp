/*
 * Looks up a value by scanning the sorted keys for the segment that holds x, after the end checks
 * have handled everything outside them.
 */
#include "engine/vehicle/TorqueCurve.h"

#include "engine/serial/Reflect.h"

namespace engine::vehicle {

ENGINE_RECORD(TorqueCurve) {
    t.Field("keys", &TorqueCurve::keys);
}

float TorqueCurve::Evaluate(float x) const {
    if (keys.empty()) return 0.0f;
    if (x <= keys.front().x) return keys.front().y;
    if (x >= keys.back().x) return keys.back().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vector2& a = keys[i - 1];
        const Vector2& b = keys[i];
        if (x <= b.x) {
            float span = b.x - a.x;
            // Between keys (10, 0.75) and (25, 0.4), x = 17.5 gives 0.575.
            return span > 0.0f ? a.y + (b.y - a.y) * (x - a.x) / span : b.y;
        }
    }
    return keys.back().y;
}

}  // namespace engine::vehicle
