// The sound of a crash as the player hears it: the shipped ram level played by the automatic
// driver, every voice the game starts (music, engine, tyres, the hits) mixed by the engine's own
// mixer frame by frame. The big hits sum over the engine and the music, and still no sample
// reaches full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/VoiceMixer.h"
#include "game/level/AutoPlayer.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

/// An output that mixes what it is told to play into a buffer instead of a device.
class MixCapture final : public engine::AudioBackend {
  public:
    const char* Name() const override { return "capture"; }
    void Start(uint64_t voice, std::shared_ptr<const engine::AudioClip> clip, bool loop, float volume,
               float pitch) override {
        mixer.Start(voice, std::move(clip), loop, volume, pitch);
        ++started;
    }
    void Stop(uint64_t voice) override { mixer.Stop(voice); }
    void SetPaused(uint64_t voice, bool paused) override { mixer.SetPaused(voice, paused); }
    void SetVolume(uint64_t voice, float volume) override { mixer.SetVolume(voice, volume); }
    void SetPitch(uint64_t voice, float pitch) override { mixer.SetPitch(voice, pitch); }

    /// Mixes `frames` stereo frames and keeps the loudest sample and the full-scale count.
    void Render(int frames) {
        buffer.resize(static_cast<size_t>(frames) * 2);
        mixer.Mix(buffer.data(), frames);
        for (int16_t s : buffer) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            if (s >= 32767 || s <= -32767) ++fullScale;
        }
    }
    engine::VoiceMixer mixer;
    std::vector<int16_t> buffer;
    int peak = 0;
    int fullScale = 0;
    int started = 0;
};

using CrashMix = testsupport::AppFixture;

TEST_F(CrashMix, TheRamLevelsHitsOverEngineAndMusicNeverReachFullScale) {
    auto capture = std::make_unique<MixCapture>();
    MixCapture* mix = capture.get();
    App().Get<engine::AudioService>().UseBackend(std::move(capture));
    Options().level = "Story6";  // through the gate into the parked cars
    Options().autoplay = true;
    ASSERT_TRUE(LoadScene("cece"));
    const int framesPerFrame = static_cast<int>(engine::AudioClip::kFrequency * kFrameDelta + 0.5f);
    for (int frame = 0; frame < 60 * 40 && !AutoPlayer::LastResult().done; ++frame) {
        RunFrames(1);
        mix->Render(framesPerFrame);
    }
    ASSERT_TRUE(AutoPlayer::LastResult().done);
    EXPECT_GT(mix->started, 5) << "the level played its sounds";
    EXPECT_GT(mix->peak, 12000) << "the crash was heard";
    EXPECT_EQ(mix->fullScale, 0) << "samples at full scale: the mix clips";
}

}  // namespace
