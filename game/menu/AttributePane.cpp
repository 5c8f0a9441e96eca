/*
 * Turns a car's attribute numbers into what the garage shows: a whole value becomes a number of
 * lit bars, a fraction becomes an image's fill. SetAttribute hands out the values by position, so
 * the order of unitList decides which attribute a row shows.
 */
#include "game/menu/AttributePane.h"

#include <algorithm>

#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(AttributePaneUnit) {
    t.Field("bars", &AttributePaneUnit::bars).Field("barSprites", &AttributePaneUnit::barSprites);
}
ENGINE_COMPONENT(AttributePane) {
    t.Field("specialText", &AttributePane::specialText).Field("unitList", &AttributePane::unitList);
}
ENGINE_COMPONENT(BarUnit) {
    t.Field("bar", &BarUnit::bar);
}

void AttributePaneUnit::SetValue(int value) {
    if (barSprites.size() != 2) return;
    // With five bars, value 3 lights indexes 0 to 2; 0 or less lights none, 5 or more lights all.
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i]) bars[i]->sprite = barSprites[static_cast<int>(i) < value ? 1 : 0];
}

void AttributePane::SetAttribute(const CarAttribute& attribute) {
    if (specialText) specialText->text = engine::Localization::Get(attribute.specialTitle);
    const int values[] = {attribute.speed, attribute.power, attribute.controllability, attribute.mass};
    for (size_t i = 0; i < unitList.size() && i < 4; ++i)
        if (unitList[i]) unitList[i]->SetValue(values[i]);
}

void BarUnit::SetValue(float value) {
    if (bar) bar->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace Crashline
