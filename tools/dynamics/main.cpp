// cardynamics: drives every catalogue car through the dynamics probe and prints the table.
//
//   cardynamics [--car NAME]... [--content DIR]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "tools/dynamics/CarDynamics.h"

// Returns 2 for bad arguments and 1 for an empty catalogue. A skipped car still ends in 0, so a
// caller has to read stderr to notice it.
int main(int argc, char** argv) {
    std::vector<std::string> only;
    engine::AppConfig config;
    config.headless = true;
    config.fixedFrameDelta = 0.02f;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The bound check makes a trailing option fall through to the usage branch: with "--car"
        // alone argc is 2 and i is 1, so 2 < 2 fails and argv is not read past its last argument.
        if (a == "--car" && i + 1 < argc)
            only.push_back(argv[++i]);
        else if (a == "--content" && i + 1 < argc)
            config.contentDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: cardynamics [--car NAME]... [--content DIR]\n");
            return 2;
        }
    }
    engine::App app(config);
    engine::SceneManager::CreateEmptyScene("DynamicsProbe");
    std::vector<Crashline::ProbeCar> cars = Crashline::CatalogueCars();
    if (cars.empty()) {
        std::fprintf(stderr, "cardynamics: no car catalogue at Protos/CarCatalogue\n");
        return 1;
    }
    std::vector<Crashline::CarDynamics> rows;
    for (const Crashline::ProbeCar& car : cars) {
        // Names must match exactly, and no --car at all means the whole catalogue. Rows keep
        // catalogue order however the options were ordered, and a repeated name is measured once.
        if (!only.empty() && std::find(only.begin(), only.end(), car.name) == only.end()) continue;
        // Tested after the filter, so only requested cars are warned about; stderr keeps the
        // warning out of redirected Markdown.
        if (!car.proto) {
            std::fprintf(stderr, "cardynamics: %s has no drivable template\n", car.name.c_str());
            continue;
        }
        rows.push_back(Crashline::MeasureCar(car));
    }
    // The step and wreck limit are typed into this text, so edit it along with fixedFrameDelta or
    // kWreckedMotorHealth.
    std::fputs(
        "# How the catalogue's cars drive\n\n"
        "Measured by `cardynamics` (tools/dynamics): each car alone on flat ground with the game's physics "
        "(0.02 s steps). Flat out from a standstill for the times and the speed after 25 s; full brakes from "
        "100 km/h; full lock at a held 40 and 70 km/h for the sideways grip (mean over the steady part); "
        "half lock at 40 km/h, then full throttle, for how far the tail steps out; straight into a wall at a "
        "held 60 and 80 km/h for the motor's health afterwards (at or below 0.2 the car is wrecked) and the "
        "game's total health. Regenerate with `build/<preset>/bin/cardynamics > docs/car-dynamics.md`; the "
        "tests check that the garage bars and titles agree with these figures.\n\n",
        stdout);
    std::fputs(Crashline::DynamicsTable(rows).c_str(), stdout);
    return 0;
}
