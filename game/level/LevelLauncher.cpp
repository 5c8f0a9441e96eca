/*
 * Turns the car and level launch options into the choices that the game scene reads. Launch
 * settles the car first, then looks up the level by key, stores it as the current level and checks
 * that the car suits it. A refusal passes through Fail, which logs the reason, records an exit
 * code and asks the app to quit, after which Launch returns false. All this has to happen before
 * LevelManager creates its level, because that is when the current level is read.
 */
#include "game/level/LevelLauncher.h"

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"
#include "game/level/LevelConfig.h"
#include "game/profile/MenuMemory.h"
#include "game/profile/PlayerDataManager.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarInfo.h"

namespace Crashline {

ENGINE_COMPONENT(LevelLauncher) {}

namespace {
int g_exitCode = 0;
engine::ProcessStateHook g_reset([] { g_exitCode = 0; });

// Quit is a request and control comes back, so callers must still return after this. The default
// code also serves for a scene without a level catalogue.
void Fail(const std::string& message, int code = LevelLauncher::kUnknownLevel) {
    engine::Log::Error("level", "{}", message);
    g_exitCode = code;
    engine::Application::Quit();
}
}  // namespace

int LevelLauncher::ExitCode() {
    return g_exitCode;
}

// Numbers first so that the keys match the list places. ListOf builds the levels of each mode,
// which makes this costly; Launch calls it just to word an error.
std::vector<std::string> LevelLauncher::ListKeys(LevelConfig& config) {
    config.NumberLevels();
    std::vector<std::string> keys;
    for (auto model : {LevelUnit::LevelModel::Story, LevelUnit::LevelModel::Time,
                       LevelUnit::LevelModel::Transportation, LevelUnit::LevelModel::Free})
        for (LevelUnit* u : config.ListOf(model)) keys.push_back(u->LevelKey());
    return keys;
}

void LevelLauncher::Awake() {
    Launch();
}

bool LevelLauncher::TakeCar(int car, CarConfig* cars) {
    // Drops a run-only car left by an earlier launch, so it cannot override an owned car selected
    // below.
    PlayerDataManager::launchCarID = -1;
    // The caller must pass car >= 0, as only the upper bound is tested. With five cars, index 5
    // gives a null info, and so does an empty entry. Without a catalogue nothing can be checked,
    // and the index is taken as a run-only car.
    const CarInfo* info = cars && car < static_cast<int>(cars->carInfoList.size())
                              ? cars->carInfoList[static_cast<size_t>(car)].Get()
                              : nullptr;
    if (cars && !info) {
        Fail("car " + std::to_string(car) + " is not in the catalogue; cars are 0 to " +
                 std::to_string(static_cast<int>(cars->carInfoList.size()) - 1),
             kUnknownCar);
        return false;
    }
    // The garage offers only cars the player owns, so only such a car becomes the player's
    // choice; any other is driven this run and forgotten.
    if (info && info->IsCarUnlock()) {
        PlayerDataManager::SetSelectCarID(car);
    } else {
        PlayerDataManager::launchCarID = car;
        engine::Log::Info("level", "car {} is driven this run only: the player does not own it", car);
    }
    return true;
}

bool LevelLauncher::Launch() {
    const engine::LaunchOptions& options = engine::App::Current().Options();
    CarConfig* cars = engine::GameObject::FindObjectOfType<CarConfig>(true);
    // Handled before the level test, so a car option also works in a start that names no level.
    if (options.car >= 0 && !TakeCar(options.car, cars)) return false;
    // Naming no level is a normal start: a current level chosen earlier stays as it is.
    if (options.level.empty()) return true;
    const std::string& key = options.level;
    LevelConfig* config = engine::GameObject::FindObjectOfType<LevelConfig>(true);
    if (!config) {
        Fail("no level catalogue in this scene: cannot start level \"" + key + "\"");
        return false;
    }
    LevelUnit* unit = config->FindByKey(key);
    if (!unit) {
        std::string valid;
        for (const std::string& k : ListKeys(*config)) valid += (valid.empty() ? "" : ", ") + k;
        Fail("unknown level \"" + key + "\"; valid keys: " + valid);
        return false;
    }
    LevelConfig::currentLevelUnit = unit;
    // The menu comes back on the level's own grid after it (next level, home), as it does for a
    // level chosen there: the grid pages carry the mode's name.
    if (MenuMemory::lastPageName.empty()) {
        // Reached only when no page is remembered yet, so a page the player came from is kept.
        switch (unit->levelModel) {
            case LevelUnit::LevelModel::Story:
                MenuMemory::lastPageName = "StoryModelPanel";
                break;
            case LevelUnit::LevelModel::Time:
                MenuMemory::lastPageName = "TimeModelPanel";
                break;
            case LevelUnit::LevelModel::Transportation:
                MenuMemory::lastPageName = "TransportationModelPanel";
                break;
            // The free level has no grid page here, and the remembered page stays empty.
            case LevelUnit::LevelModel::Free:
                break;
        }
    }
    // Cargo levels are driven with a car that carries cargo, as the garage picks it for them; a
    // car chosen on the command line that has no load bed is refused, not sent off empty.
    const bool cargoLevel = unit->levelModel == LevelUnit::LevelModel::Transportation;
    // Without a car option the stored selection is handed to CarIndexForLevel, and the index it
    // returns becomes the new selection. With no catalogue the selection stays unchanged.
    if (options.car < 0) {
        if (cars)
            PlayerDataManager::SetSelectCarID(
                cars->CarIndexForLevel(cargoLevel, PlayerDataManager::SelectCarID()));
    } else if (cargoLevel && cars) {
        const int car = options.car;
        // TakeCar may have set either the selected or the run-only car, so the index is taken from
        // the options again and looked up afresh.
        const CarInfo* info = car >= 0 && car < static_cast<int>(cars->carInfoList.size())
                                  ? cars->carInfoList[static_cast<size_t>(car)].Get()
                                  : nullptr;
        if (!info || !info->useTransportation) {
            std::string able;
            // Collects the indexes the player could pass instead: if cars 1 and 4 have the flag,
            // the message ends in "1, 4".
            for (size_t i = 0; i < cars->carInfoList.size(); ++i)
                if (cars->carInfoList[i] && cars->carInfoList[i]->useTransportation)
                    able += (able.empty() ? "" : ", ") + std::to_string(i);
            Fail("car " + std::to_string(car) + " cannot carry the cargo of " + key +
                     "; cars that can: " + able,
                 LevelLauncher::kCarCannotCarry);
            return false;
        }
    }
    engine::Log::Info("level", "launching {} ({})", key, unit->levelName);
    return true;
}

}  // namespace Crashline
