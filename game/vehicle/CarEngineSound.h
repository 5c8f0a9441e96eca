#pragma once
// The motor's hum while driving: a looping source whose pitch follows the rpm and whose volume
// follows the throttle. It falls silent when the motor is dead and pauses with the game.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/vehicle/GasMotor.h"

namespace Crashline {

class CarEngineSound : public engine::Behaviour {
  public:
    /// A looping source (the idle loop); it is started and stopped here.
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::vehicle::GasMotor> motor;
    /// Pitch at idle and at the motor's maximum rpm.
    float minPitch = 0.75f;
    float maxPitch = 2.0f;
    /// Volume with the throttle closed and wide open (0..1).
    float idleVolume = 0.25f;
    float fullVolume = 0.6f;

    /// The pitch for a motor at `rpm` of `maxRPM`, in slow motion at most half as low.
    static float PitchFor(float rpm, float idleRPM, float maxRPM, float minPitch, float maxPitch,
                          float timeScale);

  protected:
    void Update() override;
    void OnDisable() override;
};

}  // namespace Crashline
