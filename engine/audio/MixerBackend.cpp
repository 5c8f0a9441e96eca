// SDL2_mixer output. SDL2_mixer opens the device in the clips' own format (44.1 kHz stereo
// S16) and asks our VoiceMixer for every buffer through its mixer hook. Mixing ourselves
// rather than on mixer channels is what lets pitch change the speed of a playing sound (the
// engine loop follows the revs), which SDL2_mixer's channels cannot do.
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

class MixerBackend final : public AudioBackend {
  public:
    ~MixerBackend() override {
        if (!opened_) return;
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("audio", "SDL audio: {}", SDL_GetError());
            return false;
        }
        // No allowed changes: SDL converts to whatever the device wants behind our back.
        if (Mix_OpenAudioDevice(AudioClip::kFrequency, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr,
                                0) != 0) {
            Log::Warning("audio", "SDL_mixer: {}", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        opened_ = true;
        Mix_HookMusic(&MixerBackend::Fill, this);
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::Info("audio", "playing through SDL2_mixer on \"{}\"", driver ? driver : "?");
        return true;
    }

    const char* Name() const override { return "sdl"; }
    void Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume,
               float pitch) override {
        mixer_.Start(voice, std::move(clip), loop, volume, pitch);
    }
    void Stop(uint64_t voice) override { mixer_.Stop(voice); }
    void SetPaused(uint64_t voice, bool paused) override { mixer_.SetPaused(voice, paused); }
    void SetVolume(uint64_t voice, float volume) override { mixer_.SetVolume(voice, volume); }
    void SetPitch(uint64_t voice, float pitch) override { mixer_.SetPitch(voice, pitch); }

  private:
    // On the device thread.
    static void Fill(void* self, Uint8* stream, int bytes) {
        static_cast<MixerBackend*>(self)->mixer_.Mix(
            reinterpret_cast<int16_t*>(stream),
            bytes / static_cast<int>(sizeof(int16_t) * AudioClip::kChannels));
    }

    bool opened_ = false;
    VoiceMixer mixer_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerBackend() {
    auto backend = std::make_unique<MixerBackend>();
    if (!backend->Open()) return nullptr;
    return backend;
}

}  // namespace engine
