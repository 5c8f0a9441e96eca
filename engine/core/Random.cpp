/*
 * Draws all randomness from the current App's generator, so one seed and the same order of calls
 * repeat the same results. The sphere and circle functions retry until a point fits, so they
 * consume a varying number of draws.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/AppState.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
std::mt19937_64& Rng() {
    return App::Current().State().rng;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Rng().seed(seed);
}

float Random::Value() {
    // 24 random bits give every float in [0, 1] the same chance, both ends included.
    return static_cast<float>(Rng()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the difference of two ints can overflow int. Range(3, 7) has span
    // 4 and yields 3 to 6.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(Rng()() % span));
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        // Retries points within 0.01 of the centre, where normalizing would divide by a length
        // near zero.
        if (v.SqrMagnitude() > 1e-4f) return v.Normalized();
    }
}

}  // namespace engine
