#pragma once
// Keeps its object's size when the parent is scaled: the local scale is the inverse of the
// parent's, every frame. While a parent scale axis is zero there is no inverse; the object
// keeps the last scale it had.
#include "engine/core/Behaviour.h"

namespace Crashline {

class IgnorParentScale : public engine::Behaviour {
  protected:
    // After the tweens, which is where a parent's scale usually changes, so the child
    // never shows a frame of the old inverse.
    void LateUpdate() override;
};

}  // namespace Crashline
