#include "game/level/HudPane.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "game/profile/Controls.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarInput.h"

namespace Crashline {

ENGINE_COMPONENT(HudPane) {
    t.Field("canvasGroup", &HudPane::canvasGroup)
        .Field("accelButton", &HudPane::accelButton)
        .Field("brakeButton", &HudPane::brakeButton)
        .Field("leftButton", &HudPane::leftButton)
        .Field("rightButton", &HudPane::rightButton)
        .Field("hideAccelBrake", &HudPane::hideAccelBrake)
        .Method("AccelButtonDown", &HudPane::AccelButtonDown)
        .Method("AccelButtonUp", &HudPane::AccelButtonUp)
        .Method("BrakeButtonDown", &HudPane::BrakeButtonDown)
        .Method("BrakeButtonUp", &HudPane::BrakeButtonUp)
        .Method("LeftButtonDown", &HudPane::LeftButtonDown)
        .Method("LeftButtonUp", &HudPane::LeftButtonUp)
        .Method("RightButtonDown", &HudPane::RightButtonDown)
        .Method("RightButtonUp", &HudPane::RightButtonUp);
}

namespace {
CarInput* Relay() {
    CarController* car = CarController::Instance();
    return car ? car->carInput.Get() : nullptr;
}

void ScaleButton(engine::GameObject* button, float s) {
    if (button) button->GetTransform()->SetLocalScale({s, s, s});
}
}  // namespace

void HudPane::HideAccelBrake() {
    hideAccelBrake = true;
    if (accelButton) accelButton->SetActive(false);
    if (brakeButton) brakeButton->SetActive(false);
}

void HudPane::AccelButtonDown() {
    if (hideAccelBrake) return;
    if (CarInput* in = Relay()) in->accelValue = 1;
    ScaleButton(accelButton.Get(), 1.2f);
}

// Releases work while hidden too, so a press held when the buttons went away cannot stick.
void HudPane::AccelButtonUp() {
    if (CarInput* in = Relay()) in->accelValue = 0;
    ScaleButton(accelButton.Get(), 1.0f);
}

void HudPane::BrakeButtonDown() {
    if (hideAccelBrake) return;
    if (CarInput* in = Relay()) in->brakeValue = 1;
    ScaleButton(brakeButton.Get(), 1.2f);
}

void HudPane::BrakeButtonUp() {
    if (CarInput* in = Relay()) in->brakeValue = 0;
    ScaleButton(brakeButton.Get(), 1.0f);
}

void HudPane::LeftButtonDown() {
    touchLeft = true;
    ScaleButton(leftButton.Get(), 1.2f);
}

void HudPane::LeftButtonUp() {
    touchLeft = false;
    ScaleButton(leftButton.Get(), 1.0f);
}

void HudPane::RightButtonDown() {
    touchRight = true;
    ScaleButton(rightButton.Get(), 1.2f);
}

void HudPane::RightButtonUp() {
    touchRight = false;
    ScaleButton(rightButton.Get(), 1.0f);
}

// Desktop keys act exactly as presses and releases of the on-screen buttons (the player's
// bindings, by default WASD and the arrows).
void HudPane::ReadKeys() {
    using A = Controls::Action;
    auto edge = [](bool held, bool& was, HudPane* self, void (HudPane::*down)(), void (HudPane::*up)()) {
        if (held == was) return;
        was = held;
        (self->*(held ? down : up))();
    };
    edge(Controls::KeyHeld(A::Accelerate), keyAccel_, this, &HudPane::AccelButtonDown,
         &HudPane::AccelButtonUp);
    edge(Controls::KeyHeld(A::Brake), keyBrake_, this, &HudPane::BrakeButtonDown, &HudPane::BrakeButtonUp);
    edge(Controls::KeyHeld(A::SteerLeft), keyLeft_, this, &HudPane::LeftButtonDown, &HudPane::LeftButtonUp);
    edge(Controls::KeyHeld(A::SteerRight), keyRight_, this, &HudPane::RightButtonDown,
         &HudPane::RightButtonUp);
}

// The pad's triggers are analog pedals: a change of either is written to the relay, and
// letting go writes a last 0, so keys and buttons own the relay while the pad rests.
void HudPane::ReadPad() {
    CarInput* in = Relay();
    float throttle = hideAccelBrake ? 0.0f : Controls::PadThrottle();
    float brake = hideAccelBrake ? 0.0f : Controls::PadBrake();
    if (in && throttle != padAccel_) in->accelValue = throttle;
    if (in && brake != padBrake_) in->brakeValue = brake;
    padAccel_ = throttle;
    padBrake_ = brake;
    padSteer_ = Controls::PadSteer();
}

void HudPane::Update() {
    ReadKeys();
    ReadPad();
    float target = 0;
    if (touchLeft && !touchRight)
        target = -1;
    else if (touchRight && !touchLeft)
        target = 1;
    else if (!touchLeft && !touchRight)
        target = padSteer_;
    const bool steering = target != 0;
    const bool wasSteering = steerValue != 0;
    steerValue = engine::Mathf::Lerp(steerValue, target, engine::Time::DeltaTime() * kSteerRate);
    // Once released and back at the centre the HUD stops writing the relay, so another driver
    // (the automatic one) can steer it; the last write is an exact 0.
    if (!steering && std::fabs(steerValue) < 1e-3f) steerValue = 0;
    if (!steering && !wasSteering) return;
    if (CarInput* in = Relay()) in->steerValue = steerValue;
}

void HudPane::OnDisable() {
    keyAccel_ = keyBrake_ = keyLeft_ = keyRight_ = false;
    padAccel_ = padBrake_ = padSteer_ = 0;
    if (CarInput* in = Relay()) {
        in->steerValue = 0;
        in->accelValue = 0;
        // A brake held as the controls go (the jump takes them away) would stop the car at
        // the ramp's foot.
        in->brakeValue = 0;
    }
}

}  // namespace Crashline
