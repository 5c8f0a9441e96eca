// The store-channel builds: the channel setting picks the configuration and the bridge, the
// bridges load and show their channel's adverts against the simulated libraries, and a video
// watched through a channel pays the video button that asked, once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/android/AndroidSimulation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/ChannelDialog.h"
#include "engine/sdk/MomoyuSdk.h"
#include "game/ads/AdManager.h"
#include "game/ads/ChannelAds.h"
#include "game/ads/TMADManager.h"
#include "game/channels/HuaweiSdkMgr.h"
#include "game/channels/JiuYouMgr.h"
#include "game/channels/JuheMgr.h"
#include "game/channels/MomoyuPavoManager.h"
#include "game/channels/OppoADSDKManager.h"
#include "game/channels/OppoPavoManager.h"
#include "game/channels/VivoSdkMgr.h"
#include "game/channels/XiaomiSDKMgr.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/profile/PlayerDataManager.h"
#include "game/rewards/RewardVideoButtons.h"
#include "game/services/ChannelSetting.h"
#include "game/services/SDKManager.h"
#include "game/services/SdkPosConfig.h"
#include "game/services/TMChannelManager.h"
#include "game/services/TMIDManager.h"
#include "game/ui/ExitAppPanel.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

// These tests start a store build by overriding the Channel setting and loading the privacy scene,
// then step frames until the simulated libraries reach the state under test. StartChannel comes
// before ToMenu, and a test that goes through several channels calls Restart between them. Results
// are read from the Java calls recorded in Sim(), the loads, shows and overlay kept by Ads(), the
// captured log, and the reward events and coins. Adverts are requested either on a channel's own
// manager or through TMADManager, which leads to whichever channel is running.
constexpr const char* kGlue = "com.unity3d.player.";

class Channels : public testsupport::AppFixture {
  protected:
    // Looked up again on each use, so no test holds a reference to a simulation across a Restart.
    engine::AndroidSimulation& Sim() { return engine::AndroidSimulation::Current(); }
    engine::AdSimulation& Ads() { return engine::AdSimulation::Current(); }

    /// A plain start of the channel's build: privacy scene, boot, menu.
    void StartChannel(const std::string& channel, bool consent = true) {
        // The setting, the advert timings and the consent flag all go in before the scene load,
        // because the privacy scene already places the bridge and, with consent given, lets it
        // start loading.
        BuildSettings::Override("Channel", channel);
        Ads().SetLoadDelayMs(20);
        // Short enough for a video to end by itself well inside the 5 s that Watch allows for the
        // overlay to close.
        Ads().videoSeconds = 0.5f;
        Ads().interstitialSeconds = 0.3f;
        PrivacyPopUp::SetHaveAgree(consent);
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // with its next line.
        ASSERT_TRUE(LoadScene("Privacy"));
        RunFrames(2);
    }
    // Boot runs between the privacy scene and the menu, so this polls the active scene's name for
    // up to 15 s. The two frames after it give the menu's objects time to start before a test
    // searches for them.
    void ToMenu() {
        ASSERT_TRUE(
            RunUntil([] { return engine::SceneManager::GetActiveScene()->Name() == "MenuScene"; }, 15));
        RunFrames(2);
    }
    /// The glue or library calls of one channel, in order, as "Class.method".
    std::vector<std::string> CallsUnder(const std::string& prefix) {
        std::vector<std::string> out;
        // The prefix has to match from the first character. Agree is let through whatever its
        // class, so that consent can be placed in order among the loads. The package is cut at the
        // last dot: com.unity3d.player.RewardClass with LoadReward becomes RewardClass.LoadReward.
        for (auto& c : Sim().Calls())
            if (c.className.rfind(prefix, 0) == 0 || c.method == "Agree")
                out.push_back(c.className.substr(c.className.rfind('.') + 1) + "." + c.method);
        return out;
    }
    // Call it right after asking for a show. With toEnd false it dismisses the overlay itself;
    // with toEnd true it waits for the overlay to close, so the headless policy in force must let
    // the video finish. The last second leaves time for the close to be reported and for follow-up
    // work such as a reload.
    void Watch(bool toEnd) {
        ASSERT_TRUE(RunUntil([&] { return Ads().OverlayOpen(); }, 5)) << "the video opens";
        if (!toEnd) Ads().CloseOverlay();
        ASSERT_TRUE(RunUntil([&] { return !Ads().OverlayOpen(); }, 5));
        RunSeconds(1);
    }
};

// Names match whatever their case, as the xiaomi and HUAWEI rows show, and an unmatched name falls
// back to Taptap. No scene is loaded: the lookups must follow a changed setting at once, without a
// restart between rows.
TEST_F(Channels, TheSettingPicksTheConfigurationAndAnUnknownNameRunsTapTap) {
    struct Case {
        const char* setting;
        const char* config;
        TMIDManager::ChannelType type;
    } cases[] = {{"TapTap", "Taptap", TMIDManager::ChannelType::TapTap},
                 {"xiaomi", "Xiaomi", TMIDManager::ChannelType::Xiaomi},
                 {"HUAWEI", "Huawei", TMIDManager::ChannelType::Huawei},
                 {"JiuYou", "JiuYou", TMIDManager::ChannelType::JiuYou},
                 {"4399", "4399", TMIDManager::ChannelType::_4399},
                 {"NoSuchStore", "Taptap", TMIDManager::ChannelType::TapTap}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // One capture per row, so the warning for an unknown name cannot count towards another
        // row.
        engine::Log::Capture log;
        BuildSettings::Override("Channel", c.setting);
        EXPECT_EQ(SdkPosConfig::ChannelName(), c.config);
        EXPECT_EQ(TMIDManager::channelType(), c.type);
        EXPECT_TRUE(SdkPosConfig::GetJsonData().is_object()) << "every channel has its configuration";
        EXPECT_FALSE(TMIDManager::UmengID().empty()) << "with the publisher's identifiers";
        // Compares two truth values: the warning must appear for NoSuchStore and must be absent
        // for the five known names.
        EXPECT_EQ(log.Contains("is not a channel of this game"), std::string(c.setting) == "NoSuchStore");
    }
}

// A null ChannelObject is how SDKManager shows that the build has no bridge. The capture opens
// before the start because the line it looks for is logged while the service object comes up. The
// 4399 half shows that the null belongs to TapTap and not to a start that places nothing.
TEST_F(Channels, TapTapStartsNoBridge) {
    engine::Log::Capture log;
    StartChannel("TapTap");
    ToMenu();
    ASSERT_NE(SDKManager::Instance(), nullptr);
    EXPECT_EQ(SDKManager::Instance()->ChannelObject(), nullptr);
    EXPECT_FALSE(ChannelAds::Active());
    EXPECT_TRUE(log.Contains("channel TapTap: no store bridge"));

    Restart();
    StartChannel("4399");
    ASSERT_NE(SDKManager::Instance()->ChannelObject(), nullptr);
    EXPECT_EQ(SDKManager::Instance()->ChannelObject()->Name(), "SDK_4399")
        << "the 4399 build places its bridge";
}

// Consent is withheld at first, and a full second passes so that a premature request would have
// been recorded. The bridge already holds its reward id by then, so being configured and being
// allowed to load are separate steps.
TEST_F(Channels, XiaomiLoadsNothingBeforeConsentThenAgreesAndLoadsInOrder) {
    StartChannel("Xiaomi", /*consent=*/false);
    RunSeconds(1);
    ASSERT_NE(XiaomiSDKMgr::ins(), nullptr) << "the bridge is placed with the service template";
    EXPECT_EQ(XiaomiSDKMgr::ins()->rewardPosId, "xm-reward-placeholder");
    EXPECT_TRUE(CallsUnder(kGlue).empty()) << "no advert request before consent";

    PrivacyPopUp* popup = engine::GameObject::FindObjectOfType<PrivacyPopUp>();
    ASSERT_NE(popup, nullptr);
    popup->OKButton();
    RunFrames(3);
    // Compared as a whole list: an extra call, a missing one or a changed order fails, and Agree
    // has to come before the first load.
    std::vector<std::string> expected = {"UnityPlayerActivity.Agree", "InterstitialClass.LoadAd",
                                         "RewardClass.LoadReward", "InterstitialClass.LoadPicAd"};
    EXPECT_EQ(CallsUnder(kGlue), expected);
    ToMenu();
    EXPECT_TRUE(TMADManager::IsRewardReady()) << "the channel's video is the front door's";
}

TEST_F(Channels, XiaomiInterstitialCoolsDownThirtySecondsAfterAClose) {
    StartChannel("Xiaomi");
    ToMenu();
    // Waits for the load to be requested, then half a second more, which covers the 20 ms load
    // delay. A show before that would find nothing loaded.
    ASSERT_TRUE(
        RunUntil([&] { return Sim().CallCount(std::string(kGlue) + "InterstitialClass", "LoadAd") > 0; }, 2));
    RunSeconds(0.5f);
    XiaomiSDKMgr::ins()->ShowInterstitial();
    Watch(true);
    // The count starts at 30 when the overlay closes, and Watch lets a second pass after that, so
    // about 29 is read here. The tolerance of 1.5 covers it.
    EXPECT_NEAR(XiaomiSDKMgr::interstitialCD, 30, 1.5f);
    RunSeconds(1);
    {
        engine::Log::Capture log;
        XiaomiSDKMgr::ins()->ShowInterstitial();
        // A refused show has to leave its log line and still have no overlay open after two
        // frames.
        RunFrames(2);
        EXPECT_TRUE(log.Contains("------------小米插屏CD中....."));
        EXPECT_FALSE(Ads().OverlayOpen());
    }
    // Watch's second, the one before the refused show and these 29 make 31 s since the close, just
    // past the 30 s cool-down.
    RunSeconds(29);
    XiaomiSDKMgr::ins()->ShowInterstitial();
    EXPECT_TRUE(RunUntil([&] { return Ads().OverlayOpen(); }, 2))
        << "the reloaded interstitial shows after the cool-down";
}

TEST_F(Channels, EachInterstitialKindReloadsThroughItsOwnListener) {
    StartChannel("Xiaomi");
    ToMenu();
    RunSeconds(0.5f);
    std::string inter = std::string(kGlue) + "InterstitialClass";
    // Both kinds have already loaded during the start, so the reloads are measured against these
    // counts and not against zero.
    int pic = Sim().CallCount(inter, "LoadPicAd"), video = Sim().CallCount(inter, "LoadAd");
    XiaomiSDKMgr::ins()->ShowInterstitialPic();
    Watch(true);
    EXPECT_EQ(Sim().CallCount(inter, "LoadPicAd"), pic + 1) << "the image interstitial loads again";
    // The count for the other kind must stay put; a listener shared by both kinds would move it as
    // well.
    EXPECT_EQ(Sim().CallCount(inter, "LoadAd"), video);
}

// A watched video pays the menu's coin button once; an early close pays nothing, in every
// channel whose bridge shows videos.
TEST_F(Channels, AVideoWatchedThroughTheChannelPaysTheButtonOnce) {
    struct Case {
        const char* channel;
        int unfinishedReports;  // Momoyu's SDK only logs a video that was not watched
    } cases[] = {{"Xiaomi", 1}, {"Huawei", 1}, {"JiuYou", 1}, {"Vivo", 1},
                 {"Oppo", 1},   {"Momoyu", 0}, {"Wechat", 1}};
    // Each channel runs two videos on the same counters: one dismissed early, which must leave the
    // coins at 0, then one watched through, which must bring them to 200. Restart gives every
    // channel a fresh start.
    for (const Case& c : cases) {
        const char* channel = c.channel;
        SCOPED_TRACE(channel);
        Restart();
        StartChannel(channel);
        ToMenu();
        ASSERT_NE(SDKManager::Instance()->ChannelObject(), nullptr) << "the channel's bridge is placed";
        // WeChat is a login only: its build's videos come from the publisher's networks.
        ASSERT_EQ(ChannelAds::Active(), std::string(channel) != "Wechat");
        // Readiness is asked through TMADManager, so the same wait serves Wechat, where ChannelAds
        // is inactive, and the channels with their own videos.
        ASSERT_TRUE(RunUntil([] { return TMADManager::IsRewardReady(); }, 5)) << "the channel's video loads";
        int complete = 0, unfinished = 0;
        // The handlers hold references to counters local to this pass of the loop, so they must be
        // removed before the pass ends. Passing this as the owner is what lets RemoveOwner find
        // them.
        TMADManager::onRewardComplete.Add([&] { ++complete; }, this);
        TMADManager::onRewardUnFinish.Add([&] { ++unfinished; }, this);
        auto* top = engine::GameObject::FindObjectOfType<TopCoinVideoButton>();
        ASSERT_NE(top, nullptr);

        // Manual keeps the video open until Watch closes it, so it cannot run to its end before
        // the dismissal.
        Ads().SetPolicy(engine::AdHeadlessPolicy::Manual);
        PlayerDataManager::SetCoins(0);
        top->VideoButton();
        Watch(/*toEnd=*/false);
        EXPECT_EQ(PlayerDataManager::Coins(), 0) << "dismissed early";
        EXPECT_EQ(unfinished, c.unfinishedReports);
        EXPECT_EQ(complete, 0);

        Ads().SetPolicy(engine::AdHeadlessPolicy::WatchToEnd);
        // The dismissed video has been used up; pressing the button before the reload is done
        // would find no video.
        ASSERT_TRUE(RunUntil([] { return TMADManager::IsRewardReady(); }, 5)) << "a new video loads";
        top->VideoButton();
        Watch(/*toEnd=*/true);
        EXPECT_EQ(PlayerDataManager::Coins(), 200) << "watched to the end";
        EXPECT_EQ(complete, 1);
        // The counters are not reset between the two videos, so an unchanged value proves that the
        // complete one sent no unfinished report. For Xiaomi it stays 1, for Momoyu 0.
        EXPECT_EQ(unfinished, c.unfinishedReports);
        TMADManager::onRewardComplete.RemoveOwner(this);
        TMADManager::onRewardUnFinish.RemoveOwner(this);
    }
}

TEST_F(Channels, ABannerHiddenWhileItsRetryIsPendingStaysHidden) {
    for (const char* channel : {"Xiaomi", "Huawei", "Vivo"}) {
        SCOPED_TRACE(channel);
        Restart();
        StartChannel(channel);
        ToMenu();
        // Searching for the base type finds the bridge of whichever channel is running.
        ChannelBridge* bridge = engine::GameObject::FindObjectOfType<ChannelBridge>();
        ASSERT_NE(bridge, nullptr);
        RunSeconds(1);  // the menu's own banner is up by now
        // Scripted after the menu's banner has settled, so the error falls to the load caused by
        // the ShowBanner below. That failure is what puts a retry in the queue.
        Ads().ScriptLoad(channel, engine::AdFormat::Banner, engine::AdLoadOutcome::Error);
        ChannelAds::current.ShowBanner();
        ASSERT_TRUE(RunUntil([&] { return bridge->PendingDelays(ChannelBridge::Delay::Banner) == 1; }, 2));
        // Read before the hide, because the number of reward retries waiting may differ by
        // channel; the test needs it unchanged, not zero.
        int pendingReloads = bridge->PendingDelays(ChannelBridge::Delay::Reward);
        ChannelAds::current.HideBanner();
        EXPECT_EQ(bridge->PendingDelays(ChannelBridge::Delay::Banner), 0);
        EXPECT_EQ(bridge->PendingDelays(ChannelBridge::Delay::Reward), pendingReloads)
            << "a hide leaves the other kinds' retries alone";
        // Six seconds give a retry that survived the hide time to fire. It would raise the load
        // count and could bring the banner back over a screen that had asked for none.
        int loads = Ads().LoadCount(channel, engine::AdFormat::Banner);
        RunSeconds(6);
        EXPECT_EQ(Ads().LoadCount(channel, engine::AdFormat::Banner), loads);
        EXPECT_FALSE(Ads().BannerShowing());
    }
}

// Starting without consent holds back the first reward load until its failure has been scripted.
// AgreeWithPri is then called directly, in place of the popup's button.
TEST_F(Channels, AFailedRewardLoadRetriesAfterFiveSecondsEvenAcrossABannerShow) {
    StartChannel("Xiaomi", /*consent=*/false);
    Ads().ScriptLoad("Xiaomi", engine::AdFormat::Reward, engine::AdLoadOutcome::NoFill);
    PrivacyPopUp::SetHaveAgree(true);
    XiaomiSDKMgr::ins()->AgreeWithPri();
    RunSeconds(1);
    EXPECT_FALSE(Xiaomi_Reward::isRewardReady);
    XiaomiSDKMgr::ins()->ShowBanner();  // cancels only banner calls
    // With the second already run this makes 5.5 s since the failed load: enough for the 5 s retry
    // and its 20 ms load, but too short if ShowBanner had restarted the wait.
    RunSeconds(4.5f);
    EXPECT_TRUE(Xiaomi_Reward::isRewardReady) << "the reward loaded again after 5 s";
}

// Counts are compared exactly, so the second round must load each of the three kinds once more,
// going from 1 to 2, and may not repeat.
TEST_F(Channels, VivoLoadsItsAdvertsASecondTimeThirtySecondsIn) {
    StartChannel("Vivo");
    ToMenu();
    ASSERT_NE(VivoSdkMgr::Instance(), nullptr);
    EXPECT_EQ(VivoSdkMgr::Instance()->GetGameObject()->Name(), "VivoSdkMgr");
    std::string reward = std::string(kGlue) + "RewardVideoClass";
    std::string inter = std::string(kGlue) + "InterstitialVideoClass";
    ASSERT_TRUE(RunUntil([&] { return Sim().CallCount(reward, "LoadRewardVideo") == 1; }, 2));
    // Read as soon as the reward load is seen, which holds the three first loads to being
    // requested together.
    EXPECT_EQ(Sim().CallCount(inter, "LoadVideoAd"), 1);
    EXPECT_EQ(Sim().CallCount(inter, "LoadImageAd"), 1);
    // Opened after the first round, so the logged line has to come from the second.
    engine::Log::Capture log;
    RunSeconds(31);
    EXPECT_TRUE(log.Contains("*************LoadADSecend"));
    EXPECT_EQ(Sim().CallCount(reward, "LoadRewardVideo"), 2);
    EXPECT_EQ(Sim().CallCount(inter, "LoadVideoAd"), 2);
    EXPECT_EQ(Sim().CallCount(inter, "LoadImageAd"), 2);
}

// Two starts are compared. In the first the library's init reports an error and no advert object
// may be made; in the second it succeeds, and making an advert and loading it are checked as
// separate steps.
TEST_F(Channels, OppoMakesItsAdvertsOnlyAfterASuccessfulStart) {
    constexpr const char* kManager = "com.heytap.msp.mobad.api.MobAdManager";
    constexpr const char* kReward = "com.heytap.msp.mobad.api.ad.RewardVideoAd";
    StartChannel("Oppo", /*consent=*/false);
    RunFrames(3);
    EXPECT_EQ(Sim().CallCount(kManager, "init"), 0) << "nothing before consent";
    // The first start fails: no advert is made.
    Sim().SetStatic(kManager, "nextInitError", engine::JavaValue("network unreachable"));
    engine::GameObject::FindObjectOfType<PrivacyPopUp>()->OKButton();
    RunSeconds(1.5f);
    EXPECT_EQ(Sim().CallCount(kManager, "init"), 1);
    // <init> is the JVM's name for a constructor, so this counts the reward objects made, not
    // calls on them.
    EXPECT_EQ(Sim().CallCount(kReward, "<init>"), 0);
    EXPECT_FALSE(OppoADSDKManager::Instance()->initialised);

    Restart();
    StartChannel("Oppo");
    engine::Log::Capture log;
    // The manager may not exist on the first polls, so the pointer is tested before its flag is
    // read.
    ASSERT_TRUE(RunUntil(
        [] { return OppoADSDKManager::Instance() && OppoADSDKManager::Instance()->initialised; }, 2));
    EXPECT_TRUE(log.Contains("#############InitSuccess"));
    EXPECT_EQ(Sim().CallCount(kReward, "<init>"), 1);
    EXPECT_EQ(Sim().CallCount(kReward, "loadAd"), 0) << "each advert loads a second after it is made";
    // Slightly over the one-second gap between making an advert and loading it; the zero just
    // before shows that the gap is there.
    RunSeconds(1.2f);
    EXPECT_EQ(Sim().CallCount(kReward, "loadAd"), 1);
}

TEST_F(Channels, TheOppoBannerShowsAsAStripOnTheMenuAndGoesWithItsHide) {
    StartChannel("Oppo");
    ToMenu();
    ASSERT_TRUE(RunUntil([&] { return Ads().BannerShowing(); }, 5))
        << "the menu's marker asks; the strip shows";
    // One show so far: the menu's request must not be repeated while the strip is up.
    EXPECT_EQ(Ads().ShowCount("Oppo", engine::AdFormat::Banner), 1);
    TMADManager::HideBanner();
    RunFrames(3);
    EXPECT_FALSE(Ads().BannerShowing());
    TMADManager::ShowBanner();
    ASSERT_TRUE(RunUntil([&] { return Ads().BannerShowing(); }, 2)) << "the loaded banner shows again";
    // Counted over the whole run, so the one load is the menu's first, and the second show must
    // have used the banner it brought.
    EXPECT_EQ(Sim().CallCount("com.heytap.msp.mobad.api.ad.BannerAd", "loadAd"), 1) << "no reload for a hide";
}

// The two videos run in this order on purpose. A reward mark left over from the watched one would
// make the early close that follows count as complete and pay again.
TEST_F(Channels, OppoReportsOneOutcomePerVideoAndForgetsTheMark) {
    StartChannel("Oppo");
    ToMenu();
    ASSERT_TRUE(RunUntil([] { return TMADManager::IsRewardReady(); }, 5));
    int complete = 0, unfinished = 0;
    TMADManager::onRewardComplete.Add([&] { ++complete; }, this);
    TMADManager::onRewardUnFinish.Add([&] { ++unfinished; }, this);
    engine::Log::Capture log;
    // No policy is set before this show, so the test relies on the fixture's starting policy to
    // let the video finish.
    TMADManager::ShowRewardAD();
    Watch(true);
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(unfinished, 0) << "no unfinished report after a complete one";
    EXPECT_TRUE(log.Contains("oppo_rewardAD_onVideoPlayClose currentPosition:"));
    EXPECT_FALSE(OppoADSDKManager::Instance()->rewardMark) << "the mark goes with its report";

    Ads().SetPolicy(engine::AdHeadlessPolicy::Manual);
    ASSERT_TRUE(RunUntil([] { return TMADManager::IsRewardReady(); }, 5));
    TMADManager::ShowRewardAD();
    Watch(false);
    EXPECT_EQ(complete, 1) << "the next early close pays nothing";
    EXPECT_EQ(unfinished, 1);
    TMADManager::onRewardComplete.RemoveOwner(this);
    TMADManager::onRewardUnFinish.RemoveOwner(this);
}

// Goes through a refused login and then an accepted one. The popup has to survive the refusal and
// come back for another try, and it goes away once the login is accepted.
TEST_F(Channels, OppoWaitsBehindItsLoginPopupUntilTheGameCentreLogsIn) {
    StartChannel("Oppo");
    RunFrames(2);
    auto* mgr = OppoPavoManager::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(Sim().StaticField("com.nearme.game.sdk.GameCenterSDK", "appSecret"),
              engine::JavaValue("oppo-app-secret-placeholder"))
        << "the secret is the setting's";
    EXPECT_EQ(mgr->LoginPopUp(), nullptr) << "a second passes first";
    RunSeconds(1.2f);
    ASSERT_NE(mgr->LoginPopUp(), nullptr);
    // Kept to check later that the refusal brings back this same object and not a second popup. It
    // is not used after the accepted login, when the manager no longer holds it.
    engine::GameObject* popup = mgr->LoginPopUp();
    popup->GetComponent<OppoLoginPopUp>()->LoginButton();
    ASSERT_EQ(engine::ChannelDialog::Open().size(), 1u) << "the game centre's login";
    RunFrames(1);
    EXPECT_FALSE(popup->ActiveSelf()) << "out of the way of the game centre's screen";
    engine::ChannelDialog::AnswerOpen(false);
    // The answer reaches the manager over the following frames, so its state is read after them.
    RunFrames(3);
    EXPECT_FALSE(OppoPavoManager::hasLogin);
    EXPECT_EQ(mgr->LoginPopUp(), popup) << "still waiting, the same popup";
    EXPECT_TRUE(popup->ActiveSelf());
    popup->GetComponent<OppoLoginPopUp>()->LoginButton();
    engine::ChannelDialog::AnswerOpen(true);
    RunFrames(3);
    EXPECT_TRUE(OppoPavoManager::hasLogin);
    EXPECT_EQ(mgr->LoginPopUp(), nullptr);
}

TEST_F(Channels, TheXiaomiSimulationRefusesViewCallsOffTheUiThread) {
    StartChannel("Xiaomi");
    RunFrames(2);
    engine::Log::Capture log;
    // Android lets a view be touched only from the thread that created it. This call comes
    // straight from the test and is not handed to the UI thread, and the refusal shows up as a log
    // line, not as a C++ exception.
    engine::AndroidJavaClass(std::string(kGlue) + "BannerClass").CallStatic("HideBannerView");
    EXPECT_TRUE(log.Contains("CalledFromWrongThreadException"));
}

// Both channels have a class with the same full name but different methods, so the simulation must
// answer for the running channel. A method that belongs to the other one has to fail as it would
// in Java.
TEST_F(Channels, TheGlueClassesOfTheRunningChannelAreServed) {
    struct Case {
        const char* channel;
        const char* has;
        const char* hasNot;
    } cases[] = {{"Xiaomi", "LoadAd", "LoadInter_video"}, {"Huawei", "LoadInter_video", "LoadAd"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Restart();
        StartChannel(c.channel, /*consent=*/false);
        engine::AndroidJavaClass inter(std::string(kGlue) + "InterstitialClass");
        auto missing = inter.CallStaticResult(c.hasNot, {});
        ASSERT_FALSE(missing.Ok());
        EXPECT_EQ(missing.exception->className, "java.lang.NoSuchMethodError");
        auto present = inter.CallStaticResult(c.has, {});
        // A method that exists may still fail here, being called without arguments and before
        // consent, so any other exception is accepted. Testing Ok() first keeps the exception from
        // being read when there is none.
        EXPECT_TRUE(present.Ok() || present.exception->className != "java.lang.NoSuchMethodError");
    }
}

TEST_F(Channels, TheAggregatorsRewardIsAlwaysReadyAndItsShowsDoNothing) {
    StartChannel("Juhe");
    ToMenu();
    ASSERT_NE(JuheMgr::Instance(), nullptr);
    EXPECT_EQ(JuheMgr::Instance()->RewardPosId, "juhe-reward");
    // Checked without a wait, unlike the other channels: readiness here does not depend on a
    // finished load.
    EXPECT_TRUE(TMADManager::IsRewardReady());
    TMADManager::ShowRewardAD();
    TMADManager::ShowBanner();
    TMADManager::ShowInterstitialAD();
    // Far longer than the 20 ms load delay, so an advert started by one of the three shows would
    // be recorded by now.
    RunSeconds(1);
    EXPECT_FALSE(Ads().OverlayOpen());
    EXPECT_TRUE(Ads().Shows().empty()) << "the aggregator shows its adverts itself";
}

TEST_F(Channels, MomoyuLogsAFailedStartAndItsShowsUseTheirStyles) {
    {
        engine::Log::Capture log;
        // Set before the start, because the library is initialised during it.
        engine::momoyu::GameSdk::ScriptInitFailure(1001, "network");
        StartChannel("Momoyu");
        RunSeconds(1);
        EXPECT_TRUE(log.Contains("Init Fail errCode = 1001, errMessage = network"));
        EXPECT_FALSE(TMADManager::IsRewardReady());
    }
    Restart();
    // Opened before the start so that it catches the success line, which is logged before the menu
    // is reached.
    engine::Log::Capture log;
    StartChannel("Momoyu");
    ToMenu();
    EXPECT_TRUE(log.Contains("SDK Init Success"));
    TMADManager::ShowInterstitialImageAD();
    // The last request tells which kind of show reached the library: style 4 for the image
    // interstitial here, style 0 for the reward video below.
    EXPECT_EQ(engine::momoyu::GameSdk::LastRequest().style, 4);
    Watch(true);
    TMADManager::ShowRewardAD();
    auto r = engine::momoyu::GameSdk::LastRequest();
    EXPECT_EQ(r.style, 0);
    EXPECT_EQ(r.rewardName, "edlltf");
    EXPECT_EQ(r.rewardTip, "成功！");
}

// In these three channels Exit opens a dialog instead of quitting at once. It is answered both
// ways: cancel must close it and leave Exit usable again, and only the confirmed answer may set
// the quitting flag.
TEST_F(Channels, TheBackKeyReachesTheChannelsOwnExit) {
    for (const char* channel : {"Xiaomi", "Vivo", "Oppo"}) {
        SCOPED_TRACE(channel);
        Restart();
        StartChannel(channel);
        RunFrames(2);
        TMChannelManager::Exit();  // what the back key does
        ASSERT_EQ(engine::ChannelDialog::Open().size(), 1u);
        EXPECT_EQ(engine::ChannelDialog::Open()[0].title, "退出游戏");
        engine::ChannelDialog::AnswerOpen(false);
        EXPECT_TRUE(engine::ChannelDialog::Open().empty());
        RunFrames(2);
        EXPECT_FALSE(engine::Application::IsQuitting()) << "cancel keeps playing";
        TMChannelManager::Exit();
        engine::ChannelDialog::AnswerOpen(true);
        RunFrames(2);
        EXPECT_TRUE(engine::Application::IsQuitting()) << "the channel's quit ends the game";
    }

    Restart();
    StartChannel("Huawei");
    RunFrames(2);
    // Huawei goes the other way: Exit leads to the game's own panel, found in the scene one frame
    // later.
    TMChannelManager::Exit();
    RunFrames(1);
    EXPECT_NE(engine::GameObject::FindObjectOfType<ExitAppPanel>(), nullptr) << "the quit panel";
}

TEST_F(Channels, WithoutAnExitOfItsOwnTheBackKeyOpensTheGamesQuitPanel) {
    // Press and release take a frame each, so that every call counts as a fresh key press. A key
    // left held would not register as pressed a second time.
    auto back = [&] {
        engine::Input::Script().PressKey(engine::KeyCode::Escape);
        RunFrames(1);
        engine::Input::Script().ReleaseKey(engine::KeyCode::Escape);
        RunFrames(1);
    };
    // Searches the scene anew each time, because the panel comes and goes with the key and a kept
    // pointer could outlive it.
    auto panel = [] { return engine::GameObject::FindObjectOfType<ExitAppPanel>(); };
    for (const char* channel : {"TapTap", "JiuYou", "Juhe", "Momoyu", "Wechat", "4399"}) {
        SCOPED_TRACE(channel);
        Restart();
        StartChannel(channel);
        ToMenu();
        back();
        ASSERT_NE(panel(), nullptr) << "Esc, the desktop's back key, in the menu";
        back();
        // One more frame lets the closed panel leave the scene before it is searched for.
        RunFrames(1);
        EXPECT_EQ(panel(), nullptr) << "and again puts it away";
        back();
        ASSERT_NE(panel(), nullptr);
        panel()->Exit();
        EXPECT_TRUE(engine::Application::IsQuitting());
    }
    // In a running level the key pauses; the pause panel has its own way out.
    Restart();
    StartChannel("TapTap");
    ToMenu();
    // The level is chosen before the scene that plays it is loaded.
    Options().level = "Story1";
    engine::SceneManager::LoadScene("cece");
    RunSeconds(1);
    back();
    EXPECT_EQ(panel(), nullptr);
}

}  // namespace
