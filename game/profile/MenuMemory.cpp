/*
 * Defines the remembered page name and empties it whenever process state is reset.
 */
#include "game/profile/MenuMemory.h"

#include "engine/core/ProcessState.h"

namespace Crashline {

std::string MenuMemory::lastPageName;
static engine::ProcessStateHook g_reset([] { MenuMemory::lastPageName.clear(); });

}  // namespace Crashline
