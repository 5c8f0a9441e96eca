#pragma once
// AudioClip: a decoded sound, kept as interleaved 16-bit stereo at 44.1 kHz whatever the file
// held, so every backend plays it without converting again.
// Resources::Load<AudioClip>("Sounds/checkpoint") reads content/Sounds/checkpoint.wav, or
// checkpoint.ogg when there is no .wav. A missing or undecodable file loads as nullptr.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
  public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    /// Decodes the bytes of a WAV file (or an Ogg Vorbis file when `ogg`), converting rate and
    /// channels. nullptr with a reason in `error` when the bytes are not a sound.
    static std::shared_ptr<AudioClip> Decode(std::string_view bytes, bool ogg, std::string name,
                                             std::string* error = nullptr);
    /// A clip from interleaved stereo samples at 44.1 kHz (generated sounds, tests).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> stereo);
    /// A silent clip `seconds` long (tests, placeholders).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);
    /// The Resources loader: content/<path>.wav, else content/<path>.ogg; nullptr when
    /// neither exists (Resources reports it) or the file does not decode (logged here).
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);

    /// The file's name without folder and extension ("checkpoint").
    const std::string& Name() const { return name_; }
    /// "Sounds/checkpoint" for loaded clips, "" for clips made in code.
    const std::string& ResourcePath() const { return resourcePath_; }
    /// Length in seconds, e.g. 0.25 for a button click.
    float Length() const { return static_cast<float>(Samples()) / kFrequency; }
    /// Sample frames (one frame = one left and one right sample).
    int Samples() const { return static_cast<int>(data_.size() / kChannels); }
    int Frequency() const { return kFrequency; }
    int Channels() const { return kChannels; }
    const std::vector<int16_t>& Data() const { return data_; }

  private:
    std::string name_;
    std::string resourcePath_;
    std::vector<int16_t> data_;
};

}  // namespace engine
