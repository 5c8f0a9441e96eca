#pragma once
// ExitGameButton: a button's target that asks "quit the game?" with the quit panel
// (ExitAppPanel), as the back key does. The button sits on the menu's settings page and is
// hidden on iOS, where apps do not quit themselves.
#include "engine/core/Behaviour.h"

namespace Crashline {

class ExitGameButton : public engine::Behaviour {
  public:
    /// Opens the quit panel (one at a time).
    void ShowExitPanel();
};

}  // namespace Crashline
