// The service layer's start from data: the first scene's SDKManager copies the publisher's
// service template, consent (stored) starts its services, the switch record arrives, the
// analytics SDK starts, and the event log stores its events (the boot scene's own among them)
// and delivers them to a real collection server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "game/analytics/AnalysisManager.h"
#include "game/analytics/FileUtils.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/services/InterfaceManager.h"
#include "game/services/SDKManager.h"
#include "game/services/TMIDManager.h"
#include "tests/support/AppFixture.h"
#include "tests/support/http/TestHttpServer.h"

using namespace Crashline;
using Tamsel::Analysis::AnalysisManager;

namespace {

using BootStart = testsupport::AppFixture;

std::vector<std::string> Codes(const std::vector<std::shared_ptr<Tamsel::Analysis::EventItem>>& items) {
    std::vector<std::string> out;
    for (auto& i : items) out.push_back(i->access_event_code);
    return out;
}

}  // namespace

TEST_F(BootStart, RecordArrivesAnalyticsStartsAndEventsAreStoredThenDelivered) {
    SetFramePacing(std::chrono::milliseconds(1));
    engine::Log::Capture log;
    testsupport::TestHttpServer server;
    server.Stop();  // the collection server is down at first
    BuildSettings::Override("AnalyticsCollectionHost", server.Url());

    PrivacyPopUp::SetHaveAgree(true);
    ASSERT_TRUE(LoadScene("Privacy"));
    RunFrames(1);  // consent is stored: the boot scene follows at once
    SDKManager* sdk = SDKManager::Instance();
    ASSERT_NE(sdk, nullptr);
    ASSERT_NE(sdk->ServiceObject(), nullptr);
    EXPECT_EQ(sdk->ServiceObject()->Name(), "TamselSDK");
    InterfaceManager* im = InterfaceManager::Instance();
    ASSERT_NE(im, nullptr);
    int raised = 0;
    im->onInterfaceFinish.Add([&](const TamselInterface&) { ++raised; });
    AnalysisManager* events = AnalysisManager::instance();
    ASSERT_NE(events, nullptr);

    RunFrames(1);  // the boot scene's own event ("BootStart") is recorded as it starts
    events->Event("first");
    events->Event("second");
    const std::vector<std::string> expected{"BootStart", "first", "second"};

    RunSeconds(1);
    EXPECT_EQ(raised, 1) << "the record arrives half a second after start";
    auto calls = engine::AnalyticsSdk::Recorded();
    auto start = std::find_if(calls.begin(), calls.end(), [](const engine::AnalyticsCall& c) {
        return c.kind == engine::AnalyticsCall::Kind::Start;
    });
    ASSERT_NE(start, calls.end()) << "the analytics SDK starts with the record";
    EXPECT_EQ(start->label, "TapTap");
    EXPECT_EQ(start->id, TMIDManager::UmengID());

    RunSeconds(10);
    EXPECT_EQ(Codes(events->Items()), expected) << "nothing is delivered while the server is down";
    EXPECT_EQ(Codes(AnalysisManager::Deserialize(Tamsel::Utils::FileUtils::ReadFile(events->filePath()))),
              expected)
        << "the events are stored in the event log";

    ASSERT_TRUE(server.Start());
    server.Answer("/shooter/s.php", "ok");
    ASSERT_TRUE(RunUntil([&] { return events->Items().empty(); }, 30));
    std::vector<std::string> delivered;
    for (auto& r : server.Requests("/shooter/s.php")) delivered.push_back(r.Param("access_event_code"));
    EXPECT_EQ(delivered, expected) << "delivered in order";
    RunSeconds(11);
    EXPECT_TRUE(AnalysisManager::Deserialize(Tamsel::Utils::FileUtils::ReadFile(events->filePath())).empty());
    EXPECT_EQ(raised, 1) << "raised once per run";

    for (const char* line : {"switch record arrived", "analytics SDK started for channel TapTap",
                             "event log saved: 3 event(s) stored", "event \"second\" delivered"})
        EXPECT_TRUE(log.Contains(line)) << line;
}
