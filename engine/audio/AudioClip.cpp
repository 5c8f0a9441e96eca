/*
 * Turns WAV and Ogg Vorbis bytes, or samples made in code, into clips of one fixed format. Load
 * finds and reads a file and hands its bytes to Decode, which picks a decoder; both decoders pass
 * raw PCM through Convert, where SDL resamples it to 44.1 kHz stereo. FromSamples is the last step
 * on each successful path and the place where a clip is built. Failures come back as false or
 * nullptr, with the reason in an optional error string. A static initializer registers Load with
 * Resources.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/serial/Resources.h"

namespace engine {

namespace {

// Any rate, channel count and sample format SDL knows -> the engine's 44.1 kHz stereo S16.
bool Convert(SDL_AudioFormat format, int channels, int rate, const uint8_t* src, size_t bytes,
             std::vector<int16_t>& out, std::string* error) {
    // Checked first because the channel count is narrowed to 8 bits below and the rate is used as
    // a divisor.
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
        if (error)
            *error = "unsupported format (" + std::to_string(channels) + " channels, " +
                     std::to_string(rate) + " Hz)";
        return false;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                                 AudioClip::kChannels, AudioClip::kFrequency);
    if (!stream) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // The resampler holds back the last few hundred frames even when flushed, so feed it
    // silence after the sound and cut the result to the length the sound really has.
    size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    // Integer division drops a trailing partial frame: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, count as 2 frames.
    size_t inFrames = bytes / frameBytes;
    // The length the sound should have after resampling: 1000 frames at 11025 Hz become 4000 at
    // 44100 Hz.
    size_t outFrames = static_cast<size_t>(
        std::llround(static_cast<double>(inFrames) * AudioClip::kFrequency / static_cast<double>(rate)));
    // Unsigned 8-bit samples rest at 0x80, so zeros there would be a loud offset rather than
    // silence.
    std::vector<uint8_t> pad(4096 * frameBytes, format == AUDIO_U8 ? 0x80 : 0);
    bool ok = SDL_AudioStreamPut(stream, src, static_cast<int>(inFrames * frameBytes)) == 0 &&
              SDL_AudioStreamPut(stream, pad.data(), static_cast<int>(pad.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        int avail = SDL_AudioStreamAvailable(stream);
        out.resize(static_cast<size_t>(avail) / sizeof(int16_t));
        int got = SDL_AudioStreamGet(stream, out.data(), avail);
        ok = got >= 0;
        // The smaller of the two lengths wins: normally this cuts off the padding, and if the
        // stream gave less than expected, only what it delivered is kept.
        if (ok)
            out.resize(
                std::min(static_cast<size_t>(got) / sizeof(int16_t), outFrames * AudioClip::kChannels));
    }
    if (!ok && error) *error = SDL_GetError();
    SDL_FreeAudioStream(stream);
    out.resize(out.size() - out.size() % AudioClip::kChannels);
    return ok;
}

bool DecodeWav(std::string_view bytes, std::vector<int16_t>& out, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wavFormat{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close `rw` itself, on failure too, so no path here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buf, &len)) {
        if (error) *error = SDL_GetError();
        return false;
    }
    bool ok = Convert(wavFormat.format, wavFormat.channels, wavFormat.freq, buf, len, out, error);
    // Convert has copied what it needs into `out`, so SDL's buffer can go whether or not the
    // conversion worked.
    SDL_FreeWAV(buf);
    return ok;
}

bool DecodeOgg(std::string_view bytes, std::vector<int16_t>& out, std::string* error) {
    int channels = 0, rate = 0;
    short* samples = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &channels, &rate, &samples);
    if (frames < 0 || !samples) {
        if (error) *error = "not an Ogg Vorbis stream";
        return false;
    }
    // stb_vorbis counts frames per channel, so the byte size multiplies by channels as well: 1000
    // stereo frames are 4000 bytes.
    bool ok =
        Convert(AUDIO_S16SYS, channels, rate, reinterpret_cast<const uint8_t*>(samples),
                static_cast<size_t>(frames) * static_cast<size_t>(channels) * sizeof(short), out, error);
    // stb_vorbis allocates this buffer with malloc, hence free rather than delete.
    free(samples);
    return ok;
}

bool ReadFile(const std::string& file, std::string& out) {
    // One sized read: a character-wise copy cost as much as decoding the clip.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(out.data(), size)) || size == 0;
}

// Only the initializer's side effect matters: it registers the loader during static
// initialization, and the variable itself is not read.
[[maybe_unused]] const bool clipLoaderRegistered = [] {
    Resources::RegisterLoader<AudioClip>(&AudioClip::Load);
    return true;
}();

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view bytes, bool ogg, std::string name,
                                             std::string* error) {
    // Both decoders take the length as an int, so a larger size would be cut by the casts.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "file too large";
        return nullptr;
    }
    std::vector<int16_t> data;
    if (!(ogg ? DecodeOgg(bytes, data, error) : DecodeWav(bytes, data, error))) return nullptr;
    return FromSamples(std::move(name), std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    // The order gives .wav priority. A missing or unreadable file moves on to the next extension,
    // but one that reads and fails to decode ends the search, even if an .ogg lies beside it.
    for (const char* ext : {".wav", ".ogg"}) {
        std::string file = Resources::FilePath(resourcePath, ext);
        std::error_code ec;
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) continue;
        std::string bytes;
        if (!ReadFile(file, bytes)) continue;
        std::string error;
        auto name = std::filesystem::path(resourcePath).filename().string();
        auto clip = Decode(bytes, std::string_view(ext) == ".ogg", name, &error);
        if (!clip) {
            Log::Warning("audio", "cannot decode {}: {}", file, error);
            return nullptr;
        }
        clip->resourcePath_ = resourcePath;
        return clip;
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> stereo) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    // Drops an unpaired last sample, so the data holds whole left and right pairs: 5 samples
    // become 4.
    stereo.resize(stereo.size() - stereo.size() % kChannels);
    clip->data_ = std::move(stereo);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
    // Half a second gives 22050 frames, or 44100 samples; zero or negative lengths give an empty
    // clip.
    size_t frames = seconds > 0 ? static_cast<size_t>(std::lround(seconds * kFrequency)) : 0;
    return FromSamples(std::move(name), std::vector<int16_t>(frames * kChannels, 0));
}

}  // namespace engine
