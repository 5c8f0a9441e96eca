#include "game/common/GameTool.h"

#include <cmath>
#include <cstdio>

namespace Crashline {

std::string GameTool::TimeToString(float time) {
    int minutes = static_cast<int>(time) / 60;
    float seconds = time - static_cast<float>(minutes) * 60.0f;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%06.3f", minutes, static_cast<double>(seconds));
    return buf;
}

}  // namespace Crashline
