/*
 * Colours the damage diagram by polling: each unit fetches the registered car's damage model every
 * frame, so a newly registered car shows up without any rewiring.
 */
#include "game/vehicle/CarHealthPane.h"

#include "engine/serial/Reflect.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarDamageController.h"

namespace Crashline {

ENGINE_COMPONENT(CarHealthPane) {
    t.Field("partUnits", &CarHealthPane::partUnits);
}
ENGINE_COMPONENT(CarHealthPartUnit) {
    t.Field("partType", &CarHealthPartUnit::partType).Field("image", &CarHealthPartUnit::image);
}

engine::Color CarHealthPartUnit::HealthColor(float health) {
    // Health 0.25 gives red 0.75 and green 0.25. The value is not clamped, so callers pass 0..1.
    return engine::Color{1.0f - health, health, 0.0f, 1.0f};
}

void CarHealthPartUnit::OnEnable() {
    // An image assigned in the data wins over the one on this object.
    if (!image) image = GetComponent<engine::ui::Image>();
}

void CarHealthPartUnit::Update() {
    engine::ui::Image* img = image.Get();
    CarController* car = CarController::Instance();
    CarDamageController* damage = car ? car->carDamageController.Get() : nullptr;
    if (!img || !damage) return;  // no car yet (the start of a level, the menus)
    img->color = HealthColor(damage->GetPartHealth(partType));
}

}  // namespace Crashline
