/*
 * Searches for an existing panel instead of keeping a flag, so once Cancel has destroyed it the
 * next press opens a new one.
 */
#include "game/ui/ExitGameButton.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"
#include "game/ui/ExitAppPanel.h"

namespace Crashline {

ENGINE_COMPONENT(ExitGameButton) {
    t.Method("ShowExitPanel", &ExitGameButton::ShowExitPanel);
}

void ExitGameButton::ShowExitPanel() {
    if (engine::GameObject::FindObjectOfType<ExitAppPanel>()) return;
    ExitAppPanel::Create();
}

}  // namespace Crashline
