/*
 * Repeats fades in a chain: Start schedules the first Burst, and each finite burst schedules the
 * next from its completion callback.
 */
#include "game/ui/MotionFadeShake.h"

#include "engine/serial/Reflect.h"
#include "engine/tween/FadeTweens.h"
#include "game/ui/MotionSettings.h"

namespace Crashline {

ENGINE_COMPONENT(MotionFadeShake) {
    t.Field("times", &MotionFadeShake::times)
        .Field("delayTime", &MotionFadeShake::delayTime)
        .Field("loopTimes", &MotionFadeShake::loopTimes)
        .Field("ease", &MotionFadeShake::ease)
        .Field("image", &MotionFadeShake::image)
        .Field("alpha", &MotionFadeShake::alpha)
        .Method("Burst", &MotionFadeShake::Burst);
}

void MotionFadeShake::Start() {
    if (!image) image = GetComponent<engine::ui::Image>();
    if (!image) return;
    Invoke("Burst", delayTime, [this] { Burst(); });
}

void MotionFadeShake::Burst() {
    engine::ui::Image* img = image.Get();
    if (!img) return;
    // ApplyMotion keeps finished tweens, so the last burst's tween is ended before its handle is
    // overwritten.
    tweener.Kill();
    tweener = engine::DOFade(img, alpha, times);
    // The delay is 0 because Invoke has already waited delayTime; passing it here would wait
    // twice.
    ApplyMotion(tweener, 0.0f, loopTimes, ease);
    if (loopTimes > 0) {
        // The image may sit on another object and outlive this component.
        engine::Ref<MotionFadeShake> self(this);
        tweener.OnComplete([self] {
            if (MotionFadeShake* me = self.Get()) me->Invoke("Burst", me->delayTime, [me] { me->Burst(); });
        });
    }
}

}  // namespace Crashline
