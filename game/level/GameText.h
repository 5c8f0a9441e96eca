#pragma once
// Every text the game's panels write themselves, in one place. Each is a key of the
// localization table (content/Localization.csv): panels show Text(key) or Format(key, ...),
// never the key itself. Format strings take fmt's placeholders ({} or {0}).
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "game/level/LevelUnit.h"

namespace Crashline::GameText {

/// The text for `key` in the current language (the key itself when the table has none).
inline std::string Text(std::string_view key) {
    return engine::Localization::Get(key);
}

/// The format `key` in the current language, filled in. An entry whose placeholders do not
/// fit the arguments is logged and the Chinese format is used instead, so a bad row in the
/// table never takes a panel down.
template <class... A>
std::string Format(std::string_view key, A&&... args) {
    std::string format = Text(key);
    try {
        return fmt::format(fmt::runtime(format), args...);
    } catch (const fmt::format_error& e) {
        engine::Log::Warning("localization", "entry \"{}\" for \"{}\" cannot be filled in: {}", format, key,
                             e.what());
    }
    try {
        return fmt::format(fmt::runtime(key), args...);
    } catch (const fmt::format_error&) {
        return std::string(key);
    }
}

inline constexpr const char* TimeTrialTitle = "计时赛 {}";
inline constexpr const char* CargoTitle = "拉货赛 {}";
inline constexpr const char* CountDownGo = "GO";
inline constexpr const char* CheckPoints = "检查点：{}/{}";
inline constexpr const char* JumpDistance = "跳跃距离：{:.1f}m";
inline constexpr const char* Diamonds = "已收集钻石：{}/{}";
inline constexpr const char* DiamondsTaken = "收集了{}颗钻石";
inline constexpr const char* Win = "成功";
inline constexpr const char* Lost = "失败";
inline constexpr const char* ContinueLevel = "继续：";
// Why a run failed (LevelManager::failText keeps the key; the results show its entry).
inline constexpr const char* FailTimeUp = "挑战超时";
inline constexpr const char* FailCarDestroyed = "车辆损毁";
inline constexpr const char* FailCargoLost = "货掉了";
inline constexpr const char* FailObjective = "未完成任务目标";
inline constexpr const char* FailTargetUndamaged = "未损坏目标";
// Score texts of the results and the cup targets ({0}: the number or time).
inline constexpr const char* Points = "{0}分";
inline constexpr const char* FinishWithin = "{0}内完成";
inline constexpr const char* JumpOver = "飞跃{0}m";
inline constexpr const char* ScorePoints = "获得{0}分";

/// The title a level shows on its title card, in lists and on the results: its name, or
/// "计时赛 3" / "拉货赛 3" for time trials and cargo levels, in the current language.
inline std::string LevelTitle(const LevelUnit& unit) {
    switch (unit.levelModel) {
        case LevelUnit::LevelModel::Time:
            return Format(TimeTrialTitle, unit.levelID);
        case LevelUnit::LevelModel::Transportation:
            return Format(CargoTitle, unit.levelID);
        default:
            return Text(unit.levelName);
    }
}

}  // namespace Crashline::GameText
