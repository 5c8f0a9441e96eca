/*
 * Starts one relative move and leaves its delay, easing and repetition to ApplyMotion.
 */
#include "game/ui/MotionMove.h"

#include "engine/serial/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/ui/MotionSettings.h"

namespace Crashline {

ENGINE_COMPONENT(MotionMove) {
    t.Field("times", &MotionMove::times)
        .Field("delayTime", &MotionMove::delayTime)
        .Field("loopTimes", &MotionMove::loopTimes)
        .Field("ease", &MotionMove::ease)
        .Field("move", &MotionMove::move);
}

void MotionMove::Start() {
    engine::Transform* tr = GetTransform();
    // The end point is fixed here: from x = 10, a move of 5 ends at 15.
    tweener = engine::DOLocalMove(tr, tr->LocalPosition() + move, times);
    ApplyMotion(tweener, delayTime, loopTimes, ease);
}

}  // namespace Crashline
