/*
 * Starts a fresh move towards the point's position on each activation, with ApplyMotion adding
 * delay, easing and repetition.
 */
#include "game/ui/MotionMovePoint.h"

#include "engine/serial/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/ui/MotionSettings.h"

namespace Crashline {

ENGINE_COMPONENT(MotionMovePoint) {
    t.Field("times", &MotionMovePoint::times)
        .Field("delayTime", &MotionMovePoint::delayTime)
        .Field("loopTimes", &MotionMovePoint::loopTimes)
        .Field("ease", &MotionMovePoint::ease)
        .Field("point", &MotionMovePoint::point)
        .Field("moveObject", &MotionMovePoint::moveObject)
        .Field("isLocal", &MotionMovePoint::isLocal);
}

void MotionMovePoint::OnEnable() {
    engine::Transform* target = point.Get();
    if (!target) return;
    engine::Transform* mover = moveObject ? moveObject.Get() : GetTransform();
    // Otherwise the last activation's tween could go on writing the same position beside the new
    // one.
    tweener.Kill();
    // The destination is read once, so a point that moves later is not followed.
    tweener = isLocal ? engine::DOLocalMove(mover, target->LocalPosition(), times)
                      : engine::DOMove(mover, target->Position(), times);
    ApplyMotion(tweener, delayTime, loopTimes, ease);
}

}  // namespace Crashline
