#include "game/analytics/EventItem.h"

#include <sys/utsname.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string_view>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/WallClock.h"
#include "game/analytics/StringBuilderPool.h"

namespace Tamsel::Analysis {

std::string iOSSystemManager::carrierName;
std::string iOSSystemManager::appiTunesID;
std::string iOSSystemManager::appName;
std::string iOSSystemManager::appVersion;

namespace {
std::string OsDescription() {
    struct utsname u {};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

std::string ConnectionType() {
    switch (engine::Application::InternetReachability()) {
        case engine::NetworkReachability::NotReachable:
            return "NotReachable";
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            return "Wifi";
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
            return "Carrier";
    }
    return "NotReachable";
}
}  // namespace

const std::array<const char*, EventItem::kFieldCount>& EventItem::FileKeys() {
    static const std::array<const char*, kFieldCount> keys = {"device_type",
                                                              "device_name",
                                                              "device_uniqueIdentifier",
                                                              "os_platform",
                                                              "language_code",
                                                              "connection_type",
                                                              "carrier_name",
                                                              "app_id",
                                                              "app_name",
                                                              "app_version",
                                                              "access_event_code",
                                                              "access_datetime"};
    return keys;
}

std::string FormatAccessTime(double epochSeconds) {
    const double whole = std::floor(epochSeconds);
    int hundredths = static_cast<int>(std::floor((epochSeconds - whole) * 100.0 + 1e-6));
    if (hundredths > 99) hundredths = 99;
    const engine::DateTime local = engine::WallClock::LocalFrom(whole);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d:%02d", local.year, local.month, local.day,
                  local.hour, local.minute, local.second, hundredths);
    return buf;
}

EventItem::EventItem(const std::string& eventID) {
    device_type = engine::Application::DeviceModel();
    device_name = engine::Application::DeviceName();
    device_uniqueIdentifier = engine::Application::DeviceUniqueIdentifier();
    os_platform = OsDescription();
    language_code = engine::SystemLanguageName(engine::Application::GetSystemLanguage());
    connection_type = ConnectionType();
    carrier_name = iOSSystemManager::carrierName;
    app_id = iOSSystemManager::appiTunesID;
    app_name = iOSSystemManager::appName;
    app_version = iOSSystemManager::appVersion;
    access_event_code = eventID;
    access_datetime = FormatAccessTime(engine::WallClock::UnixTime());
}

std::array<std::string*, EventItem::kFieldCount> EventItem::Fields() {
    // The one list of fields is the const one; here its pointers are to this item's own members.
    std::array<std::string*, kFieldCount> out{};
    const auto fields = std::as_const(*this).Fields();
    for (size_t i = 0; i < kFieldCount; ++i) out[i] = const_cast<std::string*>(fields[i]);
    return out;
}

std::array<const std::string*, EventItem::kFieldCount> EventItem::Fields() const {
    return {&device_type,
            &device_name,
            &device_uniqueIdentifier,
            &os_platform,
            &language_code,
            &connection_type,
            &carrier_name,
            &app_id,
            &app_name,
            &app_version,
            &access_event_code,
            &access_datetime};
}

namespace {
// A value is written with "=" as "=3D" and "|" as "=7C", so it can hold the field separator
// "|*|", the record separator "^|^" and "=" and still read back whole. Files written before
// the escape never hold "=3D" or "=7C" in a value that reads back: their reader ended a value
// at its second "=", and so does this one at any other "=".
void AppendEscaped(std::string& out, const std::string& value) {
    for (char c : value) {
        if (c == '=')
            out += "=3D";
        else if (c == '|')
            out += "=7C";
        else
            out += c;
    }
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '=') {
            out += c;
            continue;
        }
        std::string_view code = text.substr(i + 1, 2);
        if (code == "3D")
            out += '=';
        else if (code == "7C")
            out += '|';
        else
            break;  // a bare "=" ends the value
        i += 2;
    }
    return out;
}
}  // namespace

std::string EventItem::ToString() const {
    auto sb = Utils::StringBuilderPool::GetPooled();
    auto fields = Fields();
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0) sb->append("|*|");
        sb->append(FileKeys()[static_cast<size_t>(i)]).append("=");
        AppendEscaped(*sb, *fields[static_cast<size_t>(i)]);
    }
    std::string out = *sb;
    Utils::StringBuilderPool::Discard(std::move(sb));
    return out;
}

std::optional<EventItem> EventItem::Create(const std::string& text) {
    EventItem item;
    auto fields = item.Fields();
    size_t pos = 0;
    int index = 0;
    while (index < kFieldCount) {
        size_t end = text.find("|*|", pos);
        std::string_view piece =
            std::string_view(text).substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        size_t eq = piece.find('=');
        if (eq == std::string::npos) {
            // A stray separator inside a value (in a file written before values were escaped)
            // leaves a field without a key; it still takes its place, so the later fields shift.
            *fields[static_cast<size_t>(index)] = std::string(piece);
        } else {
            // The value runs from the first "=" to the next bare one (or the end).
            *fields[static_cast<size_t>(index)] = Unescape(piece.substr(eq + 1));
        }
        ++index;
        if (end == std::string::npos) break;
        pos = end + 3;
    }
    if (index < kFieldCount) return std::nullopt;
    return item;
}

}  // namespace Tamsel::Analysis
