#pragma once
// Shakes its object's rotation each time it is enabled (a wobbling icon, a ringing bell).
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Crashline {

class MotionRotateShake : public engine::Behaviour {
  public:
    float times = 0.5f;                  // length of the shake, seconds
    float delayTime = 0.0f;              // before it starts
    engine::Vector3 strength{0, 0, 30};  // largest swing per axis, degrees
    int vibrato = 10;                    // shakes
    float randomness = 90.0f;            // degrees of random change between shakes
    bool fadeOut = true;
    engine::Tween tweener;

  protected:
    void OnEnable() override;
};

}  // namespace Crashline
