#pragma once
// InputService: the App's input state behind the static Input API. It queues raw events
// (from the window's SDL events and from the test script) and applies them at the App's
// Input step, then derives this frame's edges, axes and touches.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"

namespace engine {

struct RawInputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        Scroll,
        Text,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        PadAdded,
        PadRemoved,
        PadButtonDown,
        PadButtonUp,
        PadAxisMoved,
    };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;
    int finger = 0;
    Vector2 position;
    float scroll = 0;
    std::string text;
    /// Pad events: the pad (SDL's instance id, or the script's number), the button or axis,
    /// the axis value before its dead zone (-1 .. 1, sticks up and right positive), and for
    /// PadAdded whether the pad can rumble.
    int pad = 0;
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    float axisValue = 0;
    bool rumble = false;
    /// KeyDown: the keyboard's repeat of a key already held (only text fields hear it).
    bool repeat = false;
};

/// A rumble the game asked for: strength 0 .. 1 for `seconds`, sent to every pad that has one.
struct RumbleRequest {
    float strength = 0;
    float seconds = 0;
    int padsRumbled = 0;
};

class InputService final : public Service {
  public:
    explicit InputService(App& app);
    ~InputService() override;

    /// Queued events are applied at the next Input step, in order.
    void Queue(RawInputEvent e) { pending_.push_back(std::move(e)); }
    /// Handles one SDL_Event (as const SDL_Event*); the window's event hook calls this.
    void HandleSdlEvent(const void* sdlEvent);

    void Input() override;

    // State read by the static Input API.
    bool Key(KeyCode k) const { return Valid(k) && held_[Index(k)]; }
    bool KeyDown(KeyCode k) const { return Valid(k) && down_[Index(k)]; }
    bool KeyUp(KeyCode k) const { return Valid(k) && up_[Index(k)]; }
    bool AnyKey() const { return anyHeld_; }
    bool AnyKeyDown() const { return anyDown_; }
    /// The first key (not a mouse button) that went down this frame, else None.
    KeyCode FirstKeyDown() const {
        for (int i = 1; i < static_cast<int>(KeyCode::Mouse0); ++i)
            if (down_[static_cast<size_t>(i)]) return static_cast<KeyCode>(i);
        return KeyCode::None;
    }
    Vector2 MousePosition() const { return mouse_; }
    Vector2 MouseDelta() const { return mouseDelta_; }
    float Scroll() const { return scroll_; }
    const std::string& Typed() const { return typed_; }
    const std::vector<Input::TextEdit>& TextEdits() const { return edits_; }
    const std::vector<Touch>& Touches() const { return touches_; }

    // Pads: every connected pad counts; a button is held when it is held on any of them and
    // an axis reads the pad pushed furthest.
    int PadCount() const { return static_cast<int>(pads_.size()); }
    bool PadButtonHeld(PadButton b) const { return PadValid(b) && padHeld_[PadIndex(b)]; }
    bool PadButtonPressed(PadButton b) const { return PadValid(b) && padDown_[PadIndex(b)]; }
    bool PadButtonReleased(PadButton b) const { return PadValid(b) && padUp_[PadIndex(b)]; }
    /// After the dead zone.
    float PadAxisValue(PadAxis a) const;
    /// Rumbles every pad that has a motor; returns how many did.
    int Rumble(float strength, float seconds);
    /// The last rumble asked for (tests read what a crash did).
    const RumbleRequest& LastRumble() const { return lastRumble_; }

    /// A key taken by the UI this frame (Esc pressed a back button) reads as not pressed for
    /// the rest of the frame, so the same press does not also open the quit prompt.
    void UseKeyDown(KeyCode k) {
        if (Valid(k)) down_[Index(k)] = false;
    }
    void UsePadButtonDown(PadButton b) {
        if (PadValid(b)) padDown_[PadIndex(b)] = false;
    }

    bool multiTouchEnabled = true;
    std::string clipboard;
    /// Axis names already warned about (once per App).
    std::set<std::string, std::less<>> unknownAxes;

  private:
    static bool Valid(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount; }
    static int Index(KeyCode k) { return static_cast<int>(k); }
    static bool PadValid(PadButton b) {
        return static_cast<int>(b) >= 0 && static_cast<int>(b) < kPadButtonCount;
    }
    static size_t PadIndex(PadButton b) { return static_cast<size_t>(b); }
    struct Pad {
        std::array<bool, kPadButtonCount> held{};
        std::array<float, kPadAxisCount> axes{};
        bool rumble = false;
        void* controller = nullptr;  // SDL_GameController*, when opened from a real device
    };
    Pad& PadFor(int id);
    void OpenSdlPad(int deviceIndex);
    void ClosePad(int id);
    void DerivePads();
    void Apply(const RawInputEvent& e);
    void SetKey(KeyCode k, bool pressed);
    void BuildTouches();

    App& app_;
    std::vector<RawInputEvent> pending_;
    std::array<bool, kKeyCodeCount> held_{};
    std::array<bool, kKeyCodeCount> down_{};
    std::array<bool, kKeyCodeCount> up_{};
    bool anyHeld_ = false;
    bool anyDown_ = false;
    Vector2 mouse_;
    Vector2 previousMouse_;
    Vector2 mouseDelta_;
    float scroll_ = 0;
    std::string typed_;
    std::vector<Input::TextEdit> edits_;

    struct Finger {
        Vector2 position;
        Vector2 previous;
        bool began = false;
        bool ended = false;
        bool canceled = false;
        bool alive = true;
    };
    std::map<int, Finger> fingers_;
    std::vector<Touch> touches_;
    bool mouseFingerDown_ = false;
    bool pinching_ = false;
    std::map<long long, int> sdlFingerIds_;  // SDL finger id -> our fingerId (1, 2, ...)

    std::map<int, Pad> pads_;
    std::array<bool, kPadButtonCount> padHeld_{};
    std::array<bool, kPadButtonCount> padDown_{};
    std::array<bool, kPadButtonCount> padUp_{};
    RumbleRequest lastRumble_;
    bool padSubsystem_ = false;
};

}  // namespace engine
