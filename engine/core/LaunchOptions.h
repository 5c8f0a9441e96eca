#pragma once
// The launch options of this run, parsed once from the command line (--level Story3, --car 2,
// --autoplay ...) and handed to the App in its config, so game code that decides what to start
// reads named fields instead of the executable's arguments. Tests set them on their App.
#include <string>

namespace engine {

struct LaunchOptions {
    bool headless = false;     // --headless: null render and audio backends, no window
    bool autoplay = false;     // --autoplay: the automatic driver plays the level
    double autoplaySpeed = 1;  // times the automatic driver's usual speeds, in (0, 2]
    std::string scene;         // --scene: a build-list name or index; empty = the start scene
    std::string level;         // --level: a level key such as Story3; empty = none chosen
    int car = -1;              // --car: a catalogue index; -1 = the player's own choice
    double seconds = 0;        // 0 = until quit (headless: until the scene is done)
    long frames = 0;           // 0 = no frame limit
    double fixedDt = 0;        // seconds per frame; 0 = the real clock (headless: 1/60)
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;    // a PNG path; empty = no picture
    double screenshotAt = -1;  // seconds; -1 = at the end
    std::string channel;       // the store channel build (TapTap, Xiaomi, ...); empty = the setting's
    std::string language;      // as given (zh, Chinese, en, English); empty = the locale's
    int windowWidth = 0, windowHeight = 0;  // 0 = fit the display
    bool showFps = false;                   // the frame-rate readout starts shown
    std::string autoplayParams;             // the automatic driver's parameters, "cruise=1.1,off2=1.5"
    std::string recordInputs;               // a path: the drive's inputs are written there when the run ends
    std::string replay;                     // a path: the level is driven from the inputs recorded there
    std::string writeGhost;  // a path: a time trial's run is written there as a ghost when it ends
};

}  // namespace engine
