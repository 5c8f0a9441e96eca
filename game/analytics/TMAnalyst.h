#pragma once
// TMAnalyst: the one analytics facade of the game. Events and level progress go to the
// outside analytics service unless the remote parameter "UMClose" is 1; per-event counters
// (total and per day) live in the preference store; the typed lookups read the online
// parameters with a default for every call. The service starts when the switch record arrives.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace Crashline {

struct TamselInterface;

class TMAnalyst : public engine::Behaviour {
  public:
    static void Event(const std::string& eventID, const std::string& label = {});
    /// Adds one to "UM"+key, then sends the event with the count as label.
    static void EventAddTime(const std::string& key);
    /// Adds one to "UM"+key+"yyyy_MM_dd" (today), then sends the event with that count.
    static void EventAddTimeDay(const std::string& key);
    static void StartLevel(const std::string& levelName);
    static void FinishLevel(const std::string& levelName);
    static void FailLevel(const std::string& levelName);

    static std::string GetStringValue(std::string_view key, const std::string& defaultValue);
    /// Decimal integer (leading and trailing spaces allowed); the default otherwise.
    static int GetIntValue(std::string_view key, int defaultValue);
    /// "True"/"False" in any letter case; the default otherwise.
    static bool GetBolValue(std::string_view key, bool defaultValue);
    static float GetFloatValue(std::string_view key, float defaultValue);

    /// Subscribes to the switch record (once per process) so the service starts when it arrives.
    static void InitOnce();
    /// Starts the outside service for a record, as the review state says.
    static void StartWithRecord(const TamselInterface& record);
    /// Today as "yyyy_MM_dd" (local time); tests may pin the date.
    static std::string Today();
    static void SetTodayOverride(std::string day);

  protected:
    void Awake() override;
};

}  // namespace Crashline
