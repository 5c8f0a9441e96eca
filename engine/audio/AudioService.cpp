/*
 * Keeps the list of playing voices and moves their positions along by unscaled time, while a
 * backend makes the actual sound. StartVoice adds a voice to both; Sync advances the positions,
 * wraps loops and removes voices that have ended or lost their source. Calls that read or change
 * playback state run Sync first, so their answers are current even in the middle of a frame.
 * EndOfFrame then sends the backend the volumes and pitches that changed.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioService::AudioService(App& app) {
    if (!app.Config().headless) {
        backend_ = OpenMixerBackend();
        if (!backend_) Log::Warning("audio", "no audio device opened; sounds are silent");
    }
    // From here on backend_ is not null, which the other methods rely on when they call it
    // unchecked.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    lastSync_ = Time::UnscaledNow();
}

AudioService::~AudioService() {
    for (Voice& v : voices_) backend_->Stop(v.id);
    voices_.clear();
    backend_.reset();
}

const char* AudioService::BackendName() const {
    return backend_->Name();
}

// Voices are not carried over to the new backend. Their ids are not handed out again, so an id
// still held by a source simply finds nothing.
void AudioService::UseBackend(std::unique_ptr<AudioBackend> backend) {
    for (Voice& v : voices_) backend_->Stop(v.id);
    voices_.clear();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

float AudioService::PitchOf(const Voice& v) const {
    const AudioSource* s = v.source.Get();
    return s ? std::clamp(s->pitch, 0.0f, 3.0f) : 1.0f;
}

float AudioService::VolumeOf(const Voice& v) const {
    // The factors multiply before the clamp: a scale of 2 with a source volume of 0.5 and a
    // listener volume of 1 gives 1.0, not 0.5.
    float volume = v.volumeScale * listenerVolume_;
    if (const AudioSource* s = v.source.Get()) volume *= s->mute ? 0.0f : s->volume;
    return std::clamp(volume, 0.0f, 1.0f);
}

// Later voices shift down by one, so a loop that removes must look at the same index again.
void AudioService::Remove(size_t index) {
    backend_->Stop(voices_[index].id);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioService::Sync() {
    double now = Time::UnscaledNow();
    double dt = std::max(0.0, now - lastSync_);
    lastSync_ = now;
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        const AudioSource* source = v.source.Get();
        // A voice outlives nothing: its source destroyed means it is over.
        if (v.sourceKey && !source) {
            Remove(i);
            continue;
        }
        // The whole interval is counted at the pitch the source has now: 0.5 s at pitch 2 moves
        // the position by 1 s.
        if (!v.paused && !listenerPaused_) v.position += dt * PitchOf(v);
        double length = v.clip->Length();
        if (v.position >= length) {
            // A loop keeps its overshoot: position 4.5 in a 2 s clip wraps to 0.5. The length test
            // keeps fmod away from a zero divisor.
            if (v.loop && length > 0) {
                v.position = std::fmod(v.position, length);
            } else {
                Remove(i);
                continue;
            }
        }
        ++i;
    }
}

AudioService::Voice* AudioService::Find(uint64_t voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

uint64_t AudioService::StartVoice(AudioSource* source, std::shared_ptr<AudioClip> clip, bool loop,
                                  bool oneShot, float volumeScale) {
    Sync();  // so the new voice does not inherit the time since the last frame
    if (!clip) return 0;
    Voice v;
    v.id = nextId_++;
    v.clip = std::move(clip);
    v.source = source;
    // The Ref empties when the source is destroyed but this pointer stays set, which is how Sync
    // tells an orphaned voice from one started without a source.
    v.sourceKey = source;
    v.loop = loop;
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    // An empty clip is over at once, as if it had played.
    if (v.clip->Samples() == 0) return v.id;
    // Remembering what the backend was given lets EndOfFrame send only differences.
    v.lastVolume = VolumeOf(v);
    v.lastPitch = PitchOf(v);
    backend_->Start(v.id, v.clip, loop, v.lastVolume, v.lastPitch);
    // Only the backend voice is paused; v.paused stays false, so lifting the listener pause starts
    // it.
    if (listenerPaused_) backend_->SetPaused(v.id, true);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// An unknown id, such as 0 or that of a finished voice, does nothing.
void AudioService::StopVoice(uint64_t voice) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == voice) return Remove(i);
}

void AudioService::SetVoicePaused(uint64_t voice, bool paused) {
    Sync();
    if (Voice* v = Find(voice); v && v->paused != paused) {
        v->paused = paused;
        // Under a listener pause the backend voice is already stopped, so only the flag changes;
        // SetListenerPaused reads it later to decide which voices resume.
        if (!listenerPaused_) backend_->SetPaused(v->id, paused);
    }
}

bool AudioService::VoicePlaying(uint64_t voice) {
    Sync();
    Voice* v = Find(voice);
    return v && !v->paused && !listenerPaused_;
}

bool AudioService::VoicePaused(uint64_t voice) {
    Sync();
    Voice* v = Find(voice);
    return v && v->paused;
}

float AudioService::VoicePosition(uint64_t voice) {
    Sync();
    Voice* v = Find(voice);
    return v ? static_cast<float>(v->position) : 0.0f;
}

void AudioService::StopSource(const AudioSource* source) {
    for (size_t i = 0; i < voices_.size();) {
        if (voices_[i].sourceKey == source)
            Remove(i);
        else
            ++i;
    }
}

void AudioService::SetSourcePaused(const AudioSource* source, bool paused) {
    Sync();
    for (Voice& v : voices_)
        if (v.sourceKey == source && v.paused != paused) {
            v.paused = paused;
            if (!listenerPaused_) backend_->SetPaused(v.id, paused);
        }
}

int AudioService::PlayingVoices(const AudioSource* source) {
    Sync();
    if (listenerPaused_) return 0;
    return static_cast<int>(std::count_if(
        voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sourceKey == source && !v.paused; }));
}

int AudioService::PlayingVoices() {
    Sync();
    if (listenerPaused_) return 0;
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.paused; }));
}

void AudioService::SetListenerVolume(float volume) {
    // Voices already playing hear the new volume at the next EndOfFrame.
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioService::SetListenerPaused(bool paused) {
    // Time up to now must be counted under the old state before the flag flips, or a pause would
    // swallow the sound played since the last Sync.
    Sync();
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    for (Voice& v : voices_)
        if (!v.paused) backend_->SetPaused(v.id, paused);
}

void AudioService::EndOfFrame() {
    Sync();
    // Volumes, pitches, mutes and the listener volume may have changed during the frame.
    for (Voice& v : voices_) {
        float volume = VolumeOf(v);
        if (volume != v.lastVolume) {
            v.lastVolume = volume;
            backend_->SetVolume(v.id, volume);
        }
        float pitch = PitchOf(v);
        if (pitch != v.lastPitch) {
            v.lastPitch = pitch;
            backend_->SetPitch(v.id, pitch);
        }
    }
}

}  // namespace engine
