#pragma once
// Moves its object by `move` (local position) from where it stands when it first runs.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Crashline {

class MotionMove : public engine::Behaviour {
  public:
    float times = 0.5f;      // one pass, seconds
    float delayTime = 0.0f;  // before the first pass
    int loopTimes = -1;      // passes, alternating; -1 for ever
    engine::Ease ease = engine::Ease::InOutSine;
    engine::Vector3 move;
    engine::Tween tweener;

  protected:
    void Start() override;
};

}  // namespace Crashline
