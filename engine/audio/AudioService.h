#pragma once
// The App's audio: every playing voice (a source's clip or one of its one-shots), their
// clocks, and the output backend — SDL2_mixer on the audio device, or the null backend when
// the App is headless or no device opens.
//
// Playback time is unscaled time: the time scale (slow motion, pause at 0.00001) never
// slows sounds; pitch does (a pitch of 2 plays a clip in half its length). Both backends
// keep the same state and clock, so IsPlaying and Time read the same headless or not.
// Sound is not placed in space: every source plays at its volume, times the listener volume.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"

namespace engine {

class AudioBackend;
class AudioClip;
class AudioSource;

class AudioService : public Service {
  public:
    explicit AudioService(App& app);
    ~AudioService() override;

    /// "sdl" or "null".
    const char* BackendName() const;
    /// Replaces the output (tests, tools); whatever was playing stops.
    void UseBackend(std::unique_ptr<AudioBackend> backend);

    /// Starts a voice of `source` (nullptr: a voice of no source). Returns its id (never 0).
    uint64_t StartVoice(AudioSource* source, std::shared_ptr<AudioClip> clip, bool loop, bool oneShot,
                        float volumeScale = 1.0f);
    void StopVoice(uint64_t voice);
    void SetVoicePaused(uint64_t voice, bool paused);
    /// Playing means started, not finished, not stopped and not paused.
    bool VoicePlaying(uint64_t voice);
    bool VoicePaused(uint64_t voice);
    /// Seconds into the clip; 0 for unknown voices.
    float VoicePosition(uint64_t voice);

    /// Every voice of the source, the main clip and its one-shots.
    void StopSource(const AudioSource* source);
    void SetSourcePaused(const AudioSource* source, bool paused);
    /// Voices of the source that are playing now.
    int PlayingVoices(const AudioSource* source);
    /// Voices playing in the whole App.
    int PlayingVoices();

    /// Listener volume (0..1, default 1) over every source.
    float ListenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    /// Pauses every voice while true (the game's pause, the app going to the background).
    bool ListenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused);

    void EndOfFrame() override;

  private:
    struct Voice {
        uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        Ref<AudioSource> source;
        const AudioSource* sourceKey = nullptr;  // identity only; the Ref says whether it lives
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        float volumeScale = 1.0f;
        double position = 0.0;
        float lastVolume = -1.0f;
        float lastPitch = 1.0f;
    };
    /// Advances every voice to the App's current unscaled time and ends finished ones.
    void Sync();
    Voice* Find(uint64_t voice);
    float VolumeOf(const Voice& v) const;
    float PitchOf(const Voice& v) const;
    void Remove(size_t index);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    uint64_t nextId_ = 1;
    double lastSync_ = 0.0;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
};

}  // namespace engine
