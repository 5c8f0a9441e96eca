/*
 * Registers Exit and Cancel, both inherited from ExitAppPanel, for this type too.
 */
#include "game/ui/HuaWeiExitPanel.h"

#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(HuaWeiExitPanel) {
    t.Base<ExitAppPanel>().Method("Exit", &HuaWeiExitPanel::Exit).Method("Cancel", &HuaWeiExitPanel::Cancel);
}

}  // namespace Crashline
