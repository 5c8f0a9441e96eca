#pragma once
// The holder of a car's sounds and particle effects (tire screech, wheel knocks, crash,
// boost, glass), kept together on one child object so a new car can take the whole set
// from another car in one copy.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"

namespace Crashline {

class CarSoundAndEffect : public engine::Behaviour {
  public:
    // Sound sources.
    engine::Ref<engine::Component> tirescreech;
    engine::Ref<engine::Component> wheelsnd;
    engine::Ref<engine::Component> crashsnd;
    engine::Ref<engine::Component> boostsnd;
    // Particle systems.
    engine::Ref<engine::Behaviour> boostparticleL;
    engine::Ref<engine::Behaviour> boostparticleR;
    engine::Ref<engine::Behaviour> crashsparks;
    engine::Ref<engine::Component> glassbreaksnd;
};

}  // namespace Crashline
