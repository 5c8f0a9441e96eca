#pragma once
// Easing curves: the standard set (linear, sine, quad, cubic, quart, quint, expo, circ,
// elastic, back, bounce; each In, Out and InOut) plus a custom curve. Every curve maps
// 0 -> 0 and 1 -> 1; back and elastic leave [0, 1] on the way.
#include <functional>
#include <limits>
#include <string>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    /// The tween's custom curve (SetEase(curve)).
    Custom,
};

/// A custom easing curve: fraction of time (0..1) -> fraction of the change (usually 0..1).
using EaseCurve = std::function<float(float)>;

namespace Easing {
/// Overshoot of the back eases (10% past the target).
inline constexpr float kDefaultOvershoot = 1.70158f;
/// "Use the curve's own default": 1.70158 overshoot for back, amplitude 1 for elastic.
inline constexpr float kDefaultShape = std::numeric_limits<float>::quiet_NaN();

/// The eased fraction for `t` in [0, 1]. `overshootOrAmplitude` is the back eases' overshoot
/// and the elastic eases' amplitude (values below 1 act as 1); `period` is the elastic period
/// (0 picks 0.3, or 0.45 for InOutElastic). Custom reads as Linear here.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultShape, float period = 0.0f);

/// "InOutSine" for Ease::InOutSine ("" for values outside the enum). The same table backs
/// the scene files' ease fields.
std::string Name(Ease ease);
/// False when the name is not an ease.
bool FromName(const std::string& name, Ease& out);
}  // namespace Easing

}  // namespace engine
