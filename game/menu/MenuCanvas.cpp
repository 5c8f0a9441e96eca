#include "game/progress/MenuCanvas.h"

#include "engine/core/ProcessState.h"

namespace Crashline {

std::string MenuCanvas::LastPageName;
static engine::ProcessStateHook g_reset([] { MenuCanvas::LastPageName.clear(); });

}  // namespace Crashline
