/*
 * Answers time queries from the system clock or from a set moment, and turns Unix time into
 * calendar fields with integer day arithmetic. All calls share one ClockState, which holds the set
 * moment and an optional fixed UTC offset. Now passes UnixTime through LocalFrom, while SetLocal
 * goes the other way and ends in SetUnixTime. The offset affects calendar conversion alone, so it
 * must be in place before SetLocal is called.
 */
#include "engine/core/WallClock.h"

#include <fmt/format.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

// The wall clock is process-wide like the system clock it stands for; tests reset it with the
// process state.
struct ClockState {
    bool set = false;
    bool frozen = false;
    double baseUnix = 0;                             // the set moment
    std::chrono::steady_clock::time_point baseReal;  // when it was set
    std::optional<int> utcOffset;
};

ClockState& State() {
    static ClockState s;
    return s;
}

double SystemUnixTime() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

// Registers the reset during static initialisation. Unlike WallClock::Reset, this one also drops
// the fixed UTC offset.
const bool registered = [] {
    ProcessState::Register([] { State() = ClockState{}; });
    return true;
}();

// Days since 1970-01-01, negative before it. Years are counted from March so the leap day falls at
// the end. For 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080, and 584388 +
// 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are shifted first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// A fixed offset wins; otherwise the system zone is asked about this very moment, so daylight
// saving is included.
int OffsetFor(int64_t unixSeconds) {
    if (State().utcOffset) return *State().utcOffset;
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

double WallClock::UnixTime() {
    (void)registered;
    const ClockState& s = State();
    if (!s.set) return SystemUnixTime();
    if (s.frozen) return s.baseUnix;
    // Elapsed time comes from the steady clock, so adjusting the system clock does not move a set
    // clock.
    return s.baseUnix + std::chrono::duration<double>(std::chrono::steady_clock::now() - s.baseReal).count();
}

int64_t WallClock::UnixSeconds() {
    // Floor, not a plain cast, so times before 1970 round down: -0.5 gives -1.
    return static_cast<int64_t>(std::floor(UnixTime()));
}

int64_t WallClock::UnixMilliseconds() {
    return static_cast<int64_t>(std::floor(UnixTime() * 1000.0));
}

DateTime WallClock::Now() {
    return LocalFrom(UnixTime());
}

DateTime WallClock::LocalFrom(double unixTime) {
    const int64_t whole = static_cast<int64_t>(std::floor(unixTime));
    const int64_t local = whole + OffsetFor(whole);
    // Rounds down for negative times: local = -1 gives day -1 and secs = 86399, which is 23:59:59
    // on 1969-12-31.
    int64_t days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
    int64_t secs = local - days * 86400;
    // civil_from_days
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so the calendar year is one
    // higher.
    y += m <= 2;

    DateTime dt;
    dt.year = static_cast<int>(y);
    dt.month = static_cast<int>(m);
    dt.day = static_cast<int>(d);
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>(secs / 60 % 60);
    dt.second = static_cast<int>(secs % 60);
    dt.millisecond = static_cast<int>(std::floor((unixTime - static_cast<double>(whole)) * 1000.0));
    // Day 0 gives 11 % 7 = 4. The 11 is 4 plus a full week, which keeps the sum positive for
    // negative days: day -1 gives 3.
    dt.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    dt.dayOfYear = static_cast<int>(days - DaysFromCivil(y, 1, 1)) + 1;
    dt.unixSeconds = whole;
    return dt;
}

void WallClock::SetUnixTime(double unixTime, bool frozen) {
    ClockState& s = State();
    s.set = true;
    s.frozen = frozen;
    s.baseUnix = unixTime;
    s.baseReal = std::chrono::steady_clock::now();
}

// Works out the seconds as if local time were UTC, then subtracts the offset: 02:00 on 1970-01-01
// at offset 3600 is 7200 - 3600 = 3600.
void WallClock::SetLocal(int year, int month, int day, int hour, int minute, int second, bool frozen) {
    const int64_t localSeconds =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
        minute * 60 + second;
    // The offset depends on the moment; two passes settle it across a zone change.
    int64_t guess = localSeconds - OffsetFor(localSeconds);
    guess = localSeconds - OffsetFor(guess);
    SetUnixTime(static_cast<double>(guess), frozen);
}

// Keeps the frozen state. On an unset clock it starts from the system time and leaves the clock
// set.
void WallClock::Advance(double seconds) {
    const double now = UnixTime();
    SetUnixTime(now + seconds, State().frozen);
}

void WallClock::Reset() {
    // The offset survives, so a test's fixed zone stays until ClearUtcOffset.
    const auto offset = State().utcOffset;
    State() = ClockState{};
    State().utcOffset = offset;
}

bool WallClock::IsSet() {
    return State().set;
}

void WallClock::SetUtcOffset(int seconds) {
    State().utcOffset = seconds;
}

void WallClock::ClearUtcOffset() {
    State().utcOffset.reset();
}

}  // namespace engine
