/*
 * Fills labels through the localization table and restarts a pane's scale-in; a null target is
 * ignored.
 */
#include "game/ui/PanelText.h"

#include "engine/localization/Localization.h"
#include "engine/tween/TransformTweens.h"

namespace Crashline {

void SetPanelText(engine::ui::Text* label, const std::string& key) {
    if (!label) return;
    label->text = engine::Localization::Get(key);
}

void ScaleIn(engine::Transform* pane) {
    if (!pane) return;
    // A tween still running on the pane would fight the reset to zero.
    engine::Tween::Kill(pane);
    pane->SetLocalScale({0, 0, 0});
    engine::DOScale(pane, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
}

}  // namespace Crashline
