#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "game/analytics/TMAnalyst.h"
#include "game/analytics/TankEvent.h"
#include "game/common/BuildSettings.h"
#include "game/services/InterfaceManager.h"
#include "game/services/TMOnlineConfig.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Consent.h"
#include "tests/support/http/TestHttpServer.h"

using namespace Crashline;
using engine::AnalyticsCall;
using engine::AnalyticsSdk;

namespace {
// A player who agreed; each test starts the analytics SDK its own way.
class Analyst : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        testsupport::GiveConsent(false);
    }
};

// Keeps the order in which the events were recorded, so a test can compare a whole sequence. An
// event sent without a label comes back as an empty string and still counts as one entry.
std::vector<std::string> EventLabels(const std::string& id) {
    std::vector<std::string> out;
    for (auto& c : AnalyticsSdk::Recorded())
        if (c.kind == AnalyticsCall::Kind::Event && c.id == id) out.push_back(c.label.value_or(""));
    return out;
}
}  // namespace

TEST_F(Analyst, TypedLookupsFallBackToTheCallersDefault) {
    // Every value is stored as text, so each getter has to parse it. A leading space is accepted
    // (" 7" gives 7), but an integer lookup of "7.5" falls back instead of cutting it to 7. "TRUE"
    // counts as true, while "1" does not.
    TMOnlineConfig::LoadFromText(
        R"({"i":" 7","f":"7.5","b":"true","B":"TRUE","one":"1","empty":"","word":"abc","neg":"-3"})");
    struct Case {
        const char* key;
        int i;
        float f;
        bool b;
    } cases[] = {
        {"i", 7, 7.0f, false},      {"f", -1, 7.5f, false},        {"b", -1, -1.0f, true},
        {"B", -1, -1.0f, true},     {"one", 1, 1.0f, false},       {"empty", -1, -1.0f, false},
        {"word", -1, -1.0f, false}, {"missing", -1, -1.0f, false}, {"neg", -3, -3.0f, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        // No stored value is -1, so a result of -1 can only be the caller's default. The negative
        // entry is -3 for that reason.
        EXPECT_EQ(TMAnalyst::GetIntValue(c.key, -1), c.i);
        EXPECT_FLOAT_EQ(TMAnalyst::GetFloatValue(c.key, -1.0f), c.f);
        EXPECT_EQ(TMAnalyst::GetBolValue(c.key, false), c.b);
    }
    EXPECT_EQ(TMAnalyst::GetStringValue("missing", "dflt"), "dflt");
    EXPECT_EQ(TMAnalyst::GetStringValue("word", "dflt"), "abc");
    // The raw lookup takes no default and answers a missing key with an empty string.
    EXPECT_EQ(TMOnlineConfig::GetConfigParam("missing"), "");
}

TEST_F(Analyst, UMCloseStopsForwardingButCountersStillCount) {
    testsupport::GiveConsent();  // and the SDK started, so its calls can be read
    TMOnlineConfig::LoadFromText(R"({"UMClose":"1"})");
    TMAnalyst::Event("X", "y");
    TMAnalyst::StartLevel("Story1");
    TMAnalyst::EventAddTime("ShowInterstitialAD");
    TMAnalyst::EventAddTime("ShowInterstitialAD");
    EXPECT_TRUE(AnalyticsSdk::Recorded().empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UMShowInterstitialAD"), 2);

    TMOnlineConfig::LoadFromText("{}");
    TMAnalyst::EventAddTime("ShowInterstitialAD");
    EXPECT_EQ(EventLabels("ShowInterstitialAD"), (std::vector<std::string>{"3"}));
}

TEST_F(Analyst, DailyCountersStartAgainEachDay) {
    testsupport::GiveConsent();  // and the SDK started, so its calls can be read
    TMAnalyst::SetTodayOverride("2026_12_23");
    TMAnalyst::EventAddTimeDay("X");
    TMAnalyst::EventAddTimeDay("X");
    TMAnalyst::SetTodayOverride("2026_12_24");
    TMAnalyst::EventAddTimeDay("X");
    EXPECT_EQ(EventLabels("X"), (std::vector<std::string>{"1", "2", "1"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UMX2026_12_23"), 2);
}

TEST_F(Analyst, ServiceStartsWhenTheRecordArrives) {
    auto* go = engine::GameObject::Create("Services");
    auto* im = go->AddComponent<InterfaceManager>();
    im->defaultConfigAndroid = R"({"market_reviwed_status":0})";
    go->AddComponent<TMAnalyst>();
    engine::Log::Capture log;
    RunSeconds(1);
    ASSERT_FALSE(AnalyticsSdk::Recorded().empty());
    const AnalyticsCall& start = AnalyticsSdk::Recorded().front();
    EXPECT_EQ(start.kind, AnalyticsCall::Kind::Start);
    EXPECT_EQ(start.label.value_or(""), "TapTap");
    EXPECT_TRUE(log.Contains("****UM:"));

    // An approved record in the shipped offline branch starts with the build's key too.
    Restart();
    testsupport::GiveConsent(false);
    go = engine::GameObject::Create("Services");
    im = go->AddComponent<InterfaceManager>();
    im->defaultConfigAndroid = R"({"market_reviwed_status":1,"umeng_code":"from-record"})";
    go->AddComponent<TMAnalyst>();
    engine::Log::Capture log2;
    RunSeconds(1);
    ASSERT_FALSE(AnalyticsSdk::Recorded().empty());
    EXPECT_NE(AnalyticsSdk::Recorded().front().id, "from-record");
    EXPECT_TRUE(log2.Contains("****UMOL:"));
}

TEST_F(Analyst, CallsMadeAfterConsentButBeforeTheServiceStartsReachItOnceItDoes) {
    // The day count and a level start come before the switch record brings the service's key.
    TMAnalyst::Event("TotalPlayDay", "3");
    TMAnalyst::StartLevel("Story1");
    EXPECT_TRUE(AnalyticsSdk::Recorded().empty());
    auto* go = engine::GameObject::Create("Services");
    go->AddComponent<InterfaceManager>()->defaultConfigAndroid = R"({"market_reviwed_status":0})";
    go->AddComponent<TMAnalyst>();
    RunSeconds(1);
    const auto& calls = AnalyticsSdk::Recorded();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, AnalyticsCall::Kind::Start);
    EXPECT_EQ(EventLabels("TotalPlayDay"), std::vector<std::string>{"3"});
    EXPECT_EQ(calls[2].kind, AnalyticsCall::Kind::LevelStart);
    EXPECT_EQ(AnalyticsSdk::Current().Dropped(), 0) << "nothing was lost on the way";
}

TEST_F(Analyst, GameStartIsSentOncePerProcess) {
    testsupport::GiveConsent();  // and the SDK started, so its calls can be read
    engine::GameObject::Create("T1")->AddComponent<TankEvent>();
    RunFrames(2);
    NewScene("Next");
    engine::GameObject::Create("T2")->AddComponent<TankEvent>();
    RunFrames(2);
    EXPECT_EQ(EventLabels("StartGame").size(), 1u);
    TankEvent::Instance()->EventLevelEnd(3, false);
    EXPECT_EQ(EventLabels("LevelResult"), (std::vector<std::string>{"Level:3,Lost"}));
}

TEST_F(Analyst, NoApplicationKeyStopsTheServiceStartWithOneLine) {
    InterfaceManager::isUseTMService = true;  // the online branch takes the key from the record
    TamselInterface record;
    record.market_reviwed_status = 1;
    record.umeng_code.clear();
    engine::Log::Capture log;
    TMAnalyst::StartWithRecord(record);
    EXPECT_TRUE(AnalyticsSdk::Recorded().empty()) << "no start for nobody";
    EXPECT_FALSE(AnalyticsSdk::Current().Started());
    EXPECT_TRUE(log.Contains("analytics SDK not started: no application key"));
}

namespace {
// requestData is a coroutine and needs a component to run on; this empty one serves as its host.
class Owner : public engine::Behaviour {};
}  // namespace

TEST_F(Analyst, AnEmptyOrUnreadableParameterAnswerKeepsTheLastGoodCopy) {
    SetFramePacing(std::chrono::milliseconds(1));
    engine::Log::Capture quiet;
    testsupport::TestHttpServer server;
    BuildSettings::Override("OnlineConfigHost", server.Url());
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<Owner>();
    const std::string good = R"({"NextRateTime":"5"})";
    server.Answer("/ao2/online_config.php", good);
    owner->StartCoroutine(TMOnlineConfig::requestData());
    ASSERT_TRUE(RunUntil([&] { return engine::PlayerPrefs::GetString("TM_OnlineConfig") == good; }, 5));

    for (const char* body : {"binary noise", "[1,2,3]", "", " \r\n"}) {
        SCOPED_TRACE(body);
        if (std::string(body) == "binary noise")
            server.Garbage("/ao2/online_config.php");
        else
            server.Answer("/ao2/online_config.php", body);
        size_t before = server.Requests("/ao2/online_config.php").size();
        owner->StartCoroutine(TMOnlineConfig::requestData());
        ASSERT_TRUE(RunUntil([&] { return server.Requests("/ao2/online_config.php").size() > before; }, 5));
        RunFrames(5);
        EXPECT_EQ(engine::PlayerPrefs::GetString("TM_OnlineConfig"), good)
            << "the good copy is not overwritten";
        EXPECT_EQ(TMAnalyst::GetIntValue("NextRateTime", 3), 5) << "the last good parameters stay in use";
    }
}
