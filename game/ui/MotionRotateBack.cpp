#include "game/ui/MotionRotateBack.h"

#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/ui/MotionSettings.h"

namespace Crashline {

ENGINE_COMPONENT(MotionRotateBack) {
    t.Field("times", &MotionRotateBack::times)
        .Field("delayTime", &MotionRotateBack::delayTime)
        .Field("loopTimes", &MotionRotateBack::loopTimes)
        .Field("ease", &MotionRotateBack::ease)
        .Field("rotateTarget", &MotionRotateBack::rotateTarget)
        .Method("ToStart", &MotionRotateBack::ToStart)
        .Method("Back", &MotionRotateBack::Back);
}

void MotionRotateBack::OnEnable() {
    // A second activation must not leave the first cycle's invokes running beside the new one.
    CancelInvoke();
    ToStart();
}

void MotionRotateBack::ToStart() {
    engine::Transform* tr = GetTransform();
    tweener.Kill();  // the settle may still be running when the rest is shorter than it
    tr->SetLocalEulerAngles(-rotateTarget);
    tweener = engine::DORotate(tr, rotateTarget, times);
    ApplyMotion(tweener, 0.0f, loopTimes, ease);
    if (loopTimes > 0) Invoke("Back", 0.05f + times * static_cast<float>(loopTimes), [this] { Back(); });
}

void MotionRotateBack::Back() {
    tweener.Kill();
    tweener = engine::DORotate(GetTransform(), engine::Vector3::Zero(), times * 0.5f)
                  .SetEase(ease)
                  .SetAutoKill(false);
    Invoke("ToStart", delayTime, [this] { ToStart(); });
}

}  // namespace Crashline
