#pragma once
// Light: a directional light (the sun: its object's forward is the direction light travels)
// or a point light (range in metres). The shadow type can change at any time and applies
// from the next frame: None, Hard (one shadow-map sample) or Soft (filtered, PCF).
// One directional light casts shadows per frame: the brightest one whose shadows are on.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
  public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1.0f;
    /// Point lights: the distance where the light reaches zero.
    float range = 10.0f;
    LightShadows shadows = LightShadows::Soft;
    /// 0..1, how dark a full shadow is.
    float shadowStrength = 0.85f;
    float shadowBias = 0.05f;

    /// World direction the light travels (directional lights).
    Vector3 Direction() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
