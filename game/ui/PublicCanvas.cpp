/*
 * Supplies the canvas that the message panels are reached through, reusing the scene's instance
 * and building one from the template only when there is none. Callers have to handle a null
 * result, in which case their message is not shown.
 */
#include "game/ui/PublicCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "game/ui/LightShakePopup.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/PopUpTwoButtonPanel.h"
#include "game/ui/RoundPopup.h"
#include "game/ui/TipPanel.h"

namespace Crashline {

ENGINE_COMPONENT(PublicCanvas) {
    t.Field("popUpPanel", &PublicCanvas::popUpPanel)
        .Field("popUpTwoButtonPanel", &PublicCanvas::popUpTwoButtonPanel)
        .Field("roundPopup", &PublicCanvas::roundPopup)
        .Field("tipPanel", &PublicCanvas::tipPanel)
        .Field("lightShakePopup", &PublicCanvas::lightShakePopup);
}

PublicCanvas* PublicCanvas::Ensure() {
    if (PublicCanvas* c = Instance()) return c;
    engine::GameObject* go = engine::Instantiate(std::string(kTemplatePath));
    if (!go) {
        engine::Log::Warning("ui", "no public canvas template \"{}\"; the message is not shown",
                             kTemplatePath);
        return nullptr;
    }
    // Asks Instance() again instead of searching the new object, so this relies on the template's
    // canvas being findable as soon as Instantiate returns.
    return Instance();
}

}  // namespace Crashline
