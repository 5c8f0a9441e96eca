#pragma once
// Input: keyboard, mouse, touches and pointer axes of the current App, read during a frame.
//
// State changes happen only at the App's Input step, so within one frame every reader sees
// the same values, and GetKeyDown / GetMouseButtonDown are true for exactly one frame.
// Sources, in the order they are applied at the Input step:
//   - SDL events of the window (installed on the render service's event hook, windowed runs);
//   - the test script (Input::Script()), whose calls are applied at the next Input step.
//
// Keys are matched by position (KeyCode names the key of a US layout at that place), so the
// same physical keys drive on QWERTY, AZERTY or QWERTZ. Gamepads come through SDL's
// game-controller interface and may be plugged in and out at any time; with several, a
// button is held when it is held on any, and an axis reads the pad pushed furthest.
//
// Coordinates are pixels of the render target with the origin at the bottom-left.
// Touches: real touches (SDL fingers, scripted Touch) plus the mouse emulating one finger
// (fingerId 0, phase from button 0). Holding Left Alt while the mouse button is down adds a
// second finger mirrored about the screen centre, so dragging pinches around the centre.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame, in pixels.
    Vector2 deltaPosition;
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    /// True for the finger the mouse emulates (and its Left Alt mirror).
    bool fromMouse = false;
};

class InputScript;

class Input {
  public:
    static bool GetKey(KeyCode key);
    /// True only during the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();
    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    /// Wheel notches this frame (positive away from the user).
    static Vector2 MouseScrollDelta();
    /// "Mouse X" / "Mouse Y": pointer movement this frame x 0.1; "Mouse ScrollWheel": wheel x 0.1;
    /// "Horizontal" / "Vertical": -1, 0 or 1 from the arrows and WASD, else a pad's left stick.
    /// Unknown names read 0 (logged once).
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    /// Text typed this frame (UTF-8), for text fields.
    static const std::string& InputString();
    /// What a text field should apply this frame, in the order it arrived: every key press,
    /// counting each press of a key (two quick presses in one frame are two) and the
    /// keyboard's repeats of a held key, and the text typed between them.
    struct TextEdit {
        KeyCode key = KeyCode::None;  // None: `text` was typed
        std::string text;
    };
    static const std::vector<TextEdit>& TextEdits();

    static int TouchCount();
    /// The i-th touch of this frame; a default Touch when out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool MultiTouchEnabled();
    /// When off, only the first touch is reported.
    static void SetMultiTouchEnabled(bool enabled);
    static bool MousePresent() { return true; }

    /// Whether a gamepad is connected.
    static bool PadConnected();
    static bool GetPadButton(PadButton button);
    /// True only during the frame the button went down (on any pad).
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    /// A stick (-1 .. 1, up and right positive) or trigger (0 .. 1), after its dead zone.
    static float GetPadAxis(PadAxis axis);
    /// A short rumble (strength 0 .. 1, typically 0.2 s) on every pad that has a motor;
    /// returns how many pads rumbled.
    static int RumblePad(float strength, float seconds);

    /// The system clipboard on desktop (SDL) when a window exists; an in-memory one otherwise.
    static std::string ClipboardText();
    static void SetClipboardText(const std::string& text);

    /// Scripted input for tests and autoplay; applied at the next frame's Input step.
    static InputScript& Script();
};

/// Queued input, applied in call order at the next Input step.
class InputScript {
  public:
    InputScript& PressKey(KeyCode key);
    InputScript& ReleaseKey(KeyCode key);
    /// A keyboard repeat of a held key (as the system sends while a key stays down).
    InputScript& RepeatKey(KeyCode key);
    /// Text typed (as a keyboard's text events would deliver it).
    InputScript& TypeText(std::string utf8);
    /// Moves the mouse to a pixel position (origin bottom-left).
    InputScript& MoveMouse(Vector2 position);
    InputScript& PressMouse(int button = 0);
    InputScript& ReleaseMouse(int button = 0);
    InputScript& Scroll(float notches);
    /// Puts finger `fingerId` down at `position`, or moves it there when already down.
    InputScript& Touch(int fingerId, Vector2 position);
    InputScript& ReleaseTouch(int fingerId);
    InputScript& CancelTouch(int fingerId);
    /// Pads are numbered by the script; a pad's first button or axis connects it too.
    InputScript& ConnectPad(int pad = 0, bool rumble = true);
    InputScript& DisconnectPad(int pad = 0);
    InputScript& PressPad(PadButton button, int pad = 0);
    InputScript& ReleasePad(PadButton button, int pad = 0);
    /// A raw axis value before the dead zone: sticks -1 .. 1 (up and right positive), triggers 0 .. 1.
    InputScript& MovePadAxis(PadAxis axis, float value, int pad = 0);
};

}  // namespace engine
