#pragma once
// The HUD's car diagram: one image per part group, each coloured by that group's health.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "game/vehicle/CarPartMark.h"

namespace Crashline {

class CarHealthPartUnit;

/// Holds the diagram's images; the units colour themselves.
class CarHealthPane : public engine::Behaviour {
  public:
    std::vector<engine::Ref<CarHealthPartUnit>> partUnits;
};

/// One image of the diagram: red = 1 - health, green = health, every frame.
class CarHealthPartUnit : public engine::Behaviour {
  public:
    using PartType = Crashline::PartType;
    PartType partType = PartType::Body;
    engine::Ref<engine::ui::Image> image;

    /// The colour of a part at `health` (0..1): green when whole, red when lost, olive between.
    static engine::Color HealthColor(float health);

  protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace Crashline
