#pragma once
// WindowSizeButton: the settings page's window size. Each press takes the next of the display's
// sizes (largest first, round again after the smallest) and keeps it for every later start; its
// label shows the size now ("1600 × 900"). Without a window (headless) it shows the kept size.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Crashline {

class WindowSizeButton : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> valueText;

    /// Bound to the button.
    void NextSize();

  protected:
    void Update() override;
};

}  // namespace Crashline
