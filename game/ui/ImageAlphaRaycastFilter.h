#pragma once
// Lets pointer hits land only where the raw image it sits on is opaque enough: a hit counts
// when the texture's alpha under the pointer is at least alphaHitTestMinimumThreshold.
// 0 or less: every hit counts; above 1: none does.
#include "engine/core/Behaviour.h"
#include "engine/core/Tracked.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"

namespace Crashline {

class ImageAlphaRaycastFilter : public engine::Behaviour, public engine::ui::ICanvasRaycastFilter {
  public:
    engine::Tracked<float> alphaHitTestMinimumThreshold = 0.0f;

    /// screenPoint in pixels, origin bottom-left.
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) override;

    /// The texture's colour at normalised coordinates, filtered between the four nearest
    /// pixels (repeating or clamped as the texture wraps).
    static engine::Color SampleBilinear(const engine::Texture& texture, engine::Vector2 uv);

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::ui::RawImage> rawImage_;
    bool warned_ = false;
};

}  // namespace Crashline
