#include "game/level/HudPane.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/CanvasGroup.h"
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

// Desktop keys act exactly as presses and releases of the on-screen buttons: arrows or WASD,
// and space as a second brake key.
void HudPane::ReadKeys() {
    using engine::Input;
    using K = engine::KeyCode;
    auto edge = [](bool held, bool& was, HudPane* self, void (HudPane::*down)(), void (HudPane::*up)()) {
        if (held == was) return;
        was = held;
        (self->*(held ? down : up))();
    };
    edge(Input::GetKey(K::UpArrow) || Input::GetKey(K::W), keyAccel_, this, &HudPane::AccelButtonDown,
         &HudPane::AccelButtonUp);
    edge(Input::GetKey(K::DownArrow) || Input::GetKey(K::S) || Input::GetKey(K::Space), keyBrake_, this,
         &HudPane::BrakeButtonDown, &HudPane::BrakeButtonUp);
    edge(Input::GetKey(K::LeftArrow) || Input::GetKey(K::A), keyLeft_, this, &HudPane::LeftButtonDown,
         &HudPane::LeftButtonUp);
    edge(Input::GetKey(K::RightArrow) || Input::GetKey(K::D), keyRight_, this, &HudPane::RightButtonDown,
         &HudPane::RightButtonUp);
}

void HudPane::Update() {
    ReadKeys();
    float target = 0;
    if (touchLeft && !touchRight) target = -1;
    else if (touchRight && !touchLeft) target = 1;
    const bool wasSteering = steerValue != 0;
    steerValue = engine::Mathf::Lerp(steerValue, target, engine::Time::DeltaTime() * kSteerRate);
    // Once released and back at the centre the HUD stops writing the relay, so another driver
    // (the automatic one) can steer it; the last write is an exact 0.
    if (!touchLeft && !touchRight && std::fabs(steerValue) < 1e-3f) steerValue = 0;
    if (!touchLeft && !touchRight && !wasSteering) return;
    if (CarInput* in = Relay()) in->steerValue = steerValue;
}

void HudPane::OnDisable() {
    keyAccel_ = keyBrake_ = keyLeft_ = keyRight_ = false;
    if (CarInput* in = Relay()) {
        in->steerValue = 0;
        in->accelValue = 0;
        // A brake held as the controls go (the jump takes them away) would stop the car at
        // the ramp's foot.
        in->brakeValue = 0;
    }
}

}  // namespace Crashline
