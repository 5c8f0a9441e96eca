#pragma once
// GraphicRaycaster: marks a canvas as receiving pointer hits. A canvas without one receives
// hits too (panels need not remember to add it); disabling it makes the canvas
// transparent to the pointer. Hits are tested by the UI service, topmost first: higher
// sortingOrder first, then later in drawing order (later siblings, children over parents).
#include "engine/core/Component.h"

namespace engine::ui {

class GraphicRaycaster final : public Component {
  public:
    /// Skip graphics seen from behind (rotated more than 90 degrees about x or y).
    bool ignoreReversedGraphics = true;
};

}  // namespace engine::ui
