/*
 * Starts a single fade when the component starts, on the assigned image or else the one on its own
 * object. ApplyMotion adds the delay, easing and repetition, and a finite fade also gets a
 * completion callback.
 */
#include "game/ui/MotionFade.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/FadeTweens.h"
#include "game/ui/MotionSettings.h"

namespace Crashline {

ENGINE_COMPONENT(MotionFade) {
    t.Field("times", &MotionFade::times)
        .Field("delayTime", &MotionFade::delayTime)
        .Field("loopTimes", &MotionFade::loopTimes)
        .Field("ease", &MotionFade::ease)
        .Field("image", &MotionFade::image)
        .Field("alpha", &MotionFade::alpha)
        .Field("endHide", &MotionFade::endHide);
}

void MotionFade::Start() {
    if (!image) image = GetComponent<engine::ui::Image>();
    engine::ui::Image* img = image.Get();
    if (!img) return;
    tweener = engine::DOFade(img, alpha, times);
    ApplyMotion(tweener, delayTime, loopTimes, ease);
    if (loopTimes > 0) {
        // The image may sit on another object and outlive this component.
        engine::Ref<MotionFade> self(this);
        // endHide is read when the fade completes, so a change made while it runs still counts.
        tweener.OnComplete([self] {
            if (self && self->endHide) self->GetGameObject()->SetActive(false);
        });
    }
}

}  // namespace Crashline
