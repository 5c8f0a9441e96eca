/*
 * Passes the stored pedal and steering values to the vehicle on every physics step, so a value
 * stays in force until someone writes a new one.
 */
#include "game/vehicle/CarInput.h"

#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(CarInput) {
    t.Field("accelValue", &CarInput::accelValue)
        .Field("brakeValue", &CarInput::brakeValue)
        .Field("steerValue", &CarInput::steerValue);
}

void CarInput::OnEnable() {
    if (!vp) vp = GetComponent<engine::vehicle::VehicleParent>();
}

void CarInput::FixedUpdate() {
    engine::vehicle::VehicleParent* v = vp.Get();
    if (!v) return;
    v->SetAccel(accelValue);
    v->SetBrake(brakeValue);
    v->SetSteer(steerValue);
}

}  // namespace Crashline
