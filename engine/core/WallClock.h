#pragma once
// The one wall clock of the App: calendar date, hour, weekday and Unix time in local time.
// Every rule on days and hours (play days, analytics time stamps, play-time limits, the
// holiday lookup) reads it, so a test sets the time here instead of patching each reader.
// Unset, it follows the system clock; set, it starts at the given moment and runs on with
// the real clock (or stands still when frozen).
#include <cstdint>
#include <string>

namespace engine {

/// A local calendar moment.
struct DateTime {
    int year = 1970;
    int month = 1;   ///< 1..12
    int day = 1;     ///< 1..31
    int hour = 0;    ///< 0..23
    int minute = 0;  ///< 0..59
    int second = 0;  ///< 0..59
    int millisecond = 0;
    int weekday = 4;    ///< 0 = Sunday .. 6 = Saturday
    int dayOfYear = 1;  ///< 1..366
    int64_t unixSeconds = 0;
    /// "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;
};

class WallClock {
  public:
    /// Seconds since 1970-01-01 UTC, with fractions.
    static double UnixTime();
    /// Whole seconds since 1970-01-01 UTC.
    static int64_t UnixSeconds();
    /// Milliseconds since 1970-01-01 UTC.
    static int64_t UnixMilliseconds();
    /// The local calendar moment now.
    static DateTime Now();
    /// The local calendar moment of a Unix time.
    static DateTime LocalFrom(double unixTime);

    /// Sets the clock to this Unix time; it runs on with the real clock unless frozen.
    static void SetUnixTime(double unixTime, bool frozen = false);
    /// Sets the clock to a local calendar moment (year, month 1..12, day, hour, minute, second).
    static void SetLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         bool frozen = false);
    /// Moves a set clock by this many seconds (tests step across an hour or a day).
    static void Advance(double seconds);
    /// Back to the system clock.
    static void Reset();
    static bool IsSet();
    /// The offset of local time from UTC in seconds; fixed by SetUtcOffset (tests), otherwise
    /// the system's zone.
    static void SetUtcOffset(int seconds);
    static void ClearUtcOffset();
};

}  // namespace engine
