#pragma once
// Button: onClick when clicked (pressed and released on it without dragging), and the press
// and release events HUD buttons bind to (throttle, brake, steering): onDown when pressed,
// onUp when the press ends — on release, or when the button is disabled or hidden while held.
// Nothing fires while it is not interactable.
#include "engine/core/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;
    Event<> onDown;
    Event<> onUp;
    /// The same events bound in scene data (saved as "onClick", "onDown", "onUp").
    std::vector<PersistentCall> onClickCalls;
    std::vector<PersistentCall> onDownCalls;
    std::vector<PersistentCall> onUpCalls;
    /// The screen's way back (a back arrow, a popup's close): Esc and the pad's B click it.
    bool back = false;
    /// Clicks whose press began before this frame are ignored: set by a button that appears over
    /// the screen (an advert), so a press the player began on what was under it is not its click.
    int64_t acceptPressesFromFrame = 0;

    /// Bound to presses and releases (a driving button held down) rather than clicks.
    bool IsHoldButton() const { return !onDownCalls.empty() || !onUpCalls.empty(); }

    void OnPointerClick(PointerEventData& e) override;

  protected:
    void PressBegan() override;
    void PressEnded() override;
};

}  // namespace engine::ui
