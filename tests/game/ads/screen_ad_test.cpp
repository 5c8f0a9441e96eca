// The publisher's own screen adverts against a loopback picture server: the list follows the
// online parameters (gaps allowed, no duplicates on a second build), a picture that fails to
// download is never shown, the wait rule with the stored next time, review mode, and a tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/RawImage.h"
#include "fuzz/ads/FuzzAds.h"
#include "game/ads/TMScreenAD.h"
#include "game/services/InterfaceManager.h"
#include "game/services/TMOnlineConfig.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Consent.h"
#include "tests/support/SeedCorpus.h"
#include "tests/support/http/TestHttpServer.h"

using namespace Crashline;

namespace {

// Reads a real PNG from the source tree so that the loopback server hands out bytes that decode as
// a picture. Binary mode keeps the bytes unchanged, and a file that does not open gives an empty
// string.
std::string PictureBytes() {
    std::ifstream f(std::string(CRASHLINE_SOURCE_DIR) + "/content/Sprites/ad_close.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// SetUp leaves consent, a set clock, an approved record and a running picture server. A test then
// calls Stage to build the advert objects, waits until pictures have arrived, and draws adverts
// through ShowOnce.
class ScreenAd : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        testsupport::GiveConsent();  // the player agreed: the networks may load
        SetFramePacing(std::chrono::milliseconds(1));
        NewScene("ScreenAd");
        engine::WallClock::SetLocal(2026, 5, 1, 12, 0, 0, true);
        approved.market_reviwed_status = 1;
        // The lambda hands out a pointer into this fixture, so TearDown has to clear the source
        // before the fixture goes away.
        InterfaceManager::SetAdRecordSource([this] { return &approved; });
        server.Answer("/a3.png", PictureBytes(), 200, "image/png");
        server.Answer("/a7.png", PictureBytes(), 200, "image/png");
    }
    void TearDown() override {
        InterfaceManager::SetAdRecordSource(nullptr);
        engine::WallClock::Reset();
        server.Stop();
        AppFixture::TearDown();
    }

    /// The list and its hidden canvas; `params` arrive as the online parameters first.
    void Stage(nlohmann::json params) {
        // The parameters go in before the component exists, so its first list is already built
        // from them.
        TMOnlineConfig::LoadFromText(params.dump());
        engine::GameObject* host = engine::GameObject::Create("ScreenAD");
        engine::GameObject* canvasObj = engine::GameObject::Create("TMScreenADCanvas");
        canvasObj->GetTransform()->SetParent(host->GetTransform(), false);
        canvas = canvasObj->AddComponent<TMScreenADCanvas>();
        canvas->adImage = canvasObj->AddComponent<engine::ui::RawImage>();
        // The canvas starts hidden, so finding it active later proves that ShowAD put it up.
        canvasObj->SetActive(false);
        screen = host->AddComponent<TMScreenAD>();
        screen->canvas = canvas;
        RunFrames(1);
    }
    nlohmann::json Params(const std::string& wait) {
        // Only indices 3 and 7 are present, which makes the list skip over the gaps on both sides.
        nlohmann::json p = {{"TMADImageUrl3", server.Url("/a3.png")},
                            {"TMADLineUrl3", "https://games.example/3"},
                            {"TMADImageUrl7", server.Url("/a7.png")},
                            {"TMADLineUrl7", "https://games.example/7"}};
        // An empty wait leaves the key out altogether, so that case tests a missing parameter and
        // not an empty one.
        if (!wait.empty()) p["TMADWaitTime"] = wait;
        return p;
    }
    bool AllLoaded() {
        // An empty list counts as loaded, so a test that depends on the number of units must check
        // the size as well.
        for (auto& u : screen->adList)
            if (!u || !u->Loaded()) return false;
        return true;
    }
    /// Which unit ShowAD put up (-1: none), closing the canvas again.
    int ShowOnce() {
        TMScreenAD::ShowAD();
        int shown =
            canvas->GetGameObject()->ActiveSelf() && canvas->currentADUnit ? canvas->currentADUnit->ID : -1;
        canvas->Close();
        // Dropping the unit along with closing the canvas keeps a later call that shows nothing
        // from reporting the previous unit's ID.
        canvas->currentADUnit = {};
        return shown;
    }

    TamselInterface approved;
    testsupport::TestHttpServer server;
    engine::Ref<TMScreenAD> screen;
    engine::Ref<TMScreenADCanvas> canvas;
};

TEST_F(ScreenAd, ParametersAtIndicesThreeAndSevenGiveTwoUnitsAndTwoDownloads) {
    Stage(Params("1"));
    ASSERT_TRUE(RunUntil([&] { return server.AllRequests().size() >= 2 && AllLoaded(); }, 10));
    ASSERT_EQ(screen->adList.size(), 2u);
    EXPECT_EQ(screen->adList[0]->ID, 3);
    EXPECT_EQ(screen->adList[1]->ID, 7);
    EXPECT_EQ(screen->adList[0]->linkUrl, "https://games.example/3");
    EXPECT_EQ(server.Hits("/a3.png"), 1);
    EXPECT_EQ(server.Hits("/a7.png"), 1);
    EXPECT_EQ(server.AllRequests().size(), 2u);

    // The same parameters arriving again rebuild nothing; a changed one replaces its unit only.
    TMOnlineConfig::LoadFromText(Params("1").dump());
    // Init is run by hand on top of the reload, so both ways into the list building meet unchanged
    // parameters.
    screen->Init();
    auto changed = Params("1");
    // The query makes the address differ while the server still counts the request under /a7.png,
    // hence the expected second hit there.
    changed["TMADImageUrl7"] = server.Url("/a7.png?v=2");
    TMOnlineConfig::LoadFromText(changed.dump());
    RunSeconds(0.5f);
    ASSERT_TRUE(RunUntil([&] { return server.Hits("/a7.png") == 2 && AllLoaded(); }, 10));
    EXPECT_EQ(screen->adList.size(), 2u);
    // Counting the children also catches a replaced unit that left the list but stayed in the
    // scene.
    EXPECT_EQ(screen->GetTransform()->ChildCount(), 3) << "the canvas and two units";
    EXPECT_EQ(server.Hits("/a3.png"), 1);
}

TEST_F(ScreenAd, AUnitWhosePictureFailedIsNeverShown) {
    // This replaces the good answer from SetUp and must come before Stage, which starts the
    // downloads.
    server.Answer("/a7.png", "missing", 404);
    Stage(Params("1"));
    ASSERT_TRUE(RunUntil([&] { return server.Hits("/a7.png") == 1 && screen->adList[0]->Loaded(); }, 10));
    // A counted hit only shows that the request reached the server; the extra time lets the client
    // take in the 404.
    RunSeconds(0.5f);
    EXPECT_FALSE(screen->adList[1]->Loaded());
    engine::Random::InitState(7);
    for (int i = 0; i < 12; ++i) {
        // Each show stores a next time one minute ahead, which would hold back the following
        // round. If both units were drawn evenly, twelve rounds would give only unit 3 by luck
        // once in 4096.
        engine::PlayerPrefs::DeleteKey("TMADNextADTime");
        EXPECT_EQ(ShowOnce(), 3);
    }
}

TEST_F(ScreenAd, TheWaitRuleWithTheStoredNextTime) {
    // The parameter is in minutes and the stored time in seconds, so "1.5" becomes 90. Missing,
    // zero, negative and non-numeric values switch the adverts off.
    struct Case {
        const char* wait;
        bool on;
        int waitSeconds;
    } cases[] = {{"", false, 0},    {"0", false, 0},   {"-2", false, 0},
                 {"abc", false, 0}, {"1.5", true, 90}, {"2", true, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        Stage(Params(c.wait));
        ASSERT_TRUE(RunUntil([&] { return AllLoaded(); }, 10));
        engine::PlayerPrefs::DeleteKey("TMADNextADTime");
        engine::Random::InitState(42);
        int first = ShowOnce();
        if (!c.on) {
            EXPECT_EQ(first, -1);
        } else {
            EXPECT_TRUE(first == 3 || first == 7) << first;
            // The next time is stored as decimal text in whole seconds, counted from the moment of
            // the show.
            EXPECT_EQ(engine::PlayerPrefs::GetString("TMADNextADTime", ""),
                      std::to_string(TMScreenAD::NowSeconds() + c.waitSeconds));
            EXPECT_EQ(ShowOnce(), -1) << "held back";
            // For "1.5" this moves 89 seconds on, still too early; the last second reaches the
            // stored time itself, which already counts as due.
            engine::WallClock::Advance(c.waitSeconds - 1);
            EXPECT_EQ(ShowOnce(), -1) << "one second early";
            engine::WallClock::Advance(1);
            EXPECT_NE(ShowOnce(), -1) << "due";
        }
        // The host goes at once, with the canvas under it, so the next Stage does not build beside
        // an old instance.
        engine::Object::DestroyImmediate(screen->GetGameObject());
    }
    // The same seed picks the same units.
    Stage(Params("1"));
    ASSERT_TRUE(RunUntil([&] { return AllLoaded(); }, 10));
    auto picks = [&] {
        // Reseeding inside the lambda makes both runs start from the same random state.
        engine::Random::InitState(99);
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) {
            engine::PlayerPrefs::DeleteKey("TMADNextADTime");
            out.push_back(ShowOnce());
        }
        return out;
    };
    std::vector<int> a = picks();
    EXPECT_EQ(a, picks());
    // Both units must turn up, otherwise equal runs could just mean that one unit is always
    // picked.
    EXPECT_NE(std::count(a.begin(), a.end(), 3), 0);
    EXPECT_NE(std::count(a.begin(), a.end(), 7), 0);
}

TEST_F(ScreenAd, AnUnreadableStoredTimeCountsAsAbsentAndIsLoggedOnce) {
    Stage(Params("1"));
    ASSERT_TRUE(RunUntil([&] { return AllLoaded(); }, 10));
    engine::Log::Capture log;
    for (int i = 0; i < 2; ++i) {
        // The bad text is written again each round because the successful show replaces it with a
        // valid time.
        engine::PlayerPrefs::SetString("TMADNextADTime", "12x");
        EXPECT_NE(ShowOnce(), -1);
    }
    EXPECT_EQ(log.Count("TMADNextADTime", engine::LogLevel::Warning), 1u);
    // A far future time holds the advert back.
    engine::PlayerPrefs::SetString("TMADNextADTime", std::to_string(TMScreenAD::NowSeconds() + 1000));
    EXPECT_EQ(ShowOnce(), -1);
}

TEST_F(ScreenAd, NoneInReviewMode) {
    Stage(Params("1"));
    ASSERT_TRUE(RunUntil([&] { return AllLoaded(); }, 10));
    // The pictures are already loaded here, so only the missing record can keep the advert away.
    InterfaceManager::SetAdRecordSource(nullptr);
    ASSERT_TRUE(InterfaceManager::IsFakeGame());
    EXPECT_EQ(ShowOnce(), -1);
    // A refused show must not start a wait.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("TMADNextADTime"));
}

TEST_F(ScreenAd, ATouchOpensTheLinkReportsTheEventAndHides) {
    Stage(Params("1"));
    ASSERT_TRUE(RunUntil([&] { return AllLoaded(); }, 10));
    engine::Random::InitState(3);
    TMScreenAD::ShowAD();
    ASSERT_TRUE(canvas->GetGameObject()->ActiveSelf());
    TMScreenADUnit* unit = canvas->currentADUnit.Get();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(canvas->adImage->runtimeTexture, unit->texture);
    // Both recorders may hold earlier entries, so the checks compare against the counts taken
    // before the tap.
    size_t opened = engine::Application::OpenedUrls().size();
    size_t events = engine::AnalyticsSdk::Recorded().size();
    canvas->TouchAD();
    ASSERT_EQ(engine::Application::OpenedUrls().size(), opened + 1);
    EXPECT_EQ(engine::Application::OpenedUrls().back(), unit->linkUrl);
    bool reported = false;
    for (size_t i = events; i < engine::AnalyticsSdk::Recorded().size(); ++i) {
        const auto& call = engine::AnalyticsSdk::Recorded()[i];
        reported |= call.id == "TouchTMAD" && call.label == "ID" + std::to_string(unit->ID);
    }
    EXPECT_TRUE(reported);
    EXPECT_FALSE(canvas->GetGameObject()->ActiveSelf());

    // A link that is no web page is not opened (the event still counts the tap).
    unit->linkUrl = "intent://evil#Intent;end";
    // Show is called directly because the first ShowAD has just started the wait, which would
    // refuse another.
    canvas->Show(unit);
    engine::Log::Capture quiet;
    canvas->TouchAD();
    EXPECT_EQ(engine::Application::OpenedUrls().size(), opened + 1);
}

TEST_F(ScreenAd, StoredTimeFuzzCorpusReadsConsistently) {
    int seeds = testsupport::ForEachSeed(
        "fuzz/ads/corpus", [](const std::string& text) { EXPECT_TRUE(fuzzing::ReadNextADTimeOnce(text)); });
    // Without this check an empty or misplaced corpus folder would pass unnoticed.
    EXPECT_GT(seeds, 0);
    // The whole text must be a signed integer: a leading space, a fraction or trailing letters
    // give no value. 9223372036854775808 is one above the largest int64_t and is refused, not
    // wrapped.
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {{"63911347200", 63911347200},
                 {"-5", -5},
                 {"+7", 7},
                 {"", std::nullopt},
                 {" 1", std::nullopt},
                 {"1.5", std::nullopt},
                 {"9223372036854775808", std::nullopt},
                 {"12x", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(TMScreenAD::ParseNextADTime(c.text), c.value) << c.text;
}

}  // namespace
