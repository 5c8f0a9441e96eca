#pragma once
// The settings page's controls pane: one row per driving action with its two keys, each a
// button that waits for the next key pressed and binds it (Esc, B or a click leave the key as
// it was), a reset to the default keys, and a line on the pad's fixed buttons. Bindings are
// kept by Controls in the preference store, so they hold from the next frame and every start.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/profile/Controls.h"

namespace Crashline {

class ControlsPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> pane;

    /// Bound to the settings row's button.
    void Show();
    /// Bound to the pane's close button (Esc and B press it too).
    void Hide();
    /// Every action back to its default keys.
    void ResetKeys();
};

class KeyBindButton : public engine::Behaviour {
  public:
    Controls::Action action = Controls::Action::Accelerate;
    int slot = 0;
    engine::Ref<engine::ui::Text> valueText;

    /// Bound to the button: the next key pressed becomes this slot's key.
    void Listen();
    bool Listening() const { return listening_; }

  protected:
    void OnDisable() override;
    void Update() override;

  private:
    bool listening_ = false;
};

}  // namespace Crashline
