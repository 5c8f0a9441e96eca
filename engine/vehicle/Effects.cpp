/*
 * Starts and stops effects through a plain Component pointer, trying the two known types first and
 * falling back to calling a behaviour's method by name.
 */
#include "engine/vehicle/Effects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/render/ParticleSystem.h"

namespace engine::vehicle {

void PlayEffect(Component* effect) {
    if (!effect || !effect->IsActiveAndEnabled()) return;
    if (auto* sound = dynamic_cast<AudioSource*>(effect))
        sound->Play();
    else if (auto* particles = dynamic_cast<ParticleSystem*>(effect))
        particles->Play();
    else if (auto* other = dynamic_cast<Behaviour*>(effect))
        other->CallMethod("Play");
}

void StopEffect(Component* effect) {
    // Unlike PlayEffect, this does not ask for an active component, so an effect disabled after it
    // started can still be told to stop.
    if (!effect) return;
    if (auto* sound = dynamic_cast<AudioSource*>(effect))
        sound->Stop();
    else if (auto* particles = dynamic_cast<ParticleSystem*>(effect))
        particles->Stop();
    else if (auto* other = dynamic_cast<Behaviour*>(effect))
        other->CallMethod("Stop");
}

}  // namespace engine::vehicle
