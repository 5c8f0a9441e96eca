#pragma once
// FakeHide: its object is hidden while the build runs as a fake game (the store-review switch of the switch
// record). Decided once, when it first runs.
#include "engine/core/Behaviour.h"

namespace Crashline {

class FakeHide : public engine::Behaviour {
  protected:
    void Start() override;
};

}  // namespace Crashline
