#include "game/level/LevelConfig.h"

#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

engine::Ref<LevelUnit> LevelConfig::currentLevelUnit;
static engine::ProcessStateHook g_reset([] { LevelConfig::currentLevelUnit = nullptr; });

ENGINE_COMPONENT(LevelConfig) {
    t.Field("storyLevelList", &LevelConfig::storyLevelList)
        .Field("timeLevelList", &LevelConfig::timeLevelList)
        .Field("transportationLevelList", &LevelConfig::transportationLevelList)
        .Field("freeLevel", &LevelConfig::freeLevel);
}

void LevelConfig::Start() {
    NumberLevels();
}

void LevelConfig::NumberLevels() {
    auto number = [](std::vector<engine::Ref<LevelUnit>>& list, LevelUnit::LevelModel model) {
        for (size_t i = 0; i < list.size(); ++i)
            if (LevelUnit* u = list[i].Get()) {
                u->levelModel = model;
                u->levelID = static_cast<int>(i) + 1;
            }
    };
    number(storyLevelList, LevelUnit::LevelModel::Story);
    number(timeLevelList, LevelUnit::LevelModel::Time);
    number(transportationLevelList, LevelUnit::LevelModel::Transportation);
    if (LevelUnit* f = freeLevel.Get()) f->levelModel = LevelUnit::LevelModel::Free;
}

std::vector<LevelUnit*> LevelConfig::ListOf(LevelUnit::LevelModel model) const {
    std::vector<LevelUnit*> out;
    const std::vector<engine::Ref<LevelUnit>>* list = nullptr;
    switch (model) {
        case LevelUnit::LevelModel::Story:
            list = &storyLevelList;
            break;
        case LevelUnit::LevelModel::Time:
            list = &timeLevelList;
            break;
        case LevelUnit::LevelModel::Transportation:
            list = &transportationLevelList;
            break;
        case LevelUnit::LevelModel::Free:
            if (freeLevel) out.push_back(freeLevel.Get());
            return out;
    }
    for (auto& r : *list)
        if (r) out.push_back(r.Get());
    return out;
}

LevelUnit* LevelConfig::FindByKey(const std::string& key) {
    NumberLevels();
    for (auto model : {LevelUnit::LevelModel::Story, LevelUnit::LevelModel::Time,
                       LevelUnit::LevelModel::Transportation, LevelUnit::LevelModel::Free})
        for (LevelUnit* u : ListOf(model))
            if (u->LevelKey() == key) return u;
    return nullptr;
}

}  // namespace Crashline
