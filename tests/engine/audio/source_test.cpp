/*
 * Plays clips through AudioSource and checks the state that sources and the audio service report
 * as time passes. Most tests use the headless null backend with silent clips, so only lengths and
 * elapsed seconds matter; one fixture repeats the basics through SDL's mixer. The last test swaps
 * in a recording backend and reads what the service sends to the output. Time moves only through
 * RunSeconds and RunFrames, so each expectation belongs to a point on that timeline.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

class Sources : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The scene is made after the base SetUp, which starts the App it belongs to.
        NewScene();
    }
    AudioSource* MakeSource(float clipSeconds, bool loop = false) {
        auto* go = GameObject::Create("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        // Automatic playing is turned off so that a source stays quiet until the test calls Play.
        s->playOnAwake = false;
        s->loop = loop;
        s->SetClip(AudioClip::Silent("clip", clipSeconds));
        return s;
    }
    AudioService& Audio() { return App().Get<AudioService>(); }
};

}  // namespace

TEST_F(Sources, HeadlessAppsUseTheNullBackend) {
    EXPECT_STREQ(Audio().BackendName(), "null");
}

// One script of steps per row: (seconds to run, then the expected state).
TEST_F(Sources, PlaybackStateFollowsUnscaledTime) {
    // One step acts, then lets time pass, then checks. A null act only lets time pass.
    struct Step {
        std::function<void(AudioSource&)> act;  // may be null
        float runSeconds;
        bool playing;
        float time;  // -1: do not check
    };
    struct Case {
        const char* name;
        float clipSeconds;
        bool loop;
        std::vector<Step> steps;
    };
    auto play = [](AudioSource& s) { s.Play(); };
    // Expected times are seconds into the clip: a 0.5 s loop after 1.2 s is at 0.2, and a sound
    // paused at 0.5 and resumed for 0.25 is at 0.75. A finished or stopped sound reads 0.
    const std::vector<Case> cases = {
        {"plays for its length",
         0.5f,
         false,
         {{play, 0.0f, true, 0.0f}, {nullptr, 0.3f, true, 0.3f}, {nullptr, 0.3f, false, 0.0f}}},
        {"loops keep playing and wrap", 0.5f, true, {{play, 1.2f, true, 0.2f}, {nullptr, 5.0f, true, -1}}},
        {"stop ends it",
         2.0f,
         true,
         {{play, 0.5f, true, 0.5f}, {[](AudioSource& s) { s.Stop(); }, 0.0f, false, 0.0f}}},
        {"pause freezes, play resumes",
         2.0f,
         false,
         {{play, 0.5f, true, 0.5f},
          {[](AudioSource& s) { s.Pause(); }, 1.0f, false, 0.5f},
          {play, 0.25f, true, 0.75f}}},
        {"play again restarts", 2.0f, false, {{play, 0.5f, true, 0.5f}, {play, 0.25f, true, 0.25f}}},
        {"pitch 2 ends in half the length",
         1.0f,
         false,
         {{[](AudioSource& s) {
               // At double pitch 0.4 s of running covers 0.8 s of the clip; another 0.2 s would
               // reach 1.2, past its end at 1.0.
               s.pitch = 2.0f;
               s.Play();
           },
           0.4f, true, 0.8f},
          {nullptr, 0.2f, false, 0.0f}}},
        {"time scale does not slow sounds",
         0.5f,
         false,
         {{[](AudioSource& s) {
               // Scaled time hardly moves here, yet the 0.5 s clip is over after 0.6 s, because
               // playback counts unscaled seconds.
               Time::SetTimeScale(0.00001f);
               s.Play();
           },
           0.6f, false, 0.0f}}},
        {"mute keeps playing silently",
         1.0f,
         false,
         {{[](AudioSource& s) {
               // Muting affects only the output: position and IsPlaying go on as usual.
               s.mute = true;
               s.Play();
           },
           0.5f, true, 0.5f}}},
        {"no clip plays nothing",
         0.0f,
         false,
         {{[](AudioSource& s) {
               s.SetClip(nullptr);
               s.Play();
           },
           0.1f, false, 0.0f}}},
        {"disabling stops",
         2.0f,
         true,
         {{play, 0.2f, true, -1}, {[](AudioSource& s) { s.SetEnabled(false); }, 0.0f, false, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One row leaves the time scale near zero, so every row sets it back first.
        Time::SetTimeScale(1.0f);
        AudioSource* s = MakeSource(c.clipSeconds, c.loop);
        int n = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE("step " + std::to_string(n++));
            if (step.act) step.act(*s);
            RunSeconds(step.runSeconds);
            EXPECT_EQ(s->IsPlaying(), step.playing);
            if (step.time >= 0) {
                // The tolerance is a little over one frame, since playback advances in whole
                // frames.
                EXPECT_NEAR(s->Time(), step.time, 0.02f);
            }
        }
        // Removes the source at once, so its sound cannot run on into the next row.
        Object::DestroyImmediate(s->GetGameObject());
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(Sources, OneShotsOverlapAndEndOnTheirOwn) {
    AudioSource* s = MakeSource(3.0f, true);
    auto shortShot = AudioClip::Silent("click", 0.2f);
    auto longShot = AudioClip::Silent("chime", 0.6f);
    s->Play();
    s->PlayOneShot(shortShot);
    s->PlayOneShot(longShot, 0.5f);
    RunSeconds(0.1f);
    s->PlayOneShot(shortShot);  // the same clip twice, overlapping itself
    // At 0.1 s: the looping clip, the chime and two clicks. The clicks end at 0.2 s and 0.3 s and
    // the chime at 0.6 s, which gives the counts checked below at 0.25, 0.35 and 0.75 s.
    EXPECT_EQ(s->PlayingCount(), 4);
    RunSeconds(0.15f);  // first click over
    EXPECT_EQ(s->PlayingCount(), 3);
    RunSeconds(0.1f);  // second click over
    EXPECT_EQ(s->PlayingCount(), 2);
    RunSeconds(0.4f);  // the chime over; the looping clip goes on
    EXPECT_EQ(s->PlayingCount(), 1);
    EXPECT_TRUE(s->IsPlaying());

    // One-shots ignore loop and keep IsPlaying true on a source without a clip of its own.
    s->Stop();
    s->PlayOneShot(shortShot);
    EXPECT_TRUE(s->IsPlaying());
    // The source still has loop set, yet the 0.2 s click ends after one pass.
    RunSeconds(0.25f);
    EXPECT_FALSE(s->IsPlaying());

    // Stop silences one-shots too.
    s->PlayOneShot(longShot);
    s->PlayOneShot(longShot);
    s->Stop();
    EXPECT_EQ(s->PlayingCount(), 0);
}

TEST_F(Sources, DestroyingTheObjectEndsItsSounds) {
    AudioSource* s = MakeSource(5.0f, true);
    s->Play();
    s->PlayOneShot(AudioClip::Silent("crash", 2.0f));
    // Counted over the whole service, not one source, so voices left behind by a destroyed source
    // would still show up.
    EXPECT_EQ(Audio().PlayingVoices(), 2);
    Object::Destroy(s->GetGameObject());
    // Destroy takes effect with the frame, not at the call, so one has to run before the voices
    // are gone.
    RunFrames(1);
    EXPECT_EQ(Audio().PlayingVoices(), 0);
}

TEST_F(Sources, ListenerPauseFreezesEverySound) {
    AudioSource* s = MakeSource(1.0f);
    s->Play();
    RunSeconds(0.25f);
    AudioListener::SetPaused(true);
    // Twice the clip's length: had the position kept moving, the sound would be over on resuming.
    RunSeconds(2.0f);
    EXPECT_FALSE(s->IsPlaying());
    AudioListener::SetPaused(false);
    // Resuming shows at once, without a frame in between.
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.25f, 0.02f);
}

TEST_F(Sources, SceneConfiguredSourcePlaysOnAwake) {
    const char* scene = R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioListener"},
        {"type": "AudioSource", "clip": "Sounds/music_menu", "loop": true, "volume": 0.6, "pitch": 1,
         "mute": false, "playOnAwake": true}]}]})";
    std::vector<GameObject*> roots;
    ASSERT_TRUE(LoadSceneText(scene, "music.json", &roots));
    auto* s = roots.at(0)->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->clip);
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->volume, 0.6f);
    // Loading alone starts the sound; no frame has run yet.
    EXPECT_TRUE(s->IsPlaying());
    RunSeconds(s->clip->Length() + 1.0f);
    EXPECT_TRUE(s->IsPlaying());  // looped past its end
    // Deactivating the object stops the sound as disabling the component does.
    roots[0]->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    roots[0]->SetActive(true);  // playOnAwake starts it again on enable
    EXPECT_TRUE(s->IsPlaying());
}

// The real mixer on SDL's dummy driver: the same state, through SDL2_mixer channels.
class MixerSources : public Sources {
  protected:
    // The driver is chosen before the App opens its audio output, and the last argument overrides
    // a value already set in the environment. Turning headless off is what selects the SDL backend
    // instead of the null one.
    void Configure(AppConfig& config) override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        config.headless = false;
    }
};

TEST_F(MixerSources, PlaysThroughSdlMixer) {
    Log::Capture quiet;
    ASSERT_STREQ(Audio().BackendName(), "sdl");
    AudioSource* s = MakeSource(0.5f);
    s->Play();
    for (int i = 0; i < 40; ++i) s->PlayOneShot(AudioClip::Silent("tick", 1.0f));  // more than the channels
    // The clip and 40 one-shots. The count follows the sounds the source has started, not the
    // mixer channels that were free for them.
    EXPECT_EQ(s->PlayingCount(), 41);
    RunSeconds(0.6f);
    // The 0.5 s clip is over, while the 1 s ticks go on.
    EXPECT_EQ(s->PlayingCount(), 40);
    s->Pause();
    // Pause holds the one-shots too; otherwise the 40 still counted would keep this true.
    EXPECT_FALSE(s->IsPlaying());
    s->UnPause();
    s->Stop();
    EXPECT_EQ(s->PlayingCount(), 0);
}

// What the service tells the output, recorded: the device hears what the sources say.
namespace {
// Holds the latest value for each voice id, and starts and stops in the order they came. A voice
// that was never paused or resumed has no entry in paused.
struct OutputLog {
    std::map<uint64_t, float> volume, pitch;
    std::map<uint64_t, bool> paused;
    std::vector<uint64_t> started, stopped;
};
class RecordingBackend final : public AudioBackend {
  public:
    // Keeps a reference, so the log must outlive every call the service makes to this backend.
    explicit RecordingBackend(OutputLog& log) : log_(log) {}
    const char* Name() const override { return "recording"; }
    // The starting volume and pitch go into the same maps as later changes, so a test can read the
    // current value without caring which call set it.
    void Start(uint64_t v, std::shared_ptr<const AudioClip>, bool, float volume, float pitch) override {
        log_.started.push_back(v);
        log_.volume[v] = volume;
        log_.pitch[v] = pitch;
    }
    void Stop(uint64_t v) override { log_.stopped.push_back(v); }
    void SetPaused(uint64_t v, bool p) override { log_.paused[v] = p; }
    void SetVolume(uint64_t v, float volume) override { log_.volume[v] = volume; }
    void SetPitch(uint64_t v, float pitch) override { log_.pitch[v] = pitch; }

  private:
    OutputLog& log_;
};
}  // namespace

TEST_F(Sources, OutputFollowsVolumeMutePitchAndListener) {
    OutputLog out;
    // The backend is swapped before anything plays, so the log sees both voices start.
    Audio().UseBackend(std::make_unique<RecordingBackend>(out));
    AudioSource* s = MakeSource(10.0f, true);
    s->volume = 0.8f;
    s->Play();
    s->PlayOneShot(AudioClip::Silent("click", 5.0f), 0.5f);
    ASSERT_EQ(out.started.size(), 2u);
    // Ids come in the order of the calls: Play first, then PlayOneShot.
    uint64_t clip = out.started[0], shot = out.started[1];
    EXPECT_FLOAT_EQ(out.volume[clip], 0.8f);
    EXPECT_FLOAT_EQ(out.volume[shot], 0.4f);  // source volume x one-shot scale

    s->mute = true;
    s->pitch = 1.5f;
    // Mute and pitch are plain fields, so a change reaches the output with the next frame, not on
    // assignment.
    RunFrames(1);
    EXPECT_EQ(out.volume[clip], 0.0f);
    EXPECT_EQ(out.volume[shot], 0.0f);
    EXPECT_FLOAT_EQ(out.pitch[clip], 1.5f);

    s->mute = false;
    AudioListener::SetVolume(0.5f);
    RunFrames(1);
    // Source volume 0.8 times listener volume 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(out.volume[clip], 0.4f);

    AudioListener::SetPaused(true);
    // Listener pause goes to every voice at once, unlike the field changes above, which need a
    // frame.
    EXPECT_TRUE(out.paused[clip]);
    EXPECT_TRUE(out.paused[shot]);
    AudioListener::SetPaused(false);
    // The two kinds of pause are tracked apart: a voice sounds again only when neither holds it.
    s->Pause();
    AudioListener::SetPaused(true);
    AudioListener::SetPaused(false);
    EXPECT_TRUE(out.paused[clip]);  // the listener does not resume what the source paused

    s->Stop();
    // Stop ends the clip and the one-shot with one call each, although both are paused.
    EXPECT_EQ(out.stopped.size(), 2u);
}
