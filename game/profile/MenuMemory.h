#pragma once
// What the menu remembers between its scene loads: the object name of the level page to reopen
// (set when a level is chosen, cleared by the results' home button). It sits with the profile so
// the level scenes can clear it without the menu's code; MenuCanvas::LastPageName refers to it.
#include <string>

namespace Crashline {

struct MenuMemory {
    static std::string lastPageName;
};

}  // namespace Crashline
