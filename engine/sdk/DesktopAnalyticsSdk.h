#pragma once
// The desktop stand-in for the analytics SDK: appends one JSON line per call to a local
// log file (by default <persistent data>/analytics-sdk.log), e.g.
//   {"call":"event","id":"LevelResult","label":"Level:3,Win"}
// A log file that cannot be written is reported once; the calls are still recorded.
#include <string>

#include "engine/sdk/AnalyticsSdk.h"

namespace engine {

class DesktopAnalyticsSdk : public AnalyticsSdk {
  public:
    /// Logs to `logPath`; empty means DefaultLogPath().
    explicit DesktopAnalyticsSdk(std::string logPath = {});
    const std::string& LogPath() const { return logPath_; }
    /// Application::PersistentDataPath() + "/analytics-sdk.log".
    static std::string DefaultLogPath();

  protected:
    void Deliver(const AnalyticsCall& call) override;

  private:
    std::string logPath_;
    bool reportedFailure_ = false;
};

}  // namespace engine
