/*
 * Turns each analytics call into one JSON line and appends it to a local log file. The constructor
 * settles the path, and Deliver opens the file anew for each call, so no handle is held between
 * calls.
 */
#include "engine/sdk/DesktopAnalyticsSdk.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

DesktopAnalyticsSdk::DesktopAnalyticsSdk(std::string logPath)
    : logPath_(logPath.empty() ? DefaultLogPath() : std::move(logPath)) {}

std::string DesktopAnalyticsSdk::DefaultLogPath() {
    return Application::PersistentDataPath() + "/analytics-sdk.log";
}

void DesktopAnalyticsSdk::Deliver(const AnalyticsCall& call) {
    nlohmann::json line;
    line["call"] = AnalyticsCallKindName(call.kind);
    if (!call.id.empty()) line["id"] = call.id;
    if (call.label) line[call.kind == AnalyticsCall::Kind::Start ? "channel" : "label"] = *call.label;
    if (!call.attributes.empty()) line["attributes"] = call.attributes;
    // Labels are outside text: replace broken UTF-8 rather than fail the line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::ofstream out(logPath_, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    // The flag limits the warning to one per object; later calls still try the file, so logging
    // resumes if the path becomes writable.
    if ((!out || !out.good()) && !reportedFailure_) {
        reportedFailure_ = true;
        Log::Warning("analytics-sdk", "cannot write {}; calls are kept in memory only", logPath_);
    }
}

}  // namespace engine
