#pragma once
// The garage's attribute bars: speed, power, controllability and mass, each a row of lit and
// unlit bar images, with the car's special title above them.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/vehicle/CarInfo.h"

namespace Crashline {

class AttributePaneUnit : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::ui::Image>> bars;
    /// 0 unlit, 1 lit.
    std::vector<engine::Asset<engine::Sprite>> barSprites = std::vector<engine::Asset<engine::Sprite>>(2);

    /// Lights the first `value` bars.
    void SetValue(int value);
};

class AttributePane : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> specialText;
    /// Speed, power, controllability, mass.
    std::vector<engine::Ref<AttributePaneUnit>> unitList;

    void SetAttribute(const CarAttribute& attribute);
};

/// An image bar filled to a fraction.
class BarUnit : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> bar;

    /// 0..1 (clamped).
    void SetValue(float value);
};

}  // namespace Crashline
