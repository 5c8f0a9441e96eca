// The in-level panel: the driving buttons (pressed as a finger or a mouse would, or through
// the desktop keys) feed the car's input relay; pause nearly stops time; the display shows
// the clock and progress by level type; and the sound manager obeys its stored switches.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiHelpers.h"
#include "engine/ui/UiService.h"
#include "engine/vehicle/VehicleDamage.h"
#include "game/level/GameUIShowPane.h"
#include "game/level/HudPane.h"
#include "game/profile/Controls.h"
#include "game/ui/SoundManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarInput.h"
#include "tests/game/hud/HudStage.h"

using namespace Crashline;
using hudtest::Course;
using hudtest::HudStage;
using hudtest::Level;

namespace {

using Controls = HudStage;

// The control tests push buttons, keys and a pad on the real driving panel and read the result
// from the car's input relay, so they cover the whole path from a press to the value the car gets.
// Each of them loads a level with Stage and then calls StartRunning, which brings up the panel
// that does this work. Relay() looks the car up on every call because a car can be replaced during
// a run, and it needs a car in the scene, as it follows the pointers unchecked. The sound tests
// build their own manager in an almost empty scene instead of using the stage.
CarInput& Relay() {
    return *CarController::Instance()->carInput;
}

TEST_F(Controls, SteeringGoesTowardsTheHeldSideAndEasesBackAtFivePerSecond) {
    ASSERT_TRUE(Stage(Level(R"("levelID": 1)")));
    StartRunning();
    engine::GameObject* left = UI("GamePanel/HudPane/Left");
    engine::GameObject* right = UI("GamePanel/HudPane/Right");

    engine::ui::Press(right);
    RunSeconds(2);
    EXPECT_GT(Relay().steerValue, 0.99f);
    EXPECT_FLOAT_EQ(right->GetTransform()->LocalScale().x, 1.2f) << "a held button grows";

    // Both held (the second finger arrives as the left button's press): the target is the
    // centre; each frame closes dt x 5 of the gap.
    HudPane* hud = GameCanvas::Hud();
    hud->LeftButtonDown();
    float before = Relay().steerValue;
    RunFrames(1);
    // At 60 frames a second, 5 x dt is 1/12, so a value of 1 falls to about 0.917 in this frame.
    EXPECT_NEAR(Relay().steerValue, before * (1 - 5 * kFrameDelta), 1e-4f);
    RunSeconds(2);
    // After 120 frames at 11/12 each, about 0.00003 of the old value is left, far inside the
    // tolerance.
    EXPECT_NEAR(Relay().steerValue, 0, 0.01f);

    // The left side still counts as held although its button object was never pressed, because
    // LeftButtonDown above set the hold directly.
    engine::ui::Release(right);  // only left held now
    RunSeconds(2);
    EXPECT_LT(Relay().steerValue, -0.99f);
    // This press goes through the button object, so the scaling can be checked; the release that
    // follows also ends the hold begun by the direct call.
    engine::ui::Press(left);
    RunFrames(1);
    EXPECT_FLOAT_EQ(left->GetTransform()->LocalScale().x, 1.2f);
    engine::ui::Release(left);
    // The scale is read before another frame runs, so the release itself has to restore it.
    EXPECT_FLOAT_EQ(left->GetTransform()->LocalScale().x, 1.0f);
    before = Relay().steerValue;
    RunFrames(1);
    EXPECT_NEAR(Relay().steerValue, before * (1 - 5 * kFrameDelta), 1e-4f) << "released: eases back, no jump";
}

TEST_F(Controls, KeysPressTheSameButtonsAndEscapePauses) {
    ASSERT_TRUE(Stage(Level(R"("levelID": 1)")));
    StartRunning();
    auto& keys = engine::Input::Script();
    struct Case {
        engine::KeyCode key;
        // A pointer to member lets one loop check the throttle for some keys and the brake for
        // others.
        float CarInput::*value;
        float expected;
    } cases[] = {{engine::KeyCode::W, &CarInput::accelValue, 1},
                 {engine::KeyCode::UpArrow, &CarInput::accelValue, 1},
                 {engine::KeyCode::DownArrow, &CarInput::brakeValue, 1},
                 {engine::KeyCode::S, &CarInput::brakeValue, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        keys.PressKey(c.key);
        RunFrames(1);
        // Throttle and brake are compared exactly after one frame: unlike the steering they jump
        // to their value and, on release, straight back to 0.
        EXPECT_EQ(Relay().*(c.value), c.expected);
        keys.ReleaseKey(c.key);
        RunFrames(1);
        EXPECT_EQ(Relay().*(c.value), 0);
    }
    keys.PressKey(engine::KeyCode::A);
    RunFrames(1);
    // The hold flag is checked and not the steering value, which eases and would have moved only a
    // little after one frame.
    EXPECT_TRUE(GameCanvas::Hud()->touchLeft);
    keys.ReleaseKey(engine::KeyCode::A);
    RunFrames(1);
    EXPECT_FALSE(GameCanvas::Hud()->touchLeft);

    keys.PressKey(engine::KeyCode::Escape);
    RunFrames(1);
    keys.ReleaseKey(engine::KeyCode::Escape);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.00001f);
    EXPECT_TRUE(UI("GamePanel/PausePanel")->ActiveSelf());
    float clock = lm->gameTime;
    RunSeconds(1);
    // At a scale of 0.00001, one second of frames adds about 0.00001 s to the clock. The scale is
    // tiny but not zero, so the check allows a small advance.
    EXPECT_LT(lm->gameTime - clock, 0.001f) << "paused: the clock all but stops";
    engine::ui::Click(UI("GamePanel/PausePanel/Resume"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(UI("GamePanel/PausePanel")->ActiveSelf());
}

// Inside this body Controls means the game's key bindings: the using-declaration hides the fixture
// alias of the same name.
TEST_F(Controls, ReboundKeysDriveAndTheKeyTheyTookNoLongerDoesItsOldJob) {
    using Crashline::Controls;
    Controls::SetKey(Controls::Action::Brake, 0, engine::KeyCode::Space);
    // W moves from accelerating to steering left: its old slot is left empty.
    Controls::SetKey(Controls::Action::SteerLeft, 0, engine::KeyCode::W);
    EXPECT_EQ(Controls::Key(Controls::Action::Accelerate, 0), engine::KeyCode::None);
    // The restart comes between setting the keys and driving, so the checks below show that the
    // bindings were read back from the store and not just kept in memory.
    Restart();  // kept in the preference store
    ASSERT_TRUE(Stage(Level(R"("levelID": 1)")));
    StartRunning();
    auto& keys = engine::Input::Script();
    // Both keys go down together, and Space is then let go while S stays held. A brake of 0 at
    // that point proves that S does nothing; pressing S alone would not show that the new key
    // works.
    keys.PressKey(engine::KeyCode::Space).PressKey(engine::KeyCode::S);
    RunFrames(1);
    EXPECT_EQ(Relay().brakeValue, 1);
    keys.ReleaseKey(engine::KeyCode::Space);
    RunFrames(1);
    EXPECT_EQ(Relay().brakeValue, 0) << "S is no brake key any more";
    keys.ReleaseKey(engine::KeyCode::S).PressKey(engine::KeyCode::W);
    RunFrames(1);
    EXPECT_TRUE(GameCanvas::Hud()->touchLeft);
    EXPECT_EQ(Relay().accelValue, 0);
    // Only slot 0 of the accelerate action was emptied when W moved, so the arrow key, which is
    // bound outside that slot, still works.
    keys.ReleaseKey(engine::KeyCode::W).PressKey(engine::KeyCode::UpArrow);
    RunFrames(1);
    EXPECT_EQ(Relay().accelValue, 1) << "the arrows still drive";

    // A damaged stored value falls back to the default, with a log line.
    engine::PlayerPrefs::SetString("Key_Brake_0", "NoSuchKey");
    // The capture has to exist before the key is read, because the warning is logged during that
    // read.
    engine::Log::Capture quiet;
    // The bad string has overwritten the stored Space, so the answer is the default S and not the
    // binding made earlier.
    EXPECT_EQ(Controls::Key(Controls::Action::Brake, 0), engine::KeyCode::S);
    EXPECT_TRUE(quiet.Contains("is no key", engine::LogLevel::Warning));
    Controls::ResetKeys();
    // Slot 0 of accelerate was empty since W moved to steering; the reset fills it again.
    EXPECT_EQ(Controls::Key(Controls::Action::Accelerate, 0), engine::KeyCode::W);
}

TEST_F(Controls, APadDrivesWithAnalogTriggersAndStickPausesWithStartAndRepairsWithY) {
    ASSERT_TRUE(Stage(Level(R"("levelID": 1)")));
    StartRunning();
    auto& pad = engine::Input::Script();
    using engine::PadAxis;
    using engine::PadButton;
    // If the travel past the dead zone is stretched evenly to 0..1, a dead zone of 0.08 gives
    // (0.54 - 0.08) / 0.92 = 0.5, and 0.03 lies below it and gives 0.
    pad.ConnectPad().MovePadAxis(PadAxis::TriggerRight, 0.54f).MovePadAxis(PadAxis::TriggerLeft, 0.03f);
    RunFrames(1);
    EXPECT_NEAR(Relay().accelValue, 0.5f, 1e-3f) << "half the travel past the dead zone";
    EXPECT_EQ(Relay().brakeValue, 0) << "a trigger at rest brakes nothing";
    pad.MovePadAxis(PadAxis::TriggerRight, 0).MovePadAxis(PadAxis::TriggerLeft, 1);
    RunFrames(1);
    EXPECT_EQ(Relay().accelValue, 0);
    EXPECT_EQ(Relay().brakeValue, 1);
    pad.MovePadAxis(PadAxis::TriggerLeft, 0);
    RunFrames(1);
    EXPECT_EQ(Relay().brakeValue, 0) << "letting go writes a last 0";

    // The stick steers as far as it is pushed; the d-pad steers fully.
    pad.MovePadAxis(PadAxis::LeftX, 0.6f);
    RunSeconds(2);
    // By the same reckoning a stick dead zone of 0.2 fits: (0.6 - 0.2) / 0.8 = 0.5. Two seconds
    // let the steering settle on that target.
    EXPECT_NEAR(Relay().steerValue, 0.5f, 0.01f);
    pad.MovePadAxis(PadAxis::LeftX, 0).PressPad(PadButton::DPadLeft);
    RunSeconds(2);
    EXPECT_LT(Relay().steerValue, -0.99f);
    pad.ReleasePad(PadButton::DPadLeft);
    RunSeconds(2);
    // The comparison is exact on purpose. Closing a share of the gap each frame never quite
    // reaches 0, so the steering has to snap to the centre once it is near enough.
    EXPECT_EQ(Relay().steerValue, 0) << "back at the centre";

    pad.PressPad(PadButton::Start);
    RunFrames(1);
    pad.ReleasePad(PadButton::Start);
    EXPECT_TRUE(UI("GamePanel/PausePanel")->ActiveSelf());
    pad.PressPad(PadButton::B);
    RunFrames(1);
    pad.ReleasePad(PadButton::B);
    EXPECT_FALSE(UI("GamePanel/PausePanel")->ActiveSelf()) << "B resumes";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    // While driving the d-pad steers and A presses nothing; paused, they run the pause panel.
    auto& focus = App().Get<engine::ui::UiService>().Focus();
    pad.PressPad(PadButton::A);
    RunFrames(1);
    pad.ReleasePad(PadButton::A);
    RunFrames(1);
    // Nothing may take the focus while driving, or the A button would press a control on the
    // panel.
    EXPECT_EQ(focus.Focused(), nullptr);
    pad.PressPad(PadButton::Start);
    RunFrames(1);
    pad.ReleasePad(PadButton::Start).PressPad(PadButton::DPadDown);
    RunFrames(1);
    pad.ReleasePad(PadButton::DPadDown);
    RunFrames(1);
    // The loop below follows the focus pointer without a check, so it must be set by now.
    ASSERT_NE(focus.Focused(), nullptr);
    engine::GameObject* resume = UI("GamePanel/PausePanel/Resume");
    // The d-pad steps through the pause panel until Resume has the focus, whatever the order of
    // its buttons. The limit of six steps ends the loop if Resume cannot be reached, and the check
    // after it then fails.
    for (int i = 0; i < 6 && focus.Focused()->GetGameObject() != resume; ++i) {
        pad.PressPad(PadButton::DPadLeft);
        RunFrames(1);
        pad.ReleasePad(PadButton::DPadLeft);
        RunFrames(1);
    }
    ASSERT_EQ(focus.Focused()->GetGameObject(), resume);
    pad.PressPad(PadButton::A);
    RunFrames(1);
    pad.ReleasePad(PadButton::A);
    RunFrames(1);
    EXPECT_FALSE(UI("GamePanel/PausePanel")->ActiveSelf()) << "A on the resume button";

    // The stage's car is written inline in the scene text, so the level manager is handed a
    // template before Y asks for a new car.
    lm->testCar = engine::Resources::LoadTemplate("Protos/Car/Hatchback");
    CarController* before = CarController::Instance();
    pad.PressPad(PadButton::Y);
    RunFrames(2);
    CarController* fresh = CarController::Instance();
    // Only the addresses are compared; the old car may be gone by now, so its pointer must not be
    // followed.
    ASSERT_NE(fresh, before) << "Y replaces the car";

    // A crash hard enough for sparks rumbles the pad, harder crashes harder; a bump does not.
    auto& input = App().Get<engine::InputService>();
    engine::vehicle::VehicleHit bump;
    // The weak hit goes first because LastRumble reports the latest rumble: after the hard crash,
    // a count of 0 could no longer show that the bump did nothing.
    bump.strength = 3;
    bump.point = fresh->GetTransform()->Position() + engine::Vector3::Up();
    fresh->vehicleDamage->ApplyHit(bump);
    EXPECT_EQ(input.LastRumble().padsRumbled, 0);
    engine::vehicle::VehicleHit crash;
    crash.strength = 14;
    crash.point = bump.point;
    fresh->vehicleDamage->ApplyHit(crash);
    EXPECT_EQ(input.LastRumble().padsRumbled, 1);
    EXPECT_NEAR(input.LastRumble().strength, 0.7f, 1e-4f);
    EXPECT_GT(input.LastRumble().seconds, 0.1f);
}

TEST_F(Controls, ALevelThatHidesAccelerateAndBrakeIgnoresTheirPresses) {
    ASSERT_TRUE(Stage(Level(R"("levelID": 1, "hideAccelBrake": true)")));
    StartRunning();
    EXPECT_FALSE(UI("GamePanel/HudPane/Accel")->ActiveSelf());
    EXPECT_FALSE(UI("GamePanel/HudPane/Brake")->ActiveSelf());
    HudPane* hud = GameCanvas::Hud();
    // The handlers are called directly since the hidden buttons cannot be pressed. This shows that
    // the presses themselves are refused, and not just that the buttons are out of sight; the W
    // key below tries the same by another way.
    hud->AccelButtonDown();
    hud->BrakeButtonDown();
    engine::Input::Script().PressKey(engine::KeyCode::W);
    RunFrames(1);
    EXPECT_EQ(Relay().accelValue, 0);
    EXPECT_EQ(Relay().brakeValue, 0);
}

TEST_F(Controls, SwitchingTheControlsOffLetsGoOfSteeringThrottleAndBrake) {
    ASSERT_TRUE(Stage(Level(R"("levelID": 1)")));
    StartRunning();
    HudPane* hud = GameCanvas::Hud();
    hud->AccelButtonDown();
    hud->BrakeButtonDown();
    hud->RightButtonDown();
    // Ten frames move the steering well away from the centre, so the 0 expected below is a real
    // change.
    RunFrames(10);
    GameCanvas::Instance()->gamePanel->HideUI();
    // No frame runs between HideUI and these checks: all three values are cleared by the call
    // itself, and the steering does not ease back as it does after a normal release.
    EXPECT_EQ(Relay().accelValue, 0);
    EXPECT_EQ(Relay().steerValue, 0);
    EXPECT_EQ(Relay().brakeValue, 0) << "a held brake would stop the car at the ramp's foot";
}

TEST_F(Controls, DisplayShowsClockAndProgressByLevelTypeAndTurnsRedAtTenSeconds) {
    const engine::Color white{1, 1, 1, 1};
    // Untimed course: elapsed time and gates passed.
    ASSERT_TRUE(Stage(Level(R"("levelID": 1, "isTimeLimit": false)", Course(3))));
    StartRunning();
    // The clock is set by hand. 12.5 lies in the middle of a second, so a frame more or less
    // cannot change the 12 that is shown.
    lm->gameTime = 12.5f;
    RunFrames(1);
    EXPECT_EQ(TextAt("GamePanel/ShowPane/Other")->text, "检查点：0/3");
    // Only the minutes and seconds are compared; what follows them changes from frame to frame.
    EXPECT_EQ(TextAt("GamePanel/ShowPane/TimeFrame/Time")->text().substr(0, 5), "00:12");

    // Timed course: time left, red from 10 s left on, and red for good.
    ASSERT_TRUE(Stage(Level(R"("levelID": 1, "timeLimit": 30)", Course(3))));
    StartRunning();
    engine::ui::Text* time = TextAt("GamePanel/ShowPane/TimeFrame/Time");
    lm->gameTime = 5;
    RunFrames(1);
    // The limit of 30 s less 5 s played leaves 25.
    EXPECT_EQ(time->text().substr(0, 5), "00:25");
    EXPECT_EQ(time->color, white);
    // 30 - 22 leaves 8 s, which is under the ten-second mark.
    lm->gameTime = 22;
    RunFrames(1);
    EXPECT_NE(time->color, white) << "8 s left";
    // Setting the clock back gives 25 s left again, which was white before; the colour has to stay
    // changed all the same.
    lm->gameTime = 5;
    RunFrames(1);
    EXPECT_NE(time->color, white) << "stays red";

    // A damage level: time left and no progress text.
    ASSERT_TRUE(Stage(Level(
        R"("levelID": 1, "timeLimit": 30)",
        R"({"name": "Targets", "id": 101, "components": [{"type": "CheckPointManagerDestroyCount"}]})")));
    // Stage has loaded a new scene, so the label pointer kept above must not be used any more, and
    // the texts below are looked up afresh.
    StartRunning();
    lm->gameTime = 10;
    RunFrames(1);
    EXPECT_EQ(TextAt("GamePanel/ShowPane/TimeFrame/Time")->text().substr(0, 5), "00:20");
    EXPECT_EQ(TextAt("GamePanel/ShowPane/Other")->text, "");

    // No objective outside the free mode: the clock is hidden.
    ASSERT_TRUE(Stage(Level(R"("levelID": 1, "isTimeLimit": false)")));
    StartRunning();
    RunFrames(1);
    EXPECT_FALSE(UI("GamePanel/ShowPane/TimeFrame")->ActiveSelf());
}

// ---- sound switches ---------------------------------------------------------------------

class Sound : public testsupport::AppFixture {
  protected:
    // Builds a manager with two audio sources on one object, the first for effects and the second
    // for looping music. Neither plays by itself, so a sound heard in a test comes from a call in
    // that test. The sources and clips are assigned before the one frame that lets the manager
    // start.
    SoundManager* Manager() {
        NewScene("Menu");
        engine::GameObject* go = engine::GameObject::Create("SoundManager");
        auto* sfx = go->AddComponent<engine::AudioSource>();
        auto* bgm = go->AddComponent<engine::AudioSource>();
        sfx->playOnAwake = false;
        bgm->playOnAwake = false;
        bgm->loop = true;
        bgm->clip = engine::Asset<engine::AudioClip>("Sounds/music_menu");
        auto* sm = go->AddComponent<SoundManager>();
        sm->audioSource = sfx;
        sm->BGM = bgm;
        sm->Button = engine::Asset<engine::AudioClip>("Sounds/button");
        RunFrames(1);
        return sm;
    }
};

TEST_F(Sound, SwitchesGateMusicAndEffectsAndAreStored) {
    SoundManager* sm = Manager();
    SoundManager::SetMusicOpen(false);
    SoundManager::PlayBGM();
    EXPECT_FALSE(sm->BGM->IsPlaying()) << "music off";
    SoundManager::SetMusicOpen(true);
    EXPECT_FALSE(sm->BGM->IsPlaying()) << "switching on needs another PlayBGM";
    SoundManager::PlayBGM();
    EXPECT_TRUE(sm->BGM->IsPlaying());
    // Half a second of play moves the position away from 0, so a restart would show as a different
    // time below.
    RunFrames(30);
    float at = sm->BGM->Time();
    SoundManager::PlayBGM();
    EXPECT_FLOAT_EQ(sm->BGM->Time(), at) << "a second PlayBGM does not restart the music";

    SoundManager::SetSoundOpen(false);
    SoundManager::ButtonSound();
    EXPECT_FALSE(sm->audioSource->IsPlaying());
    SoundManager::SetSoundOpen(true);
    SoundManager::ButtonSound();
    EXPECT_TRUE(sm->audioSource->IsPlaying());
    // The default of -1 is neither on nor off, so reading 1 proves that the switch was really
    // written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SoundOpen", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MusicOpen", -1), 1);
}

TEST_F(Sound, TheGameCanvasStopsTheMusic) {
    SoundManager* sm = Manager();
    SoundManager::PlayBGM();
    ASSERT_TRUE(sm->BGM->IsPlaying());
    ASSERT_TRUE(Spawn("Protos/UI/GameCanvas"));
    RunFrames(1);
    EXPECT_FALSE(sm->BGM->IsPlaying());
}

// The calls are static and have to cope with a missing instance; the test passes when they return
// and create no manager of their own.
TEST_F(Sound, EveryOperationIsSilentWithoutAManager) {
    NewScene("Bare");
    SoundManager::PlayBGM();
    SoundManager::StopBGM();
    SoundManager::ButtonSound();
    SoundManager::PlayOneShotRandom({});
    EXPECT_FALSE(SoundManager::Instance());
}

}  // namespace
