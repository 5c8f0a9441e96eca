/*
 * Lets the garage's pedal buttons work the display car and switches lights along with its engine.
 * The handlers write full or zero pedal values to the current car's input, while the light
 * controller polls the panel's engine state each frame.
 */
#include "game/menu/CarShowHud.h"

#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "game/menu/CarShowPanel.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarInput.h"

namespace Crashline {

ENGINE_COMPONENT(CarShowHud) {
    t.Method("AccelButtonDown", &CarShowHud::AccelButtonDown)
        .Method("AccelButtonUp", &CarShowHud::AccelButtonUp)
        .Method("BrakeButtonDown", &CarShowHud::BrakeButtonDown)
        .Method("BrakeButtonUp", &CarShowHud::BrakeButtonUp);
}
ENGINE_COMPONENT(CarRoomEngineLightController) {
    t.Field("carShowPanel", &CarRoomEngineLightController::carShowPanel)
        .Field("otherLights", &CarRoomEngineLightController::otherLights);
}

namespace {
// Looked up at each press, because paging in the garage replaces the car; on null the press does
// nothing.
CarInput* ShowCarInput() {
    CarController* car = CarController::Instance();
    return car ? car->carInput.Get() : nullptr;
}
}  // namespace

void CarShowHud::AccelButtonDown() {
    if (CarInput* input = ShowCarInput()) input->accelValue = 1;
}
void CarShowHud::AccelButtonUp() {
    if (CarInput* input = ShowCarInput()) input->accelValue = 0;
}
void CarShowHud::BrakeButtonDown() {
    if (CarInput* input = ShowCarInput()) input->brakeValue = 1;
}
void CarShowHud::BrakeButtonUp() {
    if (CarInput* input = ShowCarInput()) input->brakeValue = 0;
}

void CarRoomEngineLightController::OnEnable() {
    if (!carShowPanel)
        if (CarRoomCanvas* canvas = CarRoomCanvas::Instance()) carShowPanel = canvas->carShowPanel;
}

void CarRoomEngineLightController::Update() {
    engine::Transform* t = GetGameObject()->GetTransform();
    // The first child's state is read below, so there must be one; otherLights are left alone too
    // in that case.
    if (t->ChildCount() == 0) return;
    CarShowPanel* panel = carShowPanel.Get();
    // The panel zeroes engineOpenTime while the engine is off, so each start waits the 1.5 s
    // again.
    const bool on = panel && panel->isEngineOpen && panel->engineOpenTime > 1.5f;
    // The first child stands for all of them: they are switched together, when it differs.
    engine::GameObject* first = t->GetChild(0)->GetGameObject();
    if (first->ActiveSelf() != on)
        for (int i = 0; i < t->ChildCount(); ++i) t->GetChild(i)->GetGameObject()->SetActive(on);
    for (const auto& light : otherLights)
        if (light && light->ActiveSelf() != on) light->SetActive(on);
}

}  // namespace Crashline
