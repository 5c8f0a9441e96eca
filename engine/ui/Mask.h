#pragma once
// Clipping. Both masks clip their children to their own rect on screen (the axis-aligned
// bounds of the rect's corners) for drawing and for pointer hits; nested masks intersect.
// Mask draws its own graphic unless showMaskGraphic is off; RectMask2D has no graphic of
// its own. Shaped (stencil) masks are not supported: a Mask clips to its rect.
#include "engine/core/Component.h"
#include "engine/core/Tracked.h"

namespace engine::ui {

class Mask final : public Component {
  public:
    Tracked<bool> showMaskGraphic = true;
};

class RectMask2D final : public Component {};

}  // namespace engine::ui
