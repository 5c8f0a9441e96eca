#pragma once
// A swing: each time its object is enabled it jumps to -rotateTarget and swings to
// +rotateTarget and back `loopTimes` times, then (for a finite count) settles at rest,
// waits `delayTime` and swings again.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Crashline {

class MotionRotateBack : public engine::Behaviour {
  public:
    float times = 0.5f;
    float delayTime = 0.0f;  // rest between the settle and the next swing
    int loopTimes = -1;
    engine::Ease ease = engine::Ease::InOutSine;
    engine::Vector3 rotateTarget;  // Euler degrees
    engine::Tween tweener;

    /// Starts a swing from -rotateTarget.
    void ToStart();
    /// Returns to the zero orientation over half a pass, then schedules the next swing.
    void Back();

  protected:
    void OnEnable() override;
};

}  // namespace Crashline
