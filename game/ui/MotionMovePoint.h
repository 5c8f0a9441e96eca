#pragma once
// Each time it is enabled, moves an object to where another one is: world positions, or
// local positions when isLocal (for two objects under the same parent).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace Crashline {

class MotionMovePoint : public engine::Behaviour {
  public:
    float times = 0.5f;
    float delayTime = 0.0f;
    int loopTimes = -1;
    engine::Ease ease = engine::Ease::InOutSine;
    engine::Ref<engine::Transform> point;       // where to go; none: nothing moves
    engine::Ref<engine::Transform> moveObject;  // what moves; none: this object
    bool isLocal = false;
    engine::Tween tweener;

  protected:
    void OnEnable() override;
};

}  // namespace Crashline
