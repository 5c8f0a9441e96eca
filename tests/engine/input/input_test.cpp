// Scripted input: edges that last one frame, the mouse as a finger, the Alt pinch, axes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "tests/support/AppFixture.h"

using namespace engine;

using InputScripted = testsupport::AppFixture;

TEST_F(InputScripted, KeyAndButtonEdgesLastExactlyOneFrame) {
    struct Frame {
        bool held, down, up;
    };
    // Press, hold, release, idle: what GetKey / GetKeyDown / GetKeyUp read on each frame.
    const Frame want[] = {
        {true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    struct Source {
        const char* label;
        std::function<void(bool press)> act;
        std::function<Frame()> read;
    };
    const Source sources[] = {
        {"key A",
         [](bool p) { p ? Input::Script().PressKey(KeyCode::A) : Input::Script().ReleaseKey(KeyCode::A); },
         [] {
             return Frame{Input::GetKey(KeyCode::A), Input::GetKeyDown(KeyCode::A),
                          Input::GetKeyUp(KeyCode::A)};
         }},
        {"left mouse", [](bool p) { p ? Input::Script().PressMouse(0) : Input::Script().ReleaseMouse(0); },
         [] {
             return Frame{Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)};
         }},
        {"F5",
         [](bool p) { p ? Input::Script().PressKey(KeyCode::F5) : Input::Script().ReleaseKey(KeyCode::F5); },
         [] {
             return Frame{Input::GetKey(KeyCode::F5), Input::GetKeyDown(KeyCode::F5),
                          Input::GetKeyUp(KeyCode::F5)};
         }},
    };
    for (const Source& s : sources) {
        s.act(true);
        // Nothing changes before the next Input step.
        EXPECT_FALSE(s.read().held) << s.label;
        for (int f = 0; f < 4; ++f) {
            if (f == 2) s.act(false);
            RunFrames(1);
            Frame got = s.read();
            EXPECT_EQ(got.held, want[f].held) << s.label << " frame " << f;
            EXPECT_EQ(got.down, want[f].down) << s.label << " frame " << f;
            EXPECT_EQ(got.up, want[f].up) << s.label << " frame " << f;
        }
    }
    // A second press while held is not a second edge.
    Input::Script().PressKey(KeyCode::Space);
    RunFrames(1);
    Input::Script().PressKey(KeyCode::Space);
    RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputScripted, TheMouseEmulatesOneFingerThroughItsPhases) {
    struct Step {
        std::function<void()> act;
        int count;
        TouchPhase phase;
        Vector2 delta;
    };
    const Step steps[] = {
        {[] {
             Input::Script().MoveMouse({100, 100}).PressMouse();
         },
         1,
         TouchPhase::Began,
         {0, 0}},
        {[] {
             Input::Script().MoveMouse({110, 95});
         },
         1,
         TouchPhase::Moved,
         {10, -5}},
        {[] {}, 1, TouchPhase::Stationary, {0, 0}},
        {[] { Input::Script().ReleaseMouse(); }, 1, TouchPhase::Ended, {0, 0}},
        {[] {}, 0, TouchPhase::Ended, {0, 0}},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.act();
        RunFrames(1);
        ASSERT_EQ(Input::TouchCount(), s.count) << "step " << i;
        if (s.count) {
            Touch t = Input::GetTouch(0);
            EXPECT_EQ(t.phase, s.phase) << "step " << i;
            EXPECT_EQ(t.fingerId, 0);
            EXPECT_TRUE(t.fromMouse);
            EXPECT_EQ(t.deltaPosition, s.delta) << "step " << i;
        }
        ++i;
    }
}

TEST_F(InputScripted, LeftAltTurnsAMouseDragIntoAPinchAroundTheCentre) {
    // The second finger mirrors the mouse through the centre of the 1920 x 1080 target, (960,540).
    // A mouse at x = 1060 puts it at 2 * 960 - 1060 = 860.
    Input::Script().PressKey(KeyCode::LeftAlt).MoveMouse({1060, 540}).PressMouse();
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{860, 540}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Input::Script().MoveMouse({1160, 540});
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    // Moving the mouse 100 pixels outwards moves the mirrored finger the other way, to 2 * 960 -
    // 1160 = 760. The spread is then 1160 - 760 = 400.
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{760, 540}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    float spread = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
    EXPECT_NEAR(spread, 400, 1e-3f);
    // Letting go of Alt lifts the second finger; the first stays down.
    Input::Script().ReleaseKey(KeyCode::LeftAlt);
    RunFrames(1);
    // The count stays at 2 for this frame because the lifted finger is still reported, as Ended.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 1);
    // With multi-touch off only the first finger is reported.
    Input::Script().PressKey(KeyCode::LeftAlt);
    // The mouse button is still down here, so the first finger goes on while the one Alt would add
    // is left out.
    Input::SetMultiTouchEnabled(false);
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputScripted, ScriptedFingersBeginMoveAndEnd) {
    // The number names the finger. Scripting the same number again moves that finger; a new number
    // puts down another.
    Input::Script().Touch(3, {200, 300});
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetTouch(0).fromMouse);
    // Finger 3 moves by 230 - 200 = 30 pixels while finger 4 begins, both within the same frame.
    Input::Script().Touch(3, {230, 300}).Touch(4, {900, 100});
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, 0}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // Releasing and cancelling both leave the finger visible for one last frame, told apart by its
    // phase.
    Input::Script().ReleaseTouch(3).CancelTouch(4);
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads a default touch
}

TEST_F(InputScripted, AxesReadPointerMovementWheelAndKeys) {
    // Sets a starting point in a frame of its own, so the next move has a known delta of (50,-20).
    Input::Script().MoveMouse({100, 100});
    RunFrames(1);
    Input::Script().MoveMouse({150, 80}).Scroll(2).PressKey(KeyCode::D).PressKey(KeyCode::DownArrow);
    RunFrames(1);
    // Pointer and wheel movement are scaled by 0.1: 50 pixels read as 5, -20 as -2 and two wheel
    // steps as 0.2.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 5.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -2.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    // Keys give whole values: D pushes the horizontal axis to 1 and the down arrow pushes the
    // vertical one to -1.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    RunFrames(1);
    // Movement axes hold one frame's change, so a frame without movement brings them back to 0.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    Log::Capture quiet;
    // An unknown axis name reads as 0 and leaves a warning in the log instead of failing.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(quiet.Contains("unknown axis", LogLevel::Warning));
    // Typed text is there for one frame.
    Input::Script().TypeText("车");
    RunFrames(1);
    EXPECT_EQ(Input::InputString(), "车");
    RunFrames(1);
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputScripted, KeyNamesRoundTrip) {
    for (KeyCode k :
         {KeyCode::A, KeyCode::Z, KeyCode::Alpha0, KeyCode::F12, KeyCode::LeftShift, KeyCode::Return})
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

TEST_F(InputScripted, WindowEventsMapToKeysPixelsAndFingers) {
    // Without a window the event's coordinates are taken as pixels of a 1920 x 1080 target;
    // SDL counts y from the top, the engine from the bottom.
    auto& svc = App().Get<InputService>();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    auto key = [&](SDL_Scancode where, SDL_Keycode prints) {
        e.key.keysym.scancode = where;
        e.key.keysym.sym = prints;
        svc.HandleSdlEvent(&e);
    };
    key(SDL_SCANCODE_LEFT, SDLK_LEFT);
    // An AZERTY keyboard: the key where QWERTY has W prints Z, and the one where QWERTY has A
    // prints Q. Keys go by position, so these are W and A.
    key(SDL_SCANCODE_W, SDLK_z);
    key(SDL_SCANCODE_A, SDLK_q);
    key(SDL_SCANCODE_0, SDLK_0);
    key(SDL_SCANCODE_F3, SDLK_F3);
    e.key.repeat = 1;  // auto-repeat is not a new press
    key(SDL_SCANCODE_SPACE, SDLK_SPACE);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 100;
    m.button.y = 80;
    svc.HandleSdlEvent(&m);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 987654321;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.75f;
    svc.HandleSdlEvent(&f);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof(t.text.text), "%s", "好");
    svc.HandleSdlEvent(&t);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::Z));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F3));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{100, 1000}));
    EXPECT_EQ(Input::InputString(), "好");
    // Text fields hear every press and the repeat too, in order with the typed text.
    std::vector<std::string> edits;
    for (auto& ed : Input::TextEdits())
        edits.push_back(ed.key == KeyCode::None ? ed.text : KeyCodeName(ed.key));
    EXPECT_EQ(edits, (std::vector<std::string>{"LeftArrow", "W", "A", "Alpha0", "F3", "Space", "好"}));
    ASSERT_EQ(Input::TouchCount(), 2);  // the mouse's finger and the real one
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{480, 270}));
}

TEST_F(InputScripted, PadSticksAndTriggersReadThroughTheirDeadZones) {
    struct Case {
        PadAxis axis;
        float raw;
        float want;
    };
    // Inside the dead zone a resting stick reads 0; past it the travel is stretched to the end.
    const Case cases[] = {
        {PadAxis::LeftX, 0.15f, 0},          {PadAxis::LeftX, -0.2f, 0},
        {PadAxis::LeftX, 0.6f, 0.5f},        {PadAxis::LeftX, -1.0f, -1},
        {PadAxis::LeftY, 1.5f, 1},           {PadAxis::TriggerRight, 0.05f, 0},
        {PadAxis::TriggerRight, 1.0f, 1},    {PadAxis::TriggerLeft, -0.5f, 0},
        {PadAxis::RightX, std::nanf(""), 0},
    };
    Input::Script().ConnectPad(0);
    RunFrames(1);
    EXPECT_TRUE(Input::PadConnected());
    for (const Case& c : cases) {
        Input::Script().MovePadAxis(c.axis, c.raw);
        RunFrames(1);
        EXPECT_NEAR(Input::GetPadAxis(c.axis), c.want, 1e-5f) << static_cast<int>(c.axis) << " at " << c.raw;
    }
    // The left stick also feeds the steering axes when no key is held; a key wins.
    Input::Script().MovePadAxis(PadAxis::LeftX, -0.6f);
    RunFrames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-5f);
    Input::Script().PressKey(KeyCode::D);
    RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputScripted, PadsPlugInAndOutAndTheirButtonsHaveOneFrameEdges) {
    EXPECT_FALSE(Input::PadConnected());
    Input::Script().ConnectPad(1, false).ConnectPad(2, true).PressPad(PadButton::A, 1);
    RunFrames(1);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    // The same button on a second pad is not a second press.
    Input::Script()
        .PressPad(PadButton::A, 2)
        .MovePadAxis(PadAxis::LeftX, 0.15f, 1)
        .MovePadAxis(PadAxis::LeftX, -1, 2);
    RunFrames(1);
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_FALSE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), -1.0f) << "the pad pushed furthest";
    // Only the pad with a motor rumbles.
    EXPECT_EQ(Input::RumblePad(0.8f, 0.25f), 1);
    // Unplugged while held: the button comes up with its pad, the other pad still holds it.
    Input::Script().DisconnectPad(2);
    RunFrames(1);
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f) << "0.15 is inside the dead zone";
    EXPECT_EQ(Input::RumblePad(0.8f, 0.25f), 0);
    Input::Script().DisconnectPad(1);
    RunFrames(1);
    EXPECT_FALSE(Input::PadConnected());
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A));
    // A pad first heard of through a button (plugged in before the game started) joins then.
    Input::Script().PressPad(PadButton::Start, 7);
    RunFrames(1);
    EXPECT_TRUE(Input::PadConnected());
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::Start));
}

TEST_F(InputScripted, ControllerEventsFromTheWindowBecomePadButtonsAndAxes) {
    auto& svc = App().Get<InputService>();
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 5;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    svc.HandleSdlEvent(&b);
    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    a.caxis.which = 5;
    a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    a.caxis.value = -32768;  // SDL counts up as negative
    svc.HandleSdlEvent(&a);
    a.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    a.caxis.value = 32767;
    svc.HandleSdlEvent(&a);
    RunFrames(1);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::DPadLeft));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftY), 1.0f);
    EXPECT_EQ(Input::GetPadAxis(PadAxis::TriggerRight), 1.0f);
    SDL_Event r{};
    r.type = SDL_CONTROLLERDEVICEREMOVED;
    r.cdevice.which = 5;
    svc.HandleSdlEvent(&r);
    RunFrames(1);
    EXPECT_FALSE(Input::PadConnected());
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::DPadLeft));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::TriggerRight), 0.0f);
}

// SDL's own virtual game controller: plugged in, pressed and pulled out through the same events a
// real pad sends, so the device handling (open on arrival, close on removal) runs for real.
TEST_F(InputScripted, AVirtualControllerIsOpenedOnArrivalReadAndClosedOnRemoval) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    auto& svc = App().Get<InputService>();
    auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) svc.HandleSdlEvent(&e);
        RunFrames(1);
    };
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Crashline test pad";
    struct Motor {
        int calls = 0;
        Uint16 low = 0;
    } motor;
    desc.userdata = &motor;
    desc.Rumble = [](void* data, Uint16 low, Uint16) {
        auto* m = static_cast<Motor*>(data);
        ++m->calls;
        m->low = low;
        return 0;
    };
    int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    }
    pump();
    EXPECT_TRUE(Input::PadConnected()) << "opened on arrival";
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_GT(Input::GetPadAxis(PadAxis::TriggerRight), 0.9f);
    EXPECT_EQ(Input::RumblePad(0.5f, 0.2f), 1) << "the pad has a motor";
    EXPECT_EQ(motor.calls, 1);
    EXPECT_NEAR(motor.low, 32767, 1);
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_FALSE(Input::PadConnected()) << "closed on removal";
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
