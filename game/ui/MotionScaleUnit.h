#pragma once
// A pulsing scale: each time it is enabled its object starts again from the scale it was made
// with and swings to scaleTarget and back. Disabling it (or Stop) pauses the pulse.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Crashline {

class MotionScaleUnit : public engine::Behaviour {
  public:
    float times = 0.5f;
    float delayTime = 0.0f;
    int loopTimes = -1;
    engine::Ease ease = engine::Ease::InOutSine;
    engine::Vector3 scaleTarget{1, 1, 1};
    engine::Vector3 scaleStart{1, 1, 1};  // the local scale when created
    engine::Tween tweener;

    /// Pauses the running pulse (it stays where it is).
    void Stop();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Crashline
