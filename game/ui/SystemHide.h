#pragma once
// SystemHide: its object is hidden on Android when androidHide is set, on iOS when iosHide is set.
// Decided once, when it first runs.
#include "engine/core/Behaviour.h"

namespace Crashline {

class SystemHide : public engine::Behaviour {
  public:
    bool androidHide = false;
    bool iosHide = false;

  protected:
    void Start() override;
};

}  // namespace Crashline
