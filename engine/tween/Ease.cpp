/*
 * Maps a time fraction to an eased fraction, and converts eases to and from their names. Evaluate
 * clamps its input, settles the shape parameters, then switches on the ease: sine, expo, circ and
 * back curves are computed in place, while the power, elastic and bounce families go to helpers in
 * the anonymous namespace. Nothing is kept between calls except the name table, which Name,
 * FromName and the ENGINE_ENUM line share. A new ease therefore needs both a row in that table and
 * a case in Evaluate.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/serial/Reflect.h"

namespace engine {

namespace {

constexpr float kPi = Mathf::PI;
constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.0f;

float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// OutBounce reversed in both time and value: t = 0.5 gives 1 - 0.765625 = 0.234375.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Amplitude below 1 would not reach the target at the first crest; the usual fix is to
// clamp it to 1 and derive the phase from the period alone.
void ElasticShape(float amplitude, float period, float& a, float& s) {
    a = amplitude;
    if (a < 1.0f) {
        a = 1.0f;
        s = period / 4.0f;
    } else {
        // Picks the phase at which a * sin(s * 2pi / period) equals 1, so the wave meets the end
        // value exactly. Amplitude 2 with period 0.3 gives asin(0.5) = pi/6 and s = 0.025.
        s = period / kTwoPi * std::asin(1.0f / a);
    }
}

// A sine wave whose size grows as 2^(10(t - 1)). The ends are returned directly because the
// formula still has a small remainder at t = 0. The period must be positive before ElasticShape
// and the division use it.
float InElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (period <= 0.0f) period = 0.3f;
    float a, s;
    ElasticShape(amplitude, period, a, s);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / period));
}
// Here the wave decays around 1, and the remainder of up to a * 2^-10 falls at t = 1, hence the
// early return.
float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (period <= 0.0f) period = 0.3f;
    float a, s;
    ElasticShape(amplitude, period, a, s);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}
float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (period <= 0.0f) period = 0.3f * 1.5f;
    float a, s;
    ElasticShape(amplitude, period, a, s);
    // Time becomes -1..1, with the growing wave below zero and the decaying one above. Both halves
    // give 0.5 at the middle, since a * sin(-s * 2pi / period) is -1 there.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / period));
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1.0f;
}

// Repeated multiplication; an n of zero or less returns 1.
float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float InPow(float t, int n) {
    return Power(t, n);
}
float OutPow(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}
// Two half-size curves joined at 0.5. With n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPow(float t, int n) {
    return t < 0.5f ? 0.5f * Power(2.0f * t, n) : 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

// Built on the first call, so callers running during static initialisation also get a filled
// table. The strings are what name lookups match, so renaming one stops text that holds the old
// name from resolving.
const std::vector<std::pair<Ease, std::string>>& NameTable() {
    static const std::vector<std::pair<Ease, std::string>> table = {
        {Ease::Linear, "Linear"},
        {Ease::InSine, "InSine"},
        {Ease::OutSine, "OutSine"},
        {Ease::InOutSine, "InOutSine"},
        {Ease::InQuad, "InQuad"},
        {Ease::OutQuad, "OutQuad"},
        {Ease::InOutQuad, "InOutQuad"},
        {Ease::InCubic, "InCubic"},
        {Ease::OutCubic, "OutCubic"},
        {Ease::InOutCubic, "InOutCubic"},
        {Ease::InQuart, "InQuart"},
        {Ease::OutQuart, "OutQuart"},
        {Ease::InOutQuart, "InOutQuart"},
        {Ease::InQuint, "InQuint"},
        {Ease::OutQuint, "OutQuint"},
        {Ease::InOutQuint, "InOutQuint"},
        {Ease::InExpo, "InExpo"},
        {Ease::OutExpo, "OutExpo"},
        {Ease::InOutExpo, "InOutExpo"},
        {Ease::InCirc, "InCirc"},
        {Ease::OutCirc, "OutCirc"},
        {Ease::InOutCirc, "InOutCirc"},
        {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"},
        {Ease::InOutElastic, "InOutElastic"},
        {Ease::InBack, "InBack"},
        {Ease::OutBack, "OutBack"},
        {Ease::InOutBack, "InOutBack"},
        {Ease::InBounce, "InBounce"},
        {Ease::OutBounce, "OutBounce"},
        {Ease::InOutBounce, "InOutBounce"},
        {Ease::Custom, "Custom"},
    };
    return table;
}

}  // namespace

ENGINE_ENUM(Ease, Ease, NameTable());

namespace Easing {

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // The clamp also keeps the square roots of the circ curves from going negative, which would
    // return NaN.
    if (t <= 0.0f) t = 0.0f;
    if (t >= 1.0f) t = 1.0f;
    // NaN marks "not given", so 0 remains a usable value: a back ease with overshoot 0 becomes a
    // plain cubic.
    const bool shapeGiven = !std::isnan(overshootOrAmplitude);
    const float s = shapeGiven ? overshootOrAmplitude : kDefaultOvershoot;
    const float amplitude = shapeGiven ? overshootOrAmplitude : 1.0f;
    switch (ease) {
        case Ease::Linear:
        case Ease::Custom:
            return t;
        case Ease::InSine:
            // The end is returned directly because the cosine of a float half pi is not exactly
            // zero.
            return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        // The exponential curves are pinned at their ends: 2^-10 would otherwise leave a
        // visible 0.1% jump when the tween lands.
        case Ease::InExpo:
            return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : std::pow(2.0f, 10.0f * (t - 1.0f)));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : (t <= 0.0f ? 0.0f : 1.0f - std::pow(2.0f, -10.0f * t));
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InElastic:
            return InElastic(t, amplitude, period);
        case Ease::OutElastic:
            return OutElastic(t, amplitude, period);
        case Ease::InOutElastic:
            return InOutElastic(t, amplitude, period);
        case Ease::InBack:
            // Negative while t is below s / (s + 1), about 0.63 for the default overshoot: t = 0.5
            // gives about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would also halve the overshoot. Widening 1.70158
            // to about 2.595 makes the raw dip about 0.2, so the halved dip is again about 10%.
            float s2 = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached by values outside the enum, which act as Linear.
    return t;
}

std::string Name(Ease ease) {
    for (auto& [e, n] : NameTable())
        if (e == ease) return n;
    return {};
}

// The match is exact, including case, and out keeps its old value when nothing matches.
bool FromName(const std::string& name, Ease& out) {
    for (auto& [e, n] : NameTable())
        if (n == name) {
            out = e;
            return true;
        }
    return false;
}

}  // namespace Easing
}  // namespace engine
