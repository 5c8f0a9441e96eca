/*
 * Keeps a count of play days in the preference store. When the component is first enabled, the day
 * of the year is compared with the stored last day; if they differ, the day is stored, the total
 * rises by one and analytics gets the new total. A pinned day replaces the clock throughout that
 * path.
 */
#include "game/profile/DateManager.h"

#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"
#include "game/analytics/TMAnalyst.h"

namespace Crashline {
namespace {
int g_dayOverride = 0;
engine::ProcessStateHook g_reset([] { g_dayOverride = 0; });
}  // namespace

ENGINE_COMPONENT(DateManager) {}

int DateManager::TotalPlayDay() {
    return engine::PlayerPrefs::GetInt("TotalPlayDay", 0);
}
void DateManager::SetTotalPlayDay(int v) {
    engine::PlayerPrefs::SetInt("TotalPlayDay", v);
    engine::PlayerPrefs::Save();
}
int DateManager::LastPlayDay() {
    // The default of -1 matches no day of the year, so the first start on a new profile counts as
    // day 1.
    return engine::PlayerPrefs::GetInt("LastPlayDay", -1);
}
void DateManager::SetLastPlayDay(int v) {
    engine::PlayerPrefs::SetInt("LastPlayDay", v);
    engine::PlayerPrefs::Save();
}

void DateManager::SetDayOfYearOverride(int day) {
    g_dayOverride = day;
}

int DateManager::DayOfYear() {
    if (g_dayOverride > 0) return g_dayOverride;
    return engine::WallClock::Now().dayOfYear;
}

void DateManager::CheckIsNewDay() {
    int today = DayOfYear();
    if (today == LastPlayDay()) return;
    SetLastPlayDay(today);
    int total = engine::Mathf::AddSaturated(TotalPlayDay(), 1);
    SetTotalPlayDay(total);
    TMAnalyst::Event("TotalPlayDay", std::to_string(total));
}

void DateManager::OnEnable() {
    // Enabling the same component again does not repeat the check.
    if (checked_) return;
    checked_ = true;
    CheckIsNewDay();
}

}  // namespace Crashline
