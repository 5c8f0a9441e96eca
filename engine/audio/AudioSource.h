#pragma once
// AudioSource: plays its clip (music, engine loop) and any number of overlapping one-shots
// (button clicks, checkpoints). Fields are set in scenes:
//   {"type": "AudioSource", "clip": "Sounds/music_menu", "loop": true, "volume": 0.6}
// Playing with playOnAwake starts when the source is enabled on an active object; disabling
// or destroying the source stops everything it plays. Volume, pitch and mute are read every
// frame, so changing them affects sounds already playing. Time runs on unscaled time.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/serial/Asset.h"

namespace engine {

class AudioSource : public Component {
  public:
    Asset<AudioClip> clip;
    /// 0..1.
    float volume = 1.0f;
    /// Playback speed; 1 normal, 2 twice as fast (and half as long). Clamped to 0..3.
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    /// Silences the source while its sounds go on playing.
    bool mute = false;

    /// Plays `clip` from the start; resumes instead when paused. Nothing without a clip.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Pauses the clip and the one-shots; Play or UnPause resumes them.
    void Pause();
    void UnPause();
    /// Plays `oneShot` once over whatever is playing, at volume x volumeScale. Ignores loop.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1.0f) {
        PlayOneShot(oneShot.ptr, volumeScale);
    }

    /// True while the clip or any one-shot of this source plays (paused counts as not playing).
    bool IsPlaying() const;
    /// Seconds into the clip; 0 when stopped.
    float Time() const;
    /// Sounds of this source playing now: the clip plus overlapping one-shots.
    int PlayingCount() const;

    /// Sets the clip by value (code that builds sources; scenes use the field).
    void SetClip(std::shared_ptr<AudioClip> c);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    uint64_t mainVoice_ = 0;
};

}  // namespace engine
