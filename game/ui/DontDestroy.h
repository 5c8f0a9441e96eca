#pragma once
// DontDestroy: its object survives scene loads.
#include "engine/core/Behaviour.h"

namespace Crashline {

class DontDestroy : public engine::Behaviour {
  protected:
    void Awake() override;
};

}  // namespace Crashline
