/*
 * Maps a source's playback calls onto voices of the current App's AudioService. Only the main
 * clip's voice id is kept here; one-shots are reached through calls that cover the whole source.
 * Enabling may start the clip, while disabling and destroying both go through Stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioService.h"
#include "engine/serial/Reflect.h"

namespace engine {

ENGINE_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
}

namespace {
AudioService& Audio() {
    return App::Current().Get<AudioService>();
}
}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    // The path is read before `c` is moved into the asset.
    std::string path = c ? c->ResourcePath() : std::string();
    clip = Asset<AudioClip>(std::move(path), std::move(c));
}

void AudioSource::Play() {
    AudioService& audio = Audio();
    // Resuming goes through UnPause, so paused one-shots of this source resume along with the
    // clip.
    if (mainVoice_ && audio.VoicePaused(mainVoice_)) {
        UnPause();
        return;
    }
    // The old voice goes first so the clip does not overlap itself, and the id is cleared before
    // the clip check so that Time reads 0 when there is nothing to play.
    audio.StopVoice(mainVoice_);
    mainVoice_ = 0;
    if (!clip) return;
    mainVoice_ = audio.StartVoice(this, clip.ptr, loop, false);
}

void AudioSource::Stop() {
    // Unlike the other calls, this one looks the App and service up without requiring them, so a
    // source can be disabled or destroyed when either is absent.
    if (App* app = App::TryCurrent())
        if (AudioService* audio = app->Find<AudioService>()) audio->StopSource(this);
    mainVoice_ = 0;
}

void AudioSource::Pause() {
    Audio().SetSourcePaused(this, true);
}

void AudioSource::UnPause() {
    Audio().SetSourcePaused(this, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    Audio().StartVoice(this, oneShot, false, true, volumeScale);
}

bool AudioSource::IsPlaying() const {
    return Audio().PlayingVoices(this) > 0;
}

float AudioSource::Time() const {
    return mainVoice_ ? Audio().VoicePosition(mainVoice_) : 0.0f;
}

int AudioSource::PlayingCount() const {
    return Audio().PlayingVoices(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
