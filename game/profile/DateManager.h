#pragma once
// Counts the distinct days the game was started on. Only the day of the year is compared,
// so the same calendar day a year later does not count again.
#include "engine/core/Behaviour.h"

namespace Crashline {

class DateManager : public engine::Behaviour {
  public:
    static int TotalPlayDay();
    static void SetTotalPlayDay(int v);
    static int LastPlayDay();
    static void SetLastPlayDay(int v);
    /// Counts today when it is a new day of the year; sends "TotalPlayDay" with the new total.
    static void CheckIsNewDay();
    /// Day of the year (1..366) the check uses; tests may pin it (0 = the device's date).
    static void SetDayOfYearOverride(int day);
    static int DayOfYear();

  protected:
    void OnEnable() override;

  private:
    bool checked_ = false;
};

}  // namespace Crashline
