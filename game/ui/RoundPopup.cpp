/*
 * Shows a marker and schedules its own hiding.
 */
#include "game/ui/RoundPopup.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(RoundPopup) {
    t.Method("ToShow", &RoundPopup::ToShow).Method("ToHide", &RoundPopup::ToHide);
}

void RoundPopup::ToShow() {
    GetGameObject()->SetActive(true);
    // Restarts the wait: without this, showing again at 20 s would still hide at 30 s.
    CancelInvoke("ToHide");
    Invoke("ToHide", kHideAfterSeconds);
}

void RoundPopup::ToHide() {
    GetGameObject()->SetActive(false);
}

}  // namespace Crashline
