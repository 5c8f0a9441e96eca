// The mix that feeds the audio device: speed (pitch), volume, looping, pausing and the limiter.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceMixer.h"

using namespace engine;

namespace {

// Frame i holds i * step on both channels, so an output value says where the voice was.
std::shared_ptr<AudioClip> Ramp(int frames, int step = 10) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i) s.insert(s.end(), 2, static_cast<int16_t>(i * step));
    return AudioClip::FromSamples("ramp", std::move(s));
}

std::shared_ptr<AudioClip> Constant(int frames, int16_t value) {
    return AudioClip::FromSamples("dc", std::vector<int16_t>(static_cast<size_t>(frames) * 2, value));
}

std::vector<int16_t> Mix(VoiceMixer& m, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);  // must be overwritten
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(VoiceMixer, ReadsEachVoiceAtItsPitch) {
    struct Case {
        const char* name;
        float pitch;
        std::vector<std::pair<int, int16_t>> expect;  // frame -> left sample
        int framesUntilSilent;                        // first frame after the clip is used up
    };
    const std::vector<Case> cases = {
        {"normal speed", 1.0f, {{0, 0}, {1, 10}, {37, 370}}, 100},
        {"double speed", 2.0f, {{1, 20}, {10, 200}}, 50},
        {"half speed interpolates", 0.5f, {{1, 5}, {3, 15}, {150, 750}}, 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceMixer m;
        m.Start(1, Ramp(100), false, 1.0f, c.pitch);
        auto out = Mix(m, 400);
        for (auto [frame, value] : c.expect) EXPECT_EQ(out[static_cast<size_t>(frame) * 2], value) << frame;
        EXPECT_EQ(out[static_cast<size_t>(c.framesUntilSilent) * 2 + 2], 0);
        EXPECT_NE(out[static_cast<size_t>(c.framesUntilSilent) * 2 - 2], 0);
        EXPECT_EQ(m.Count(), 0);  // a finished voice drops out
    }
}

TEST(VoiceMixer, VolumesSumAndALoudSumIsLimitedUnderFullScaleThenRecovers) {
    VoiceMixer m;
    m.Start(1, Constant(30000, 10000), false, 0.5f, 1.0f);
    EXPECT_EQ(Mix(m, 10)[0], 5000);
    m.Start(2, Constant(30000, 10000), true, 1.0f, 1.0f);
    EXPECT_EQ(Mix(m, 10)[0], 15000) << "under the ceiling the bus is untouched";
    m.SetVolume(1, 0.0f);
    EXPECT_EQ(Mix(m, 10)[0], 10000);
    for (uint64_t id = 3; id < 10; ++id) m.Start(id, Constant(30000, 10000), false, 1.0f, 1.0f);
    auto loud = Mix(m, 4410);
    for (int16_t s : loud) ASSERT_LE(s, VoiceMixer::kLimiterCeiling) << "never clipped, never at full scale";
    EXPECT_GT(loud[0], 25000) << "limited, not muted";
    // The crash is over: the gain comes back to unity within a second.
    for (uint64_t id = 3; id < 10; ++id) m.Stop(id);
    Mix(m, 44100);
    EXPECT_EQ(Mix(m, 10)[0], 10000);
    m.StopAll();
    EXPECT_EQ(Mix(m, 10)[0], 0);
}

TEST(VoiceMixer, LoopsWrapAndPausedVoicesKeepTheirPlace) {
    VoiceMixer m;
    m.Start(1, Ramp(100), true, 1.0f, 1.0f);
    auto out = Mix(m, 250);
    EXPECT_EQ(out[100 * 2], 0);  // wrapped to the start
    EXPECT_EQ(out[249 * 2], 490);
    EXPECT_EQ(m.Count(), 1);

    m.SetPaused(1, true);
    EXPECT_EQ(Mix(m, 50)[0], 0);
    m.SetPaused(1, false);
    EXPECT_EQ(Mix(m, 1)[0], 500);  // frame 50 of the clip, where it paused
    m.Stop(1);
    EXPECT_EQ(m.Count(), 0);
}
