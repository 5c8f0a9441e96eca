#pragma once
// HudPane: the four driving buttons. Presses and releases of the on-screen buttons (touch or
// mouse) and of the desktop keys feed the player car's input relay, and so does a gamepad:
// its triggers as analog throttle and brake, its left stick as analog steering. Switching the controls off
// lets go of the car: steering and throttle return to 0 (the brake stays as it was).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
class CanvasGroup;
}

namespace Crashline {

class HudPane : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> accelButton;
    engine::Ref<engine::GameObject> brakeButton;
    engine::Ref<engine::GameObject> leftButton;
    engine::Ref<engine::GameObject> rightButton;
    bool touchLeft = false;
    bool touchRight = false;
    /// Smoothed steering, -1 (full left) .. 1 (full right).
    float steerValue = 0;
    /// Accelerate and brake are hidden and their presses ignored.
    bool hideAccelBrake = false;

    /// Hides the accelerate and brake buttons (levels where the car drives on by itself).
    void HideAccelBrake();

    void AccelButtonDown();
    void AccelButtonUp();
    void BrakeButtonDown();
    void BrakeButtonUp();
    void LeftButtonDown();
    void LeftButtonUp();
    void RightButtonDown();
    void RightButtonUp();

    /// Fraction of the remaining steering gap closed per second.
    static constexpr float kSteerRate = 5.0f;

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    void ReadKeys();
    void ReadPad();
    bool keyAccel_ = false, keyBrake_ = false, keyLeft_ = false, keyRight_ = false;
    float padAccel_ = 0, padBrake_ = 0, padSteer_ = 0;
};

}  // namespace Crashline
