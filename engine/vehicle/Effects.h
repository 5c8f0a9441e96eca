#pragma once
// Effects the vehicle parts trigger (crash sound and sparks, wheel impacts, boost, smoke):
// references to an AudioSource, a ParticleSystem or any behaviour with registered "Play"
// and "Stop" methods, so templates can wire whichever fits.
#include "engine/core/Component.h"

namespace engine::vehicle {

/// Plays the effect; none, or one on an inactive object: nothing.
void PlayEffect(Component* effect);
/// Stops the effect; none: nothing.
void StopEffect(Component* effect);

}  // namespace engine::vehicle
