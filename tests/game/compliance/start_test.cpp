// The start a player gets, with the shipped scenes and templates: the privacy scene asks for
// consent before anything is recorded or sent, the boot screen waits for the switch record,
// and the menu follows exactly once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/NativeAlert.h"
#include "engine/ui/UiHelpers.h"
#include "game/analytics/AnalysisManager.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/compliance/PublisherLayer.h"
#include "game/profile/DateManager.h"
#include "game/services/InterfaceManager.h"
#include "game/services/SDKManager.h"
#include "game/services/TMSDKCanvas.h"
#include "game/ui/LoadingMenu.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PublicCanvas.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

constexpr const char* kPopupPath = "SDKManager/TamselSDK/TMSDKCanvas/PrivacyPopUp";

class PlainStart : public testsupport::AppFixture {
  protected:
    // The handlers added with this as owner are dropped before the base class tears the
    // application down. BootTable's handler captures locals of the test body, which are gone by
    // now, so a scene load during the teardown must not reach it.
    void TearDown() override {
        engine::SceneManager::SceneLoaded().RemoveOwner(this);
        AppFixture::TearDown();
    }

    // Gives an empty string when no scene is active, so a comparison with a scene name fails
    // instead of crashing.
    std::string Active() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->Name() : std::string();
    }
    /// Loads the scene a plain start begins with.
    void StartGame() { ASSERT_TRUE(LoadScene(BuildSettings::Get("StartScene"))); }
    // A popup that does not exist and one that exists but is inactive both count as not shown.
    bool PopupShown() {
        engine::GameObject* popup = engine::ui::FindByPath(kPopupPath);
        return popup && popup->ActiveInHierarchy();
    }
    // Counts from the moment it is called, so it has to run before the menu can load. A second
    // load raises menuLoads and overwrites menuAt, hence the tests that read menuAt also wait for
    // the first load.
    void CountMenuLoads() {
        engine::SceneManager::SceneLoaded().Add(
            [this](engine::Scene* s) {
                if (s->Name() == "MenuScene") {
                    ++menuLoads;
                    menuAt = engine::Time::Now();
                }
            },
            this);
    }
    // The three missing managers stand for a publisher layer that has not started. The file and
    // the play day cover what would remain on disk or in the profile.
    bool NothingRecordedOrSent() {
        return engine::AnalyticsSdk::Recorded().empty() && !Tamsel::Analysis::AnalysisManager::instance() &&
               !InterfaceManager::Instance() && !PopupManager::Instance() &&
               !std::filesystem::exists(DataDir() + "/tmAnalysis.txt") && DateManager::TotalPlayDay() == 0;
    }

    int menuLoads = 0;
    // Negative until the menu has loaded, as the clock starts at zero or later.
    double menuAt = -1;
};

}  // namespace

TEST_F(PlainStart, FirstStartAsksForConsentBeforeAnythingIsRecordedThenBootsToTheMenuOnce) {
    // The setting must name the first scene of the build, so that these tests begin where a player
    // does.
    EXPECT_EQ(BuildSettings::Get("StartScene"), engine::SceneManager::BuildScenes().front());
    StartGame();
    // Nothing is missed by subscribing after the start, because the privacy scene holds the game
    // until the click below.
    CountMenuLoads();
    RunSeconds(5);
    EXPECT_EQ(Active(), "Privacy") << "the start is held until consent";
    EXPECT_TRUE(PopupShown());
    EXPECT_NE(TMSDKCanvas::Instance(), nullptr) << "the publisher canvas exists from the first frame";
    EXPECT_TRUE(NothingRecordedOrSent())
        << "no analytics, event log, switch record or play day before consent";

    ASSERT_TRUE(engine::ui::Click(std::string(kPopupPath) + "/Pane/OKButton"));
    EXPECT_TRUE(PrivacyPopUp::HaveAgree());
    EXPECT_FALSE(PopupShown());
    RunFrames(1);
    EXPECT_EQ(Active(), "Boot") << "the boot scene on the next frame";
    ASSERT_NE(engine::GameObject::FindObjectOfType<LoadingMenu>(), nullptr);

    ASSERT_TRUE(RunUntil([&] { return menuLoads > 0; }, 10));
    // The boot screen's fall-back comes after 30 seconds. Running past it shows that it does not
    // load the menu a second time.
    RunSeconds(31);  // past the boot screen's fall-back
    EXPECT_EQ(menuLoads, 1) << "the menu loads exactly once";
    EXPECT_EQ(Active(), "MenuScene");

    // The publisher layer now runs and outlives the scene loads.
    ASSERT_NE(InterfaceManager::Instance(), nullptr);
    EXPECT_TRUE(InterfaceManager::Instance()->Finished());
    EXPECT_NE(PopupManager::CurrentRecord(), nullptr);
    EXPECT_EQ(DateManager::TotalPlayDay(), 1) << "today counts as a play day";
    const auto& calls = engine::AnalyticsSdk::Recorded();
    ASSERT_FALSE(calls.empty());
    bool started = false, startGame = false;
    // The flags gather over the whole list, so the order of the start call and the StartGame event
    // does not matter.
    for (const auto& c : calls) {
        started |= c.kind == engine::AnalyticsCall::Kind::Start;
        startGame |= c.kind == engine::AnalyticsCall::Kind::Event && c.id == "StartGame";
    }
    EXPECT_TRUE(started && startGame);
    ASSERT_NE(Tamsel::Analysis::AnalysisManager::instance(), nullptr);
    EXPECT_FALSE(Tamsel::Analysis::AnalysisManager::instance()->Items().empty()) << "the boot scene's event";
    // The shipped record turns the rating on: the boot screen raised the rate alert once.
    EXPECT_EQ(engine::NativeAlert::Current().ShownCount(PopupManager::kRateTag), 1);

    // The settings page carries the rate button (the record approves it) and the support mail.
    for (const auto& open : engine::NativeAlert::Current().Open())
        engine::NativeAlert::Current().Reply(std::to_string(open.tag) + ",0");
    ASSERT_TRUE(engine::ui::Click("MenuCanvas/TopPanel/SetButton"));
    RunFrames(2);
    engine::GameObject* rate = engine::ui::FindByPath("MenuCanvas/SetPanel/RateButton");
    ASSERT_NE(rate, nullptr);
    EXPECT_TRUE(rate->ActiveInHierarchy()) << "approved build with rating on";
    ASSERT_TRUE(engine::ui::Click("MenuCanvas/SetPanel/FeedBackButton"));
    ASSERT_NE(PublicCanvas::Instance(), nullptr);
    EXPECT_NE(PublicCanvas::Instance()->popUpPanel->showText->text().find(BuildSettings::Get("SupportMail")),
              std::string::npos);
}

TEST_F(PlainStart, StoredConsentPassesInOneFrameWithoutThePopup) {
    // Stored before the scene loads, so the privacy scene finds consent already given and moves on
    // within a single frame.
    PrivacyPopUp::SetHaveAgree(true);
    StartGame();
    RunFrames(1);
    EXPECT_EQ(Active(), "Boot");
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(SDKManager::ServicesStarted());
    EXPECT_NE(InterfaceManager::Instance(), nullptr);
}

TEST_F(PlainStart, CancelQuitsStoresNothingAndTheNextStartAsksAgain) {
    StartGame();
    RunFrames(2);
    ASSERT_TRUE(engine::ui::Click(std::string(kPopupPath) + "/Pane/CancelButton"));
    EXPECT_TRUE(engine::Application::IsQuitting());
    RunFrames(1);
    // Checks that the key is absent, not merely false: cancelling must leave no answer behind.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrivacyPopUp::kHaveAgreeKey));
    EXPECT_TRUE(NothingRecordedOrSent());

    Restart();
    StartGame();
    RunFrames(2);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Active(), "Privacy");
}

TEST_F(PlainStart, DocumentButtonsOpenTheTwoPages) {
    StartGame();
    RunFrames(1);
    ASSERT_TRUE(engine::ui::Click(std::string(kPopupPath) + "/Pane/UserButton"));
    ASSERT_TRUE(engine::ui::Click(std::string(kPopupPath) + "/Pane/PrivacyButton"));
    const auto& urls = engine::Application::OpenedUrls();
    // Guards the two indexes below. The addresses are in the order of the clicks, the user page
    // first and the privacy page second.
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_NE(urls[0].find("game_key=" + BuildSettings::Get("UserGameKey")), std::string::npos) << urls[0];
    EXPECT_NE(urls[1].find("game_key=" + BuildSettings::Get("PrivacyGameKey")), std::string::npos) << urls[1];
    EXPECT_EQ(Active(), "Privacy");
}

// The boot screen's wait, measured from the record's arrival to the menu's load.
struct BootCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    const char* record;  // nullptr: no record arrives
    double wait;         // seconds until the menu loads
    // Chooses the starting point of the measurement. A wait the record asks for runs from its
    // arrival, while the fall-back runs from the boot scene's load whether or not a record came.
    bool fromRecord;     // counted from the record's arrival, else from the boot scene's load
};

class BootTable : public PlainStart, public ::testing::WithParamInterface<BootCase> {};

TEST_P(BootTable, MenuLoadsOnceAfterTheWaitTheRecordAsksFor) {
    const BootCase& c = GetParam();
    // Stays negative if no record is announced, which the ASSERT_GE below turns into a clear
    // failure instead of a meaningless time difference.
    double recordAt = -1;
    if (c.record) {
        // Set before StartGame, because the stored consent lets the publisher layer start and
        // fetch its record within the first frames.
        BuildSettings::Override("DefaultSwitchRecord", c.record);
        PrivacyPopUp::SetHaveAgree(true);
        StartGame();
    } else {
        ASSERT_TRUE(LoadScene("Boot"));  // a developer start without consent: no publisher layer
    }
    CountMenuLoads();
    // Without a record the boot scene is already loaded here, so its time is taken now. With one,
    // the privacy scene comes first and the handler below notes the time when Boot loads.
    double bootAt = c.record ? -1 : engine::Time::Now();
    engine::SceneManager::SceneLoaded().Add(
        [&](engine::Scene* s) {
            if (s->Name() == "Boot") bootAt = engine::Time::Now();
        },
        this);
    RunFrames(1);
    // The frame before this lets the stored consent start the services, so the manager exists in
    // the cases with a record. Subscribing later could miss the announcement and leave recordAt at
    // -1. In the case without a record there is no manager and nothing is added.
    if (InterfaceManager* im = InterfaceManager::Instance())
        im->onInterfaceFinish.Add([&](const TamselInterface&) { recordAt = engine::Time::Now(); });
    // The limit lies above the longest expected wait of 30 seconds, so a late menu is reported by
    // the time check and not as a timeout.
    ASSERT_TRUE(RunUntil([&] { return menuLoads > 0; }, 40));
    double from = c.fromRecord ? recordAt : bootAt;
    ASSERT_GE(from, 0) << (c.fromRecord ? "the record arrived" : "the boot scene loaded");
    // The times are read on frames, so the load may be off by up to two and a half of them.
    EXPECT_NEAR(menuAt - from, c.wait, 2.5 * kFrameDelta);
    // Long enough for the fall-back to come due even when the menu loaded at once, so a second
    // load would show in the count.
    RunSeconds(32);
    EXPECT_EQ(menuLoads, 1);
}

// With status 1 the percentage sets the wait: 50 gives 3 seconds, 0 gives none, and 30 gives a
// wait that the fall-back cuts off at 30 seconds. With status 0 the menu follows at once, although
// the percentage is 20. The closing lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Boot, BootTable,
    ::testing::Values(
        BootCase{"ReviewStatus0GoesAtOnce", R"({"market_reviwed_status":0,"ctrl_ad_percent":20})", 0, true},
        BootCase{"Percent50WaitsThreeSeconds", R"({"market_reviwed_status":1,"ctrl_ad_percent":50})", 3,
                 true},
        BootCase{"Percent0GoesOnTheNextStep", R"({"market_reviwed_status":1,"ctrl_ad_percent":0})", 0, true},
        // A 30 s wait outlasts the fall-back, which still runs from the boot screen's start.
        BootCase{"Percent30EndsWithTheFallBack", R"({"market_reviwed_status":1,"ctrl_ad_percent":30})", 30,
                 false},
        BootCase{"NoRecordFallsBackAfterThirtySeconds", nullptr, 30, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlainStart, DeveloperShortcutStartsThePublisherLayerOnlyWithConsent) {
    // Loading the level scene directly bypasses the privacy scene, so the explicit call is what
    // would start the layer.
    ASSERT_TRUE(LoadScene("cece"));
    {
        engine::Log::Capture log;
        EXPECT_FALSE(PublisherLayer::StartIfConsented());
        EXPECT_TRUE(log.Contains("no privacy consent stored"));
    }
    RunSeconds(2);
    EXPECT_TRUE(NothingRecordedOrSent());

    Restart();
    PrivacyPopUp::SetHaveAgree(true);
    ASSERT_TRUE(LoadScene("cece"));
    EXPECT_TRUE(PublisherLayer::StartIfConsented());
    RunSeconds(1);
    ASSERT_NE(InterfaceManager::Instance(), nullptr);
    EXPECT_TRUE(InterfaceManager::Instance()->Finished()) << "the switch record arrives in a level run too";
    EXPECT_NE(Tamsel::Analysis::AnalysisManager::instance(), nullptr);
    EXPECT_EQ(DateManager::TotalPlayDay(), 1);
    // Starting the layer must not carry the player off to the boot scene or the menu.
    EXPECT_EQ(Active(), "cece");
}

TEST_F(PlainStart, BootScreenAndPopupManagerTakeARecordAnnouncedBeforeTheyStarted) {
    PrivacyPopUp::SetHaveAgree(true);
    // Neither the boot scene nor a menu start, so the record is announced before the boot screen
    // and the late popup manager exist to hear it.
    ASSERT_TRUE(LoadScene("TestScene"));
    ASSERT_TRUE(PublisherLayer::StartIfConsented());
    ASSERT_TRUE(
        RunUntil([] { return InterfaceManager::Instance() && InterfaceManager::Instance()->Finished(); }, 2));

    // Created after the announcement, so it cannot have received the event and has to take the
    // finished record from the interface manager as it starts.
    auto* late = engine::GameObject::Create("LatePopups")->AddComponent<PopupManager>();
    RunFrames(1);
    EXPECT_TRUE(late->_tmInterface.has_value()) << "the record is taken although it was announced earlier";

    CountMenuLoads();
    ASSERT_TRUE(LoadScene("Boot"));
    double bootAt = engine::Time::Now();
    // The limit exceeds the 30 second fall-back, so a boot screen that missed the record fails on
    // the measured time below.
    ASSERT_TRUE(RunUntil([&] { return menuLoads > 0; }, 35));
    // The shipped record asks for 3 s; without the record the boot screen would wait 30 s.
    EXPECT_NEAR(menuAt - bootAt, 3.0, 3 * kFrameDelta);
}

TEST_F(PlainStart, ConsentPopupBeforeThePublisherCanvasExistsDoesNothing) {
    // Consent is stored on purpose: even then, showing the popup without the publisher canvas must
    // neither set isAgree nor start the services.
    PrivacyPopUp::SetHaveAgree(true);
    NewScene();
    // A precondition of the test. With a canvas left over from an earlier scene, Show would take
    // another path.
    ASSERT_EQ(TMSDKCanvas::Instance(), nullptr);
    PrivacyPopUp::Show();
    EXPECT_FALSE(PrivacyPopUp::isAgree);
    EXPECT_FALSE(SDKManager::ServicesStarted());
}
