#pragma once
// The menu canvas's remembered page, kept across scene loads so the menu reopens where the
// player left it.
#include <string>

namespace Crashline {

class MenuCanvas {
public:
    static std::string LastPageName;
};

}  // namespace Crashline
