#pragma once
// The garage's engine show: buttons that rev the display car on its stand, and the lights that
// come on a moment after its engine starts.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class CarShowPanel;

class CarShowHud : public engine::Behaviour {
  public:
    void AccelButtonDown();
    void AccelButtonUp();
    void BrakeButtonDown();
    void BrakeButtonUp();
};

class CarRoomEngineLightController : public engine::Behaviour {
  public:
    engine::Ref<CarShowPanel> carShowPanel;
    std::vector<engine::Ref<engine::GameObject>> otherLights;

  protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace Crashline
