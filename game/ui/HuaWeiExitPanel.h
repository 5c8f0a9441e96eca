#pragma once
// HuaWeiExitPanel: the Huawei channel's quit panel; it behaves as ExitAppPanel.
#include "game/ui/ExitAppPanel.h"

namespace Crashline {

class HuaWeiExitPanel : public ExitAppPanel {};

}  // namespace Crashline
