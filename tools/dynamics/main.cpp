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

int main(int argc, char** argv) {
    std::vector<std::string> only;
    engine::AppConfig config;
    config.headless = true;
    config.fixedFrameDelta = 0.02f;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
        if (!only.empty() && std::find(only.begin(), only.end(), car.name) == only.end()) continue;
        if (!car.proto) {
            std::fprintf(stderr, "cardynamics: %s has no drivable template\n", car.name.c_str());
            continue;
        }
        rows.push_back(Crashline::MeasureCar(car));
    }
    std::fputs(Crashline::DynamicsTable(rows).c_str(), stdout);
    return 0;
}
