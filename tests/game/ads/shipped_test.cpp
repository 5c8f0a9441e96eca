// The shipped start: the boot scene's service template carries the advert facade, the
// shipped switch record reaches it, and a won level in the game scene shows the level-end
// interstitial (a ByteDance express interstitial, counted as "ShowInterstitialAD").
#include <gtest/gtest.h>

#include "engine/core/CommandLine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AdSimulation.h"
#include "game/ads/ADBUManagerPavo.h"
#include "game/ads/AdManager.h"
#include "game/level/LevelManager.h"
#include "game/services/InterfaceManager.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

class ShippedAds : public testsupport::AppFixture {
  protected:
    void TearDown() override {
        engine::CommandLine::Clear();
        AppFixture::TearDown();
    }
};

TEST_F(ShippedAds, AWonLevelShowsTheLevelEndInterstitial) {
    ASSERT_TRUE(LoadScene("Boot"));
    ASSERT_TRUE(RunUntil(
        [] {
            AdManager* m = AdManager::Instance();
            ADBUManagerPavo* b = ADBUManagerPavo::Instance();
            return m && m->m_tmInterface && b && b->mExpressInterstitialAd;
        },
        10))
        << "the facade holds the shipped record and ByteDance has an interstitial ready";
    EXPECT_FALSE(InterfaceManager::IsFakeGame());

    engine::CommandLine::Set("level", "Story1");
    engine::SceneManager::LoadScene("cece");
    ASSERT_TRUE(
        RunUntil([] { return LevelManager::Instance() && LevelManager::Instance()->currentUnit; }, 10));
    RunSeconds(1);
    auto& ads = engine::AdSimulation::Current();
    ASSERT_FALSE(ads.OverlayOpen());
    int counted = engine::PlayerPrefs::GetInt("UMShowInterstitialAD", 0);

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
