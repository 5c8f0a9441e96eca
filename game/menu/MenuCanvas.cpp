/*
 * Binds LastPageName to MenuMemory's string, so both names share one value.
 */
#include "game/menu/MenuCanvas.h"

namespace Crashline {

std::string& MenuCanvas::LastPageName = MenuMemory::lastPageName;

}  // namespace Crashline
