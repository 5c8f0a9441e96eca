/*
 * Pulses an object's scale with a tween rebuilt on every activation. Awake records the resting
 * scale, OnEnable returns to it and starts a new tween, while OnDisable and Stop only pause the
 * running one.
 */
#include "game/ui/MotionScaleUnit.h"

#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/ui/MotionSettings.h"

namespace Crashline {

ENGINE_COMPONENT(MotionScaleUnit) {
    t.Field("times", &MotionScaleUnit::times)
        .Field("delayTime", &MotionScaleUnit::delayTime)
        .Field("loopTimes", &MotionScaleUnit::loopTimes)
        .Field("ease", &MotionScaleUnit::ease)
        .Field("scaleTarget", &MotionScaleUnit::scaleTarget)
        .Method("Stop", &MotionScaleUnit::Stop);
}

void MotionScaleUnit::Awake() {
    // Taken once here; read in OnEnable, the scale of an interrupted pulse would become the new
    // resting scale.
    scaleStart = GetTransform()->LocalScale();
}

void MotionScaleUnit::OnEnable() {
    // The paused pulse of the last activation is replaced, not left waiting for ever.
    tweener.Kill();
    engine::Transform* tr = GetTransform();
    tr->SetLocalScale(scaleStart);
    tweener = engine::DOScale(tr, scaleTarget, times);
    ApplyMotion(tweener, delayTime, loopTimes, ease);
}

void MotionScaleUnit::OnDisable() {
    tweener.Pause();
}

void MotionScaleUnit::Stop() {
    tweener.Pause();
}

}  // namespace Crashline
