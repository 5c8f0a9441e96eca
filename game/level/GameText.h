#pragma once
// Every text the game scene's panels write themselves, in one place so each can become a key
// of the localization table later. Format strings take fmt's {} placeholders.
#include <string>

#include <fmt/format.h>

#include "game/level/LevelUnit.h"

namespace Crashline::GameText {

inline constexpr const char* TimeTrialTitle = "计时赛 {}";
inline constexpr const char* CargoTitle = "拉货赛 {}";
inline constexpr const char* CountDownGo = "GO";
inline constexpr const char* CheckPoints = "检查点：{}/{}";
inline constexpr const char* JumpDistance = "跳跃距离：{:.1f}m";
inline constexpr const char* Diamonds = "已收集钻石：{}/{}";
inline constexpr const char* Win = "成功";
inline constexpr const char* Lost = "失败";
inline constexpr const char* ContinueLevel = "继续：";

/// The title a level shows on its title card, in lists and on the results: its name, or
/// "计时赛 3" / "拉货赛 3" for time trials and cargo levels.
inline std::string LevelTitle(const LevelUnit& unit) {
    switch (unit.levelModel) {
        case LevelUnit::LevelModel::Time: return fmt::format(fmt::runtime(TimeTrialTitle), unit.levelID);
        case LevelUnit::LevelModel::Transportation: return fmt::format(fmt::runtime(CargoTitle), unit.levelID);
        default: return unit.levelName;
    }
}

}  // namespace Crashline::GameText
