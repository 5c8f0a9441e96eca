#pragma once
// One record of the publisher's own event log: twelve text fields about the device, the
// app and the event, with its file form "key=value|*|key=value..." and its upload query.
// In the file form a value's "=" is written "=3D" and its "|" "=7C", so any value reads back
// whole; files written before that read as they always did.
#include <array>
#include <memory>
#include <optional>
#include <string>

namespace Tamsel::Analysis {

/// The iOS build's device information; on Android every property stays empty.
struct iOSSystemManager {
    static std::string carrierName;
    static std::string appiTunesID;
    static std::string appName;
    static std::string appVersion;
};

class EventItem {
  public:
    static constexpr int kFieldCount = 12;
    /// Keys of the file form, in field order.
    static const std::array<const char*, kFieldCount>& FileKeys();

    EventItem() = default;
    /// A new record of event `eventID`, filled from the device now.
    explicit EventItem(const std::string& eventID);
    /// A record parsed from its file form; nullopt when the text has fewer than twelve
    /// fields (a damaged record).
    static std::optional<EventItem> Create(const std::string& text);
    /// The file form.
    std::string ToString() const;
    bool operator==(const EventItem&) const = default;

    std::string device_type;
    std::string device_name;
    std::string device_uniqueIdentifier;
    std::string os_platform;
    std::string language_code;
    std::string connection_type;
    std::string carrier_name;
    std::string app_id;
    std::string app_name;
    std::string app_version;
    std::string access_event_code;
    std::string access_datetime;

    std::array<std::string*, kFieldCount> Fields();
    std::array<const std::string*, kFieldCount> Fields() const;
};

/// "yyyy-MM-dd HH:mm:ss:ff" of a local time given as seconds since the epoch (with fraction).
std::string FormatAccessTime(double epochSeconds);

}  // namespace Tamsel::Analysis
