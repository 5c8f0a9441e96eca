#pragma once
// SoundManager: the scene's music and interface sounds under the stored switches. Every
// operation is static and silent in a scene without a manager, so any code may call it.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/serial/Asset.h"
#include "game/common/SingletonComponent.h"

namespace Crashline {

class SoundManager : public Orvo::Template::SingletonComponent<SoundManager> {
  public:
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> BGM;
    engine::Asset<engine::AudioClip> Button;
    engine::Asset<engine::AudioClip> unlockCar;
    engine::Asset<engine::AudioClip> cupBar;
    engine::Asset<engine::AudioClip> cupFinal;
    engine::Asset<engine::AudioClip> checkPoint;

    static void PlayBGM();
    static void StopBGM();
    static void PlayOneShot(const engine::Asset<engine::AudioClip>& clip);
    static void PlayOneShotRandom(const std::vector<engine::Asset<engine::AudioClip>>& clips);
    static void ButtonSound();
    /// The checkpoint clip (gates, jump and destruction effects, diamonds, tips).
    static void PlayCheckPoint();

    static bool MusicOpen();
    static void SetMusicOpen(bool v);
    static bool SoundOpen();
    static void SetSoundOpen(bool v);
    static bool ShakeOpen();
    static void SetShakeOpen(bool v);
};

}  // namespace Crashline
