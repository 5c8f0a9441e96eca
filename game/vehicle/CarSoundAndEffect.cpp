/*
 * Registers the sound and particle references for serialization under their field names; it plays
 * nothing itself, and a renamed field string would no longer match data stored under the old one.
 */
#include "game/vehicle/CarSoundAndEffect.h"

#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(CarSoundAndEffect) {
    t.Field("tirescreech", &CarSoundAndEffect::tirescreech)
        .Field("wheelsnd", &CarSoundAndEffect::wheelsnd)
        .Field("crashsnd", &CarSoundAndEffect::crashsnd)
        .Field("boostsnd", &CarSoundAndEffect::boostsnd)
        .Field("boostparticleL", &CarSoundAndEffect::boostparticleL)
        .Field("boostparticleR", &CarSoundAndEffect::boostparticleR)
        .Field("crashsparks", &CarSoundAndEffect::crashsparks)
        .Field("glassbreaksnd", &CarSoundAndEffect::glassbreaksnd);
}

}  // namespace Crashline
