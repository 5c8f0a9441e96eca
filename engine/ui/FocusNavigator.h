#pragma once
// FocusNavigator: the UI without a mouse. One control of the screen has the focus, drawn with
// a bright frame once the player uses the keys or a pad (and hidden again by the mouse):
//   - it starts on a screen's first control (in reading order, below the bar across the top), or
//     on the one it had when the same screen was last up;
//   - the arrows, the pad's d-pad or left stick move it to the nearest control that way; Tab
//     and Shift+Tab go through the controls in reading order (rows top to bottom);
//   - Return, Space or the pad's A press the focused control (down, then up and click), or
//     start typing into a text field;
//   - Esc or the pad's B click the screen's back button (Button::back), when it has one.
// The controls are those a press at their centre would reach: active, interactable and not
// covered by anything on top (a popup takes the focus from the screen under it). Controls in
// a scrolled list count while their list is reachable; focusing one scrolls it into view.
// A screen with driving buttons (buttons bound to presses and releases) leaves the keys to
// the game: the arrows steer there, Esc pauses.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class OverlayBatch;
}  // namespace engine

namespace engine::ui {

class Selectable;
class UiService;

class FocusNavigator {
  public:
    explicit FocusNavigator(UiService& ui) : ui_(ui) {}

    /// Reads this frame's keys and pad after the pointer events; `editing` is the text field
    /// that had the keyboard when the frame began, if any (then only Tab leaves it).
    void Update(GameObject* editing);
    /// Draws the focus frame on top of everything (when shown).
    void Draw(OverlayBatch& batch);

    Selectable* Focused() const;
    /// Whether the frame is drawn (the keys or a pad were used since the mouse last was).
    bool Shown() const { return shown_; }
    /// Gives `s` the focus (nullptr clears it) and shows the frame.
    void Focus(Selectable* s);
    /// The controls the focus can reach now, in reading order; empty on a driving screen.
    std::vector<Selectable*> Candidates();

    /// Hands the next key pressed to `done` instead of the screen (rebinding a control): the
    /// key is taken from everyone else that frame. A mouse press or the pad's B hands None.
    void CaptureKey(std::function<void(KeyCode)> done);
    bool Capturing() const { return static_cast<bool>(capture_); }

  private:
    enum class Move { None, Up, Down, Left, Right, Next, Previous };
    Move ReadMove();
    bool Reachable(Selectable* s, bool& needsScroll);
    bool DrivingScreen(const std::vector<Selectable*>& all);
    Selectable* Nearest(const std::vector<Selectable*>& from, Selectable* current, Move move);
    void ScrollIntoView(Selectable* s);
    void PressFocused(bool down);
    void Cancel(const std::vector<Selectable*>& candidates);

    UiService& ui_;
    Ref<GameObject> focused_;
    bool shown_ = false;
    bool pressing_ = false;
    int stickX_ = 0, stickY_ = 0;  // the left stick's last direction, for its edges
    // The control each screen had when it went away, with the controls that screen showed, so
    // the same screen coming back (a popup closed, a page reopened) gets its control again.
    struct Remembered {
        Ref<GameObject> control;
        std::vector<Ref<GameObject>> screen;
    };
    static bool SameScreen(const Remembered& r, const std::vector<Selectable*>& candidates);
    /// Where the focus starts on a screen: its first control below the top bar.
    Selectable* FirstOfPage(const std::vector<Selectable*>& candidates) const;
    std::vector<Remembered> history_;          // newest last
    std::vector<Ref<GameObject>> lastScreen_;  // the controls on screen when the focus last looked
    std::function<void(KeyCode)> capture_;
    bool captureArmed_ = false;  // the press that asked for the capture has come up
};

}  // namespace engine::ui
