// The publisher layer in every start and every channel build, with the shipped scenes and
// templates and every service address on a loopback server: before consent nothing is recorded,
// stored, sent, loaded or initialised; with consent the developer starts run the same services
// as the plain start, real-name checks and the minors' play window included.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "engine/android/AndroidSimulation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "game/ads/TMADManager.h"
#include "game/analytics/AnalysisManager.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/AuthMgr.h"
#include "game/compliance/PopPanel.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/compliance/PublisherLayer.h"
#include "game/compliance/TourForceAuthPanel.h"
#include "game/level/AutoPlayer.h"
#include "game/services/ChannelSetting.h"
#include "game/services/ConsentGate.h"
#include "game/services/InterfaceManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/PopupManager.h"
#include "tests/support/AppFixture.h"
#include "tests/support/http/TestHttpServer.h"

using namespace Crashline;

namespace {

constexpr const char* kHosts[] = {"AnalyticsCollectionHost", "AntiAddictionHost", "HolidayHost",
                                  "InterfaceHost",           "OnlineConfigHost",  "OverseasEventHost",
                                  "WechatOAuthHost"};

class EveryStart : public testsupport::AppFixture {
  protected:
    void PointEveryServiceAtTheServer() {
        for (const char* key : kHosts) BuildSettings::Override(key, server.Url());
    }
    /// The calls into the channels' and networks' libraries that start, load, show or log in.
    static std::vector<std::string> ServiceCalls() {
        std::vector<std::string> out;
        for (const auto& c : engine::AndroidSimulation::Current().Calls()) {
            std::string m = c.method;
            for (char& ch : m) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            for (const char* verb : {"init", "load", "show", "login", "agree"})
                if (m.find(verb) != std::string::npos) out.push_back(c.className + "." + c.method);
        }
        return out;
    }
    void ExpectNothingBeforeConsent(const std::string& start) {
        SCOPED_TRACE(start);
        EXPECT_TRUE(engine::AnalyticsSdk::Recorded().empty());
        EXPECT_EQ(engine::AdSimulation::Current().Loads().size(), 0u);
        EXPECT_EQ(engine::AdSimulation::Current().Shows().size(), 0u);
        EXPECT_EQ(ServiceCalls(), std::vector<std::string>{});
        EXPECT_EQ(server.AllRequests().size(), 0u);
        EXPECT_FALSE(std::filesystem::exists(DataDir() + "/tmAnalysis.txt"));
        EXPECT_FALSE(std::filesystem::exists(DataDir() + "/analytics-sdk.log"));
        for (const char* key : {"PlayerPi", "UMPlayUnit", "TotalPlayDay", "LastPlayDay"})
            EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
    }
    static TourForceAuthPanel* IdentityPanel() {
        return engine::GameObject::FindObjectOfType<TourForceAuthPanel>();
    }
    static bool PlayTimeMessage() {
        PopPanel* pop = engine::GameObject::FindObjectOfType<PopPanel>();
        return pop && pop->Message() == engine::Localization::Get(AuthMgr::kPlayTimeMessage);
    }

    testsupport::TestHttpServer server;
    engine::Log::Capture quiet;
};

TEST_F(EveryStart, NoChannelRecordsSendsOrLoadsAnythingBeforeConsentInAnyStart) {
    for (const ChannelInfo& channel : ChannelSetting::All()) {
        SCOPED_TRACE(channel.name);
        // The plain start, held at the consent popup.
        Restart();
        PointEveryServiceAtTheServer();
        BuildSettings::Override("Channel", channel.name);
        ASSERT_TRUE(LoadScene(BuildSettings::Get("StartScene")));
        RunSeconds(6);
        ExpectNothingBeforeConsent("plain start");

        // A level played to its end, and the menu, without the publisher layer.
        Restart();
        PointEveryServiceAtTheServer();
        BuildSettings::Override("Channel", channel.name);
        Options().level = "Story1";
        Options().autoplay = true;
        ASSERT_TRUE(LoadScene("cece"));
        EXPECT_FALSE(PublisherLayer::StartIfConsented());
        ASSERT_TRUE(RunUntil([] { return AutoPlayer::LastResult().done; }, 120));
        EXPECT_EQ(AutoPlayer::LastResult().outcome, "win");
        ExpectNothingBeforeConsent("--level");
        EXPECT_GT(ConsentGate::Dropped(), 0) << "the level asked; the gate dropped it";
    }
}

TEST_F(EveryStart, DeveloperStartsWithConsentRunThePlainStartsServicesAndItsRealNameRules) {
    engine::WallClock::SetUtcOffset(8 * 3600);
    struct Case {
        const char* channel;
        const char* scene;  // nullptr: --level Story1
    } cases[] = {{"TapTap", nullptr},
                 {"TapTap", "MenuScene"},
                 {"Xiaomi", nullptr},
                 {"4399", "MenuScene"},
                 {"Wechat", "ShowRoom"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " " + (c.scene ? c.scene : "--level"));
        auto start = [&] {
            BuildSettings::Override("Channel", c.channel);
            PrivacyPopUp::SetHaveAgree(true);
            if (!c.scene) Options().level = "Story1";
            ASSERT_TRUE(LoadScene(c.scene ? c.scene : "cece"));
            ASSERT_TRUE(PublisherLayer::StartIfConsented());
            RunSeconds(1);
        };
        // No identity stored: the forced panel, as after the plain start's boot screen.
        Restart();
        engine::PlayerPrefs::DeleteAll();
        start();
        EXPECT_NE(InterfaceManager::Instance(), nullptr);
        EXPECT_NE(Tamsel::Analysis::AnalysisManager::instance(), nullptr);
        EXPECT_NE(PopupManager::Instance(), nullptr);
        EXPECT_NE(TMADManager::Instance(), nullptr);
        ASSERT_NE(AuthMgr::ins(), nullptr);
        EXPECT_NE(IdentityPanel(), nullptr);
        EXPECT_FALSE(PlayTimeMessage());

        // A minor on a Thursday morning: the play window closes the game at once.
        Restart();
        engine::WallClock::SetUtcOffset(8 * 3600);
        engine::WallClock::SetLocal(2026, 12, 24, 10, 0, 0, true);
        engine::PlayerPrefs::SetString("PlayerBir", "2014-03-01");
        start();
        EXPECT_EQ(IdentityPanel(), nullptr);
        EXPECT_TRUE(PlayTimeMessage());
        RunFrames(2);
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f)
            << "the game stands still behind it (a keyboard drives too)";
        // ... and a minor inside the window plays on.
        Restart();
        engine::WallClock::SetUtcOffset(8 * 3600);
        engine::WallClock::SetLocal(2026, 12, 25, 20, 10, 0, true);  // a Friday evening
        engine::PlayerPrefs::SetString("PlayerBir", "2014-03-01");
        start();
        EXPECT_FALSE(PlayTimeMessage());
        EXPECT_TRUE(AuthMgr::ins() && AuthMgr::ins()->Watching());
    }
}

}  // namespace
