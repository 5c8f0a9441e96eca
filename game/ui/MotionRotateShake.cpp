#include "game/ui/MotionRotateShake.h"

#include "engine/serial/Reflect.h"
#include "engine/tween/TransformTweens.h"

namespace Crashline {

ENGINE_COMPONENT(MotionRotateShake) {
    t.Field("times", &MotionRotateShake::times)
        .Field("delayTime", &MotionRotateShake::delayTime)
        .Field("strength", &MotionRotateShake::strength)
        .Field("vibrato", &MotionRotateShake::vibrato)
        .Field("randomness", &MotionRotateShake::randomness)
        .Field("fadeOut", &MotionRotateShake::fadeOut);
}

void MotionRotateShake::OnEnable() {
    // Two shakes on one rotation would each return to a start the other moved.
    tweener.Kill();
    tweener = engine::DOShakeRotation(GetTransform(), times, strength, vibrato, randomness, fadeOut)
                  .SetDelay(delayTime)
                  .SetAutoKill(false);
}

}  // namespace Crashline
