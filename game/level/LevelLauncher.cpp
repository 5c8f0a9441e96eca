#include "game/level/LevelLauncher.h"

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"
#include "game/level/LevelConfig.h"
#include "game/profile/PlayerDataManager.h"
#include "game/vehicle/CarConfig.h"

namespace Crashline {

ENGINE_COMPONENT(LevelLauncher) {}

namespace {
int g_exitCode = 0;
engine::ProcessStateHook g_reset([] { g_exitCode = 0; });

void Fail(const std::string& message) {
    engine::Log::Error("level", "{}", message);
    g_exitCode = LevelLauncher::kUnknownLevel;
    engine::Application::Quit();
}
}  // namespace

int LevelLauncher::ExitCode() {
    return g_exitCode;
}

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

bool LevelLauncher::Launch() {
    const engine::LaunchOptions& options = engine::App::Current().Options();
    if (options.car >= 0) PlayerDataManager::SetSelectCarID(options.car);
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
    // Cargo levels are driven with the cargo car, as the garage picks it for them.
    if (options.car < 0)
        if (CarConfig* cars = engine::GameObject::FindObjectOfType<CarConfig>(true))
            PlayerDataManager::SetSelectCarID(cars->CarIndexForLevel(
                unit->levelModel == LevelUnit::LevelModel::Transportation, PlayerDataManager::SelectCarID()));
    engine::Log::Info("level", "launching {} ({})", key, unit->levelName);
    return true;
}

}  // namespace Crashline
