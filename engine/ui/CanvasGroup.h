#pragma once
// CanvasGroup: alpha, interactability and raycast blocking for a whole subtree. Groups
// multiply down the hierarchy (alpha multiplies, interactable and blocksRaycasts AND),
// until a group with ignoreParentGroups starts afresh.
#include "engine/core/Component.h"
#include "engine/core/Tracked.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup final : public Component {
  public:
    Tracked<float> alpha = 1.0f;
    bool interactable = true;
    Tracked<bool> blocksRaycasts = true;
    Tracked<bool> ignoreParentGroups = false;

    struct Effective {
        Tracked<float> alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// The combined effect of every enabled group on `go` and its ancestors.
    static Effective Combined(const GameObject* go);
};

}  // namespace engine::ui
