#pragma once
// Bursts of fading: after delayTime the image's alpha runs to `alpha` and back for
// `loopTimes` passes; with a finite count the next burst follows delayTime after each one.
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Crashline {

class MotionFadeShake : public engine::Behaviour {
  public:
    float times = 0.5f;
    float delayTime = 0.0f;  // before each burst
    int loopTimes = -1;      // passes per burst; -1: one burst for ever
    engine::Ease ease = engine::Ease::InOutSine;
    engine::Ref<engine::ui::Image> image;  // none: the image on this object
    float alpha = 0.0f;
    engine::Tween tweener;

    /// One burst of passes (no delay of its own).
    void Burst();

  protected:
    void Start() override;
};

}  // namespace Crashline
