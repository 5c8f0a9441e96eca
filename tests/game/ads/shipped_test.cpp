// The shipped start: the boot scene's service template carries the advert facade, the
// shipped switch record reaches it, and a won level in the game scene shows the level-end
// interstitial (a ByteDance express interstitial, counted as "ShowInterstitialAD").
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderService.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "game/ads/ADBUManagerPavo.h"
#include "game/ads/AdManager.h"
#include "game/ads/FakeBanner.h"
#include "game/ads/GDTPavoManager.h"
#include "game/ads/TMADManager.h"
#include "game/ads/TMSDKDemo.h"
#include "game/ads/TMScreenAD.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/compliance/PublisherLayer.h"
#include "game/level/LevelManager.h"
#include "game/services/InterfaceManager.h"
#include "game/services/SDKJumpButtonManager.h"
#include "game/services/SDKManager.h"
#include "game/services/TMOnlineConfig.h"
#include "tests/support/AppFixture.h"
#include "tests/support/http/TestHttpServer.h"

using namespace Crashline;

namespace {

// Adds nothing to the app fixture, so these tests run headless, where simulated adverts can close
// by themselves; the fixture below switches that off.
class ShippedAds : public testsupport::AppFixture {};

// In a window, as a player sees it (skipped where there is no display).
class ShippedAdsInAWindow : public testsupport::AppFixture {
  protected:
    void Configure(engine::AppConfig& c) override { c.headless = false; }
};

TEST_F(ShippedAdsInAWindow, TheMenusBannerStaysUpThroughTheGarageAndBack) {
    // Either variable is enough to go on; with neither, the test ends here as skipped.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    engine::RenderService& renderer = App().Get<engine::RenderService>();
    // Works on a copy of the current settings, so that only the size and vsync change when it is
    // applied.
    engine::RenderSettings small = renderer.Settings();
    small.width = 640;
    small.height = 360;
    small.vsync = false;
    renderer.Configure(small);
    // Consent has to be stored first, since StartIfConsented is asserted to have started the
    // layer.
    PrivacyPopUp::SetHaveAgree(true);
    ASSERT_TRUE(LoadScene("MenuScene"));
    ASSERT_TRUE(PublisherLayer::StartIfConsented());
    auto& ads = engine::AdSimulation::Current();
    // Builds a condition for a scene name, used both for an immediate check and as the thing
    // RunUntil polls. It tolerates a moment without an active scene.
    auto on = [](const char* scene) {
        return [scene] {
            engine::Scene* s = engine::SceneManager::GetActiveScene();
            return s && s->Name() == scene;
        };
    };
    // The first entry is already active and loads nothing; the other two are real scene changes,
    // and the last one returns to a scene visited before.
    for (const char* scene : {"MenuScene", "ShowRoom", "MenuScene"}) {
        SCOPED_TRACE(scene);
        if (!on(scene)()) {
            engine::SceneManager::LoadScene(scene);
            ASSERT_TRUE(RunUntil(on(scene), 5));
        }
        EXPECT_TRUE(RunUntil([&] { return ads.BannerShowing(); }, 5)) << "the banner comes up once loaded";
        // A second look after one second catches a banner that comes up and is then hidden again,
        // for example by the scene being left.
        RunSeconds(1);
        EXPECT_TRUE(ads.BannerShowing()) << "and stays";
        // The game's own flag has to agree with what the simulated network shows.
        EXPECT_TRUE(TMADManager::bannerIsShow);
    }
}

TEST_F(ShippedAds, AWonLevelShowsTheLevelEndInterstitial) {
    PrivacyPopUp::SetHaveAgree(true);   // the publisher layer starts only with consent
    ASSERT_TRUE(LoadScene("Privacy"));  // consent stored: on to the boot scene at once
    ASSERT_TRUE(RunUntil(
        [] {
            AdManager* m = AdManager::Instance();
            ADBUManagerPavo* b = ADBUManagerPavo::Instance();
            // Waiting for the loaded interstitial matters because a win without one ready would
            // have nothing of this kind to show.
            return m && m->m_tmInterface && b && b->mExpressInterstitialAd;
        },
        10))
        << "the facade holds the shipped record and ByteDance has an interstitial ready";
    EXPECT_FALSE(InterfaceManager::IsFakeGame());

    // The level is chosen before the scene load, so the choice is in place when the level objects
    // start.
    Options().level = "Story1";
    engine::SceneManager::LoadScene("cece");
    ASSERT_TRUE(
        RunUntil([] { return LevelManager::Instance() && LevelManager::Instance()->currentUnit; }, 10));
    RunSeconds(1);
    auto& ads = engine::AdSimulation::Current();
    // With no overlay open beforehand, the one found after the win must come from the win.
    ASSERT_FALSE(ads.OverlayOpen());
    // The counter lives in the stored preferences and may not start at zero, so the test checks
    // for an increase of one.
    int counted = engine::PlayerPrefs::GetInt("UMShowInterstitialAD", 0);

    // Calling the win directly skips playing the level but still runs the game's own path from a
    // win to the advert.
    LevelManager::Instance()->GameWin();
    RunFrames(2);
    EXPECT_TRUE(ads.OverlayOpen());
    EXPECT_EQ(ads.OverlayFormat(), engine::AdFormat::Interstitial);
    EXPECT_EQ(ads.OverlayNetwork(), "Pangle");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UMShowInterstitialAD", 0), counted + 1);
    // Headless, the interstitial closes itself and the next one loads.
    ASSERT_TRUE(RunUntil([&] { return !ads.OverlayOpen(); }, 10));
    EXPECT_TRUE(RunUntil([] { return ADBUManagerPavo::Instance()->mExpressInterstitialAd != nullptr; }, 5));
}

}  // namespace

namespace {

TEST_F(ShippedAds, TheDemoScenePlacesTheChosenChannelsBridge) {
    struct Case {
        const char* channel;
        const char* bridge;  // nullptr: TapTap places none
    } cases[] = {{"TapTap", nullptr}, {"Xiaomi", "XiaomiSDK"}, {"Oppo", "OppoSDK"}, {"4399", "SDK_4399"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Each channel gets a fresh app, so a bridge placed for the previous channel cannot be
        // mistaken for this one. The override follows the restart and precedes the scene load,
        // which places the bridge.
        Restart();
        engine::Log::Capture log;
        BuildSettings::Override("Channel", c.channel);
        PrivacyPopUp::SetHaveAgree(true);
        ASSERT_TRUE(LoadScene("AdDemo"));
        PublisherLayer::StartIfConsented();
        RunFrames(2);
        ASSERT_NE(SDKManager::Instance(), nullptr);
        engine::GameObject* bridge = SDKManager::Instance()->ChannelObject();
        // No bridge is turned into an empty name, so TapTap compares empty with empty, while the
        // others must match their object's name.
        EXPECT_EQ(bridge ? bridge->Name() : std::string(), c.bridge ? c.bridge : "");
        EXPECT_FALSE(log.Contains("its bridge template is not set"));
    }
}

TEST_F(ShippedAds, TheDemoSceneShowsEachPlacementThroughTheFacade) {
    PrivacyPopUp::SetHaveAgree(true);
    ASSERT_TRUE(LoadScene("AdDemo"));
    PublisherLayer::StartIfConsented();  // as a developer start of the scene does
    // The first button asks for a rewarded video, so one has to be loaded before the clicks begin.
    ASSERT_TRUE(
        RunUntil([] { return ADBUManagerPavo::Instance() && ADBUManagerPavo::Instance()->rewardAd; }, 10));
    auto& ads = engine::AdSimulation::Current();
    // Short adverts keep each case well inside the five seconds allowed below for the overlay to
    // close.
    ads.videoSeconds = 1;
    ads.splashSeconds = 0.5f;
    ads.interstitialSeconds = 0.5f;
    struct Case {
        const char* button;
        engine::AdFormat format;
    } cases[] = {{"Reward", engine::AdFormat::Reward},
                 {"Interstitial", engine::AdFormat::Interstitial},
                 {"Splash", engine::AdFormat::Splash},
                 {"TestReward", engine::AdFormat::Reward}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The click goes by the object's path, so it also tests the button's place and wiring in
        // the shipped scene.
        ASSERT_TRUE(engine::ui::Click("Canvas/Panel/" + std::string(c.button)));
        ASSERT_TRUE(RunUntil([&] { return ads.OverlayOpen(); }, 3));
        EXPECT_EQ(ads.OverlayFormat(), c.format);
        ASSERT_TRUE(RunUntil([&] { return !ads.OverlayOpen(); }, 5));
        RunSeconds(1);  // the next advert of the kind loads
    }
    auto* demo = engine::GameObject::FindObjectOfType<TMSDKDemo>();
    ASSERT_NE(demo, nullptr);
    // Two of the four buttons, Reward and TestReward, open rewarded videos, and only those count
    // as completed.
    EXPECT_EQ(demo->completed, 2);
    EXPECT_EQ(demo->text->text, "渠道：TapTap");
    // The jump-button holder hides its own picture and places copies of button templates.
    auto* jumps = engine::GameObject::FindObjectOfType<SDKJumpButtonManager>();
    ASSERT_NE(jumps, nullptr);
    EXPECT_FALSE(jumps->GetGameObject()->GetComponent<engine::ui::Image>()->Enabled());
    // The copy must keep the template's plain name, without a suffix, and sit under the holder.
    engine::GameObject* copy = jumps->CreateButton(engine::GameObject::Find("Canvas/Panel/Login"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Login");
    EXPECT_EQ(copy->GetTransform()->Parent(), jumps->GetTransform());
    ASSERT_TRUE(engine::ui::Click("Canvas/Panel/ShowBanner"));
    RunFrames(2);
    EXPECT_TRUE(ads.BannerShowing());
}

}  // namespace

namespace {

// A plain start: the service template carries the screen adverts and the GDT bridge, the menu
// carries the banner marker and the review-mode placeholder, and parameters that arrive later
// give a screen advert served by a loopback server.
TEST_F(ShippedAds, ThePlainStartCarriesScreenAdvertsTheGdtBridgeAndTheMenusBanner) {
    testsupport::TestHttpServer server;
    std::ifstream f(std::string(CRASHLINE_SOURCE_DIR) + "/content/Sprites/ad_close.png", std::ios::binary);
    server.Answer("/promo.png", std::string(std::istreambuf_iterator<char>(f), {}), 200, "image/png");
    SetFramePacing(std::chrono::milliseconds(1));
    PrivacyPopUp::SetHaveAgree(true);
    ASSERT_TRUE(LoadScene("Privacy"));
    ASSERT_TRUE(RunUntil(
        [] {
            // The menu being active is not enough: the record must also have reached the facade,
            // as the checks below rely on both.
            engine::Scene* s = engine::SceneManager::GetActiveScene();
            return s && s->Name() == "MenuScene" && AdManager::Instance() &&
                   AdManager::Instance()->m_tmInterface;
        },
        40));
    TMScreenAD* screen = TMScreenAD::Instance();
    ASSERT_NE(screen, nullptr) << "in the service template";
    ASSERT_TRUE(screen->canvas);
    // The canvas must start hidden, or the later check that ShowAD activates it would prove
    // nothing.
    EXPECT_FALSE(screen->canvas->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(screen->adList.empty()) << "no parameters yet";
    GDTPavoManager* gdt = GDTPavoManager::Instance();
    ASSERT_NE(gdt, nullptr);
    ASSERT_TRUE(gdt->gdtRewardVideo && gdt->gdtIntersititial);
    EXPECT_TRUE(RunUntil([] { return GDTRewardVideo::isLoaded; }, 6)) << "the GDT video loads after 3 s";

    // Gives the menu's objects a little time to run before their state is read.
    RunSeconds(0.5f);
    EXPECT_TRUE(TMADManager::bannerIsShow) << "the menu canvas is marked";
    auto* fake = engine::GameObject::FindObjectOfType<FakeBanner>();
    ASSERT_NE(fake, nullptr);
    EXPECT_FALSE(fake->image->Enabled()) << "approved record: the placeholder stays hidden";

    // One picture at index 4 gives one unit. The size is checked with no frame in between, so the
    // list must be rebuilt inside this call.
    TMOnlineConfig::LoadFromText(nlohmann::json{
        {"TMADImageUrl4", server.Url("/promo.png")},
        {"TMADLineUrl4", "https://games.example/4"},
        {"TMADWaitTime", "1.5"}}.dump());
    ASSERT_EQ(screen->adList.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return screen->adList[0]->Loaded(); }, 10));
    // The wait of "1.5" is above zero, which switches the adverts on, and no earlier show has
    // stored a next time in this test.
    TMScreenAD::ShowAD();
    EXPECT_TRUE(screen->canvas->GetGameObject()->ActiveSelf());
    EXPECT_EQ(server.Hits("/promo.png"), 1);
    // Clicks the picture through the user interface, so the shipped scene's link from the picture
    // to the tap handler is covered too.
    ASSERT_TRUE(engine::ui::Click("TMScreenADCanvas/ADImage"));
    RunFrames(1);
    EXPECT_EQ(engine::Application::OpenedUrls().back(), "https://games.example/4");
    EXPECT_FALSE(screen->canvas->GetGameObject()->ActiveSelf());
    server.Stop();
}

}  // namespace

namespace {

// Writes the advert's callbacks into the caller's list in the order they come. The list is held by
// reference, so it must outlive every overlay shown with this listener.
engine::AdShowListener ShowRecorder(std::vector<std::string>& log) {
    engine::AdShowListener l;
    l.onShow = [&log] { log.push_back("show"); };
    l.onClick = [&log] { log.push_back("click"); };
    l.onClose = [&log] { log.push_back("close"); };
    return l;
}

// The shipped overlay over a press in progress (a click on a button that opened an advert).
TEST_F(ShippedAds, AnOverlayIgnoresAPressThatBeganBeforeItOpenedAndTakesTheNextOne) {
    auto& ads = engine::AdSimulation::Current();
    // Under this policy a headless overlay does not close by itself, so a closed overlay below can
    // only come from the press.
    ads.SetPolicy(engine::AdHeadlessPolicy::Manual);
    const engine::Vector2 centre{960, 540};  // on the interstitial's picture
    // Mouse and touch reach the overlay by different input, so each runs the same steps. The
    // finger number must be the same in press and release.
    struct Case {
        const char* what;
        std::function<void()> down, up;
    } cases[] = {
        {"mouse", [&] { engine::Input::Script().MoveMouse(centre).PressMouse(); },
         [] { engine::Input::Script().ReleaseMouse(); }},
        {"finger", [&] { engine::Input::Script().Touch(3, centre); },
         [] { engine::Input::Script().ReleaseTouch(3); }},
    };
    uint64_t ad = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        // The press goes down two frames before the advert is shown, so it is clearly older than
        // the overlay.
        c.down();
        RunFrames(2);
        ads.Show("Net", engine::AdFormat::Interstitial, "i", ++ad, ShowRecorder(log));
        RunFrames(2);
        ASSERT_TRUE(ads.OverlayOpen());
        // Releasing the old press must neither click nor close: the list still holds just "show".
        c.up();
        RunFrames(2);
        EXPECT_TRUE(ads.OverlayOpen()) << "the press from before took the advert";
        EXPECT_EQ(log, (std::vector<std::string>{"show"}));
        // A full press and release that both happen on the open overlay count as the click, which
        // also closes it.
        c.down();
        RunFrames(2);
        c.up();
        RunFrames(2);
        EXPECT_FALSE(ads.OverlayOpen()) << "a press on the open advert is its click";
        EXPECT_EQ(log, (std::vector<std::string>{"show", "click", "close"}));

        // The advert opens within the very frame the button goes down, before anyone saw it.
        log.clear();
        // Numbers differ for each show: the mouse case uses 11 and 12, the finger case 13 and 14.
        // This one is copied into the posted work.
        const uint64_t next = ++ad;
        // Posted work waits for the app to run, so the single frame below handles both the show
        // and the new press.
        ads.Post(
            [&, next] { ads.Show("Net", engine::AdFormat::Interstitial, "i", next, ShowRecorder(log)); });
        c.down();
        RunFrames(1);
        ASSERT_TRUE(ads.OverlayOpen());
        c.up();
        RunFrames(2);
        EXPECT_TRUE(ads.OverlayOpen()) << "a press from the frame it opened took the advert";
        EXPECT_EQ(log, (std::vector<std::string>{"show"}));
        // The overlay is still open here. Closing it lets the next case start clean and delivers
        // the last callback while this round's list still exists.
        ads.CloseOverlay();
        RunFrames(2);
    }
}

}  // namespace
