#pragma once
// Arguments of channel callbacks as text for their log lines.
#include <string>

#include "engine/android/JavaValue.h"

namespace Crashline {

/// Argument i as Java would print it ("" when absent; a String as it is).
inline std::string ArgText(const engine::JavaArgs& args, size_t i) {
    if (i >= args.size()) return "";
    if (auto s = args[i].AsString()) return *s;
    return args[i].ToString();
}

}  // namespace Crashline
