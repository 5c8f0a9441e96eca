#pragma once
#include <string>

namespace Crashline {

class GameTool {
public:
    /// "mm:ss.fff": whole minutes (at least two digits, more for an hour or longer), then the
    /// seconds with at least two integer digits and three decimals, rounded: 75.5 -> "01:15.500".
    static std::string TimeToString(float time);
};

}  // namespace Crashline
