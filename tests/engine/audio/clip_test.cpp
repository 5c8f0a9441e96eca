/*
 * Loads sounds through Resources and checks that they arrive in the engine's format, stereo at
 * 44100 Hz, or as null with a warning. Some tests read the game's generated sounds; the others
 * build WAV bytes in memory, write them to a temporary content folder and load them by path
 * without extension. The damaged files are made by changing single header bytes of a good one, so
 * those tests depend on the exact 44-byte layout that Wav produces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/serial/Resources.h"
#include "tests/support/AppFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Clips = testsupport::AppFixture;

// Writes the low byte first, as WAV requires: 0x01020304 becomes 04 03 02 01.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}
void Put16(std::string& s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}

// A PCM WAV file of a 440 Hz tone.
std::string Wav(int channels, int rate, int bits, int frames) {
    std::string data;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // Half amplitude keeps the tone clear of clipping: 16-bit samples peak near 16383.
            // 8-bit WAV samples are unsigned around 128, so they run from about 64 to 191.
            double v = 0.5 * std::sin(2 * M_PI * 440.0 * f / rate);
            if (bits == 8)
                data += char(static_cast<uint8_t>(128 + v * 127));
            else
                Put16(data, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
        }
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 44 header bytes less 8 gives 36, plus
    // the samples.
    Put32(s, static_cast<uint32_t>(36 + data.size()));
    s += "WAVEfmt ";
    Put32(s, 16);
    // Format 1 is plain PCM.
    Put16(s, 1);
    Put16(s, static_cast<uint16_t>(channels));
    Put32(s, static_cast<uint32_t>(rate));
    // Bytes per second: 48000 Hz, stereo, 16 bits gives 192000. The next field is the size of one
    // frame, here 4 bytes.
    Put32(s, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(s, static_cast<uint16_t>(channels * bits / 8));
    Put16(s, static_cast<uint16_t>(bits));
    s += "data";
    Put32(s, static_cast<uint32_t>(data.size()));
    return s + data;
}

// Clips read from a content folder of the test's own.
class ClipFiles : public testsupport::AppFixture {
  protected:
    void Configure(AppConfig& config) override { config.contentDir = content_.Str(); }
    void Write(const std::string& name, const std::string& bytes) {
        fs::create_directories(content_.Path() / "Sounds");
        // The stream is a temporary, so the file is closed and flushed at the end of this
        // statement, before a Load can read it. Binary mode keeps the bytes unchanged.
        std::ofstream(content_.Path() / "Sounds" / name, std::ios::binary) << bytes;
    }
    testsupport::TempDir content_;
};

}  // namespace

TEST_F(Clips, GeneratedSoundsLoadAtTheEngineFormat) {
    struct Case {
        const char* path;
        float minLength, maxLength;
    };
    for (const Case& c : {Case{"Sounds/button", 0.02f, 0.3f}, Case{"Sounds/engine_idle", 0.99f, 1.01f},
                          Case{"Sounds/music_menu", 20.0f, 30.0f}}) {
        SCOPED_TRACE(c.path);
        auto clip = Resources::Load<AudioClip>(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_EQ(clip->Frequency(), 44100);
        EXPECT_GE(clip->Length(), c.minLength);
        EXPECT_LE(clip->Length(), c.maxLength);
        int16_t peak = 0;
        for (int16_t s : clip->Data()) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        // About a quarter of full scale.
        EXPECT_GT(peak, 8000);                                // not silence
        EXPECT_EQ(Resources::Load<AudioClip>(c.path), clip);  // cached
    }
}

TEST_F(Clips, MissingClipIsNullWithOneLoggedLine) {
    Log::Capture log;
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/no_such_sound"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/no_such_sound"), nullptr);
    // Two failed loads, one warning: the second miss is not logged again.
    EXPECT_EQ(log.Count("", LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Sounds/no_such_sound", LogLevel::Warning));
}

TEST_F(ClipFiles, OtherRatesAndChannelsAreConvertedKeepingTheirLength) {
    struct Case {
        const char* name;
        int channels, rate, bits, frames;
    };
    // Each row holds half a second of frames, such as 11025 at 22050 Hz. Rate, channel count and
    // sample width must not change that length.
    for (const Case& c : {Case{"mono22k8", 1, 22050, 8, 11025}, Case{"stereo48k", 2, 48000, 16, 24000},
                          Case{"mono44k", 1, 44100, 16, 22050}}) {
        SCOPED_TRACE(c.name);
        Write(std::string(c.name) + ".wav", Wav(c.channels, c.rate, c.bits, c.frames));
        auto clip = Resources::Load<AudioClip>(std::string("Sounds/") + c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->Length(), 0.5f, 0.002f);
        // Left and right samples alternate, so an odd count would mean a broken frame.
        EXPECT_EQ(clip->Data().size() % 2, 0u);
    }
}

TEST_F(ClipFiles, GarbledFilesLoadAsNull) {
    // 4410 frames last 0.1 s and take 8820 bytes of data.
    std::string good = Wav(1, 44100, 16, 4410);
    std::string hugeData = good;
    // Bytes 40 to 43 hold the data size, low byte first. Filling the lower three turns 8820 into
    // 16777215.
    hugeData[40] = hugeData[41] = hugeData[42] = '\xff';  // data chunk claims far more than there is
    std::string badFormat = good;
    badFormat[20] = 0x55;  // an unknown encoding
    std::string zeroChannels = good;
    // Byte 22 is the low byte of the channel count, 1 before this.
    zeroChannels[22] = 0;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The 30-byte file ends in the middle of the format chunk, before any samples.
    const std::vector<Case> cases = {
        {"empty.wav", ""},
        {"garbage.wav", std::string(3000, '\x9c')},
        {"header_only.wav", good.substr(0, 30)},
        {"unknown_encoding.wav", badFormat},
        {"zero_channels.wav", zeroChannels},
        {"bad_vorbis.ogg", "OggS" + std::string(500, '\x01')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        // A new capture for each row, so a warning from an earlier file cannot satisfy the check.
        Log::Capture log;
        auto path = "Sounds/" + fs::path(c.name).stem().string();
        EXPECT_EQ(Resources::Load<AudioClip>(path), nullptr);
        EXPECT_TRUE(log.Contains(c.name, LogLevel::Warning));
        fs::remove(content_.Path() / "Sounds" / c.name);
    }
    // A data chunk longer than the file (a copy cut short) keeps the sound that is there.
    Write("long_claim.wav", hugeData);
    Log::Capture quiet;
    auto clip = Resources::Load<AudioClip>("Sounds/long_claim");
    ASSERT_NE(clip, nullptr);
    // The length comes from the 4410 frames present, not from the size claimed.
    EXPECT_NEAR(clip->Length(), 0.1f, 0.002f);
}
