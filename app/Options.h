#pragma once
// Command-line options of the crashline executable.
#include <string>
#include <vector>

#include "engine/core/LaunchOptions.h"

namespace crashline_app {

/// The launch options as parsed, with what only the executable itself acts on.
struct Options : engine::LaunchOptions {
    bool help = false;
    bool version = false;
    std::vector<std::string> errors;
};

Options ParseOptions(int argc, char** argv);
const char* UsageText();

}  // namespace crashline_app
