/*
 * Mixes the active voices into one 16-bit stereo buffer. Control calls change the voice table
 * while Mix reads it from the audio device's thread, so they share one mutex. Mix steps through
 * each clip at its own pitch, adds the results into a 32-bit accumulator, removes finished voices,
 * and finally runs the sum through a limiter whose gain carries over from buffer to buffer.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"

namespace engine {

void VoiceMixer::Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                       float pitch) {
    // An empty clip never becomes a voice; a looping one would otherwise wrap its position by a
    // length of zero.
    if (!clip || clip->Samples() == 0) return;
    std::lock_guard lock(mutex_);
    Voice& v = voices_[voice];
    v.clip = std::move(clip);
    v.loop = loop;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.pitch = std::clamp(pitch, 0.0f, 3.0f);
}

void VoiceMixer::Stop(uint64_t voice) {
    // Declared before the lock because locals are destroyed in reverse order: the mutex is
    // released first, so freeing a large clip cannot hold up Mix.
    std::shared_ptr<const AudioClip> keep;  // freed outside the lock
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    keep = std::move(it->second.clip);
    voices_.erase(it);
}

void VoiceMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void VoiceMixer::SetPaused(uint64_t voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void VoiceMixer::SetVolume(uint64_t voice, float volume) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void VoiceMixer::SetPitch(uint64_t voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = std::clamp(pitch, 0.0f, 3.0f);
}

int VoiceMixer::Count() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void VoiceMixer::Mix(int16_t* out, int frames) {
    std::lock_guard lock(mutex_);
    // Sums are 32 bits wide so that several loud voices can exceed the 16-bit range here and be
    // brought down later by the limiter.
    accum_.assign(static_cast<size_t>(frames) * 2, 0);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.paused || v.volume <= 0.0f) {
            // A silent voice still moves on, so it stays in step with the service's clock.
            if (!v.paused) v.position += static_cast<double>(frames) * v.pitch;
        } else {
            const int16_t* data = v.clip->Data().data();
            const int64_t length = v.clip->Samples();
            const int gain = static_cast<int>(std::lround(v.volume * 1024.0f));  // 10-bit fixed point
            for (int f = 0; f < frames; ++f) {
                if (v.position >= static_cast<double>(length)) {
                    if (!v.loop) break;
                    // Wrapping keeps the overshoot, so loops stay in time: at length 100, position
                    // 100.5 becomes 0.5.
                    v.position = std::fmod(v.position, static_cast<double>(length));
                }
                auto i0 = static_cast<int64_t>(v.position);
                // The last frame blends towards frame 0 when looping, which avoids a step at the
                // seam, and towards itself otherwise, which avoids reading past the end.
                int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
                auto frac = static_cast<float>(v.position - static_cast<double>(i0));
                for (int c = 0; c < 2; ++c) {
                    float a = data[i0 * 2 + c], b = data[i1 * 2 + c];
                    // Linear interpolation: at position 10.25, between samples 100 and 200, the
                    // value is 125. A volume of 0.5 is a gain of 512, which halves it to 62.
                    accum_[static_cast<size_t>(f) * 2 + c] +=
                        static_cast<int32_t>((a + (b - a) * frac)) * gain / 1024;
                }
                v.position += v.pitch;
            }
        }
        // Also ends voices that ran out while silent. A silent looping voice may pass the clip's
        // end; it is wrapped once it is heard again.
        if (!v.loop && v.position >= static_cast<double>(v.clip->Samples()))
            it = voices_.erase(it);
        else
            ++it;
    }
    // The master bus: unity while the sum stays under the ceiling; a louder frame lowers the
    // gain just enough at once, and the gain then creeps back to unity.
    static const float release =
        1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(AudioClip::kFrequency)));
    for (size_t f = 0; f + 1 < accum_.size(); f += 2) {
        // One peak for both channels gives them the same gain, so limiting does not shift the
        // stereo balance.
        const int32_t peak = std::max(std::abs(accum_[f]), std::abs(accum_[f + 1]));
        // A peak of twice the ceiling sets the gain to 0.5, within the same frame.
        if (static_cast<float>(peak) * limiterGain_ > static_cast<float>(kLimiterCeiling))
            limiterGain_ = static_cast<float>(kLimiterCeiling) / static_cast<float>(peak);
        for (size_t c = 0; c < 2; ++c) {
            const auto v = static_cast<int32_t>(static_cast<float>(accum_[f + c]) * limiterGain_);
            out[f + c] = static_cast<int16_t>(std::clamp<int32_t>(v, -kLimiterCeiling, kLimiterCeiling));
        }
        // Each frame closes a fixed fraction of the gap to unity, so the approach alone would slow
        // down near the end; the snap below finishes it.
        limiterGain_ += (1.0f - limiterGain_) * release;
        if (limiterGain_ > 0.999f) limiterGain_ = 1.0f;  // back to bit-exact unity
    }
}

}  // namespace engine
