#pragma once
// Command-line options of the crashline executable.
#include <optional>
#include <string>
#include <vector>

namespace crashline_app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool autoplay = false;
    double autoplaySpeed = 1;  // times the automatic driver's usual speeds
    std::string scene;         // name or build index
    std::string level;         // a level key such as Story3
    int car = -1;
    double seconds = 0;  // 0 = until quit (headless: until the scene is done, see main)
    long frames = 0;
    double fixedDt = 0;
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    std::string channel;       // --channel NAME: the store channel build (TapTap, Xiaomi, ...)
    std::string language;      // --language as given (zh, Chinese, en, English); empty = the locale's
    double screenshotAt = -1;  // seconds; -1 = at the end
    int windowWidth = 0, windowHeight = 0;  // --window WxH; 0 = fit the display
    bool showFps = false;
    std::string autoplayParams;  // --autoplay-params: the automatic driver's parameters, name=value,...
    std::string recordInputs;    // --record-inputs FILE: write the drive's inputs there
    std::string replay;          // --replay FILE: drive from a recorded tape
    std::vector<std::string> errors;
};

Options ParseOptions(int argc, char** argv);
const char* UsageText();

}  // namespace crashline_app
