#pragma once
// Spins its object about its own axes (a turning coin, a loading wheel), on scaled time.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Crashline {

class RotateSelf : public engine::Behaviour {
  public:
    engine::Vector3 rotateSpeedMax;  // degrees per second about each local axis

  protected:
    void Update() override;
};

}  // namespace Crashline
