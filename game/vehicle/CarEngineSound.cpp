/*
 * Drives one looping audio source from the motor's state each frame. Update first settles whether
 * the hum may sound at all, stopping it for a dead or missing motor and pausing it with the game,
 * and only then sets pitch and volume and starts the source if needed.
 */
#include "game/vehicle/CarEngineSound.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(CarEngineSound) {
    t.Field("source", &CarEngineSound::source)
        .Field("motor", &CarEngineSound::motor)
        .Field("minPitch", &CarEngineSound::minPitch)
        .Field("maxPitch", &CarEngineSound::maxPitch)
        .Field("idleVolume", &CarEngineSound::idleVolume)
        .Field("fullVolume", &CarEngineSound::fullVolume);
}

// With idle 1000, maximum 7000 and pitches 0.75 to 2, 4000 rpm gives t = 0.5 and pitch 1.375; at
// time scale 0.1 the factor stops at 0.5, giving 0.6875. A span of zero or less yields `lo`
// instead of a division by zero.
float CarEngineSound::PitchFor(float rpm, float idleRPM, float maxRPM, float lo, float hi, float timeScale) {
    float span = maxRPM - idleRPM;
    float t = span > 0 ? engine::Mathf::Clamp01((rpm - idleRPM) / span) : 0.0f;
    return engine::Mathf::Lerp(lo, hi, t) * std::clamp(timeScale, 0.5f, 1.0f);
}

void CarEngineSound::Update() {
    engine::AudioSource* s = source.Get();
    engine::vehicle::GasMotor* m = motor.Get();
    if (!s) return;
    if (!m || m->health <= 0.0f) {
        if (s->IsPlaying()) s->Stop();
        return;
    }
    // Audio runs on unscaled time: a paused game must pause the hum itself.
    float scale = engine::Time::TimeScale();
    if (scale < 0.01f) {
        s->Pause();
        return;
    }
    s->pitch = PitchFor(m->rpm, m->idleRPM, m->maxRPM, minPitch, maxPitch, scale);
    s->volume = engine::Mathf::Lerp(idleVolume, fullVolume, engine::Mathf::Clamp01(m->throttle));
    // Covers the first start as well as the return from a pause or a stop.
    if (!s->IsPlaying()) s->Play();
}

// Update no longer runs once disabled, so the loop would otherwise keep sounding.
void CarEngineSound::OnDisable() {
    if (engine::AudioSource* s = source.Get()) s->Stop();
}

}  // namespace Crashline
