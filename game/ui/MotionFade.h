#pragma once
// Fades an image's alpha to `alpha` when it first runs, alternating back and forth for
// `loopTimes` passes; with a finite count and endHide the object hides itself at the end.
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Crashline {

class MotionFade : public engine::Behaviour {
  public:
    float times = 0.5f;
    float delayTime = 0.0f;
    int loopTimes = -1;
    engine::Ease ease = engine::Ease::InOutSine;
    engine::Ref<engine::ui::Image> image;  // none: the image on this object
    float alpha = 0.0f;
    bool endHide = false;
    engine::Tween tweener;

  protected:
    void Start() override;
};

}  // namespace Crashline
