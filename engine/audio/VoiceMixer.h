#pragma once
// Mixes playing voices into 44.1 kHz stereo S16 frames: each voice is read at its own speed
// (pitch, with linear interpolation), scaled by its volume and summed; the sum goes through a
// peak limiter on the master bus, so a crash over the engine and the music never reaches full
// scale and crackles (the gain drops at once on a peak, both channels together, and recovers
// over kLimiterReleaseSeconds). The device thread calls Mix while the main thread starts and
// stops voices, so every call locks.
// Internal to engine/audio; the SDL2_mixer backend feeds the device from it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;

class VoiceMixer {
  public:
    void Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume, float pitch);
    void Stop(uint64_t voice);
    void StopAll();
    void SetPaused(uint64_t voice, bool paused);
    void SetVolume(uint64_t voice, float volume);
    void SetPitch(uint64_t voice, float pitch);
    /// Voices still sounding (a non-looping voice drops out when its clip is used up).
    int Count();

    /// Writes `frames` stereo frames to `out` (overwriting it).
    void Mix(int16_t* out, int frames);

    /// The highest sample the limiter lets out: 1 dB under full scale.
    static constexpr int32_t kLimiterCeiling = 29204;
    static constexpr float kLimiterReleaseSeconds = 0.15f;

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // frames into the clip
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
    };
    std::mutex mutex_;
    std::unordered_map<uint64_t, Voice> voices_;
    std::vector<int32_t> accum_;
    float limiterGain_ = 1.0f;
};

}  // namespace engine
