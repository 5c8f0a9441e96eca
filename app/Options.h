#pragma once
// Command-line options of the crashline executable.
#include <string>
#include <vector>

#include "engine/core/LaunchOptions.h"

namespace crashline_app {

/// The launch options as parsed, with what only the executable itself acts on.
struct Options : engine::LaunchOptions {
    /// --click PATH@S: press and release the UI element at PATH (as engine::ui::FindByPath
    /// reads it) once S seconds have passed; for demos and the documentation's pictures.
    struct Click {
        std::string path;
        double at = 0;
    };
    std::vector<Click> clicks;
    bool help = false;
    bool version = false;
    std::vector<std::string> errors;
};

Options ParseOptions(int argc, char** argv);
const char* UsageText();

}  // namespace crashline_app
