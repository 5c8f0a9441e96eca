#pragma once
// What the audio service asks of an output: start, stop and pause voices and set their volume
// and pitch. The service keeps the playback state and clock itself, so a backend only makes
// noise; the null backend makes none. Internal to engine/audio.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    /// Starts `clip` as voice `voice` at `volume` (0..1) and `pitch` (playback speed, 1 normal).
    virtual void Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                       float pitch) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void SetPaused(uint64_t voice, bool paused) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual void SetPitch(uint64_t voice, float pitch) = 0;
};

class NullAudioBackend final : public AudioBackend {
  public:
    const char* Name() const override { return "null"; }
    void Start(uint64_t, std::shared_ptr<const AudioClip>, bool, float, float) override {}
    void Stop(uint64_t) override {}
    void SetPaused(uint64_t, bool) override {}
    void SetVolume(uint64_t, float) override {}
    void SetPitch(uint64_t, float) override {}
};

/// SDL2_mixer on the default audio device; nullptr when no device opens.
std::unique_ptr<AudioBackend> OpenMixerBackend();

}  // namespace engine
