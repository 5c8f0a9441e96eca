#pragma once
// PostProcessLayer: per-camera post-processing, switched with the component's enabled flag
// (what the graphics setting toggles). When a camera has no enabled layer its picture goes
// to the target untouched (no bloom, no tone mapping, no vignette).
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class PostProcessLayer final : public Component {
  public:
    bool bloom = true;
    /// Brightness above which pixels bloom (linear, 1 = white).
    float bloomThreshold = 0.9f;
    float bloomIntensity = 0.4f;
    /// Rolls highlights off smoothly above a knee instead of clipping; colours below it stay.
    bool toneMapping = true;
    float exposure = 1.0f;
    bool vignette = true;
    /// 0..1, how dark the corners get.
    float vignetteIntensity = 0.3f;
    Color vignetteColor{0, 0, 0, 1};
};

}  // namespace engine
