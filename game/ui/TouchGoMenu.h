#pragma once
// TouchGoMenu: a press of the primary pointer (first mouse button or a touch) loads "MenuScene".
#include "engine/core/Behaviour.h"

namespace Crashline {

class TouchGoMenu : public engine::Behaviour {
  public:
    static constexpr const char* kMenuScene = "MenuScene";

  protected:
    void Update() override;
};

}  // namespace Crashline
