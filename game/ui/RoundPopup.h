#pragma once
// RoundPopup: a waiting marker that hides itself after 30 s (scaled time). It is driven by
// its instance operations; the static Show and Hide do nothing.
#include "engine/core/Behaviour.h"

namespace Crashline {

class RoundPopup : public engine::Behaviour {
  public:
    static constexpr float kHideAfterSeconds = 30.0f;

    static void Show() {}
    static void Hide() {}
    void ToShow();
    void ToHide();
};

}  // namespace Crashline
