/*
 * Checks the defaults of a fresh profile, what survives a restart, and how play days are counted.
 * The day check compares today's day of the year with the last one stored; a difference raises the
 * total and records an event carrying the new total.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "game/profile/DateManager.h"
#include "game/profile/PlayerDataManager.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Consent.h"

using namespace Crashline;
class Profile : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        testsupport::GiveConsent();  // the new-day events are counted only for a player who agreed
    }
};

namespace {
// Labels come back in the order recorded, so a repeated or missing day shows up in the comparison.
std::vector<std::string> TotalPlayDayEvents() {
    std::vector<std::string> out;
    for (auto& c : engine::AnalyticsSdk::Recorded())
        if (c.id == "TotalPlayDay") out.push_back(c.label.value_or(""));
    return out;
}
}  // namespace

TEST_F(Profile, FreshInstallDefaultsAndPersistence) {
    EXPECT_EQ(PlayerDataManager::Coins(), 0);
    EXPECT_EQ(PlayerDataManager::Diamonds(), 0);
    EXPECT_EQ(PlayerDataManager::SelectCarID(), 0);
    EXPECT_EQ(PlayerDataManager::StoryLevelPassed(), 0);
    EXPECT_TRUE(PlayerDataManager::ShadowOpen());
    EXPECT_FALSE(PlayerDataManager::CameraEffectOpen());
    EXPECT_EQ(DateManager::TotalPlayDay(), 0);
    // No day of the year is -1, so the first check finds a new day.
    EXPECT_EQ(DateManager::LastPlayDay(), -1);
    EXPECT_EQ(PlayerDataManager::defeatId, -1);

    // Both values differ from the defaults above, so reading them after the restart proves they
    // were stored.
    PlayerDataManager::SetCoins(350);
    PlayerDataManager::SetShadowOpen(false);
    PlayerDataManager::defeatCount = 2;
    Restart();
    EXPECT_EQ(PlayerDataManager::Coins(), 350);
    EXPECT_FALSE(PlayerDataManager::ShadowOpen());
    EXPECT_EQ(PlayerDataManager::defeatCount, 0) << "the defeat tracker lives in memory only";
}

TEST_F(Profile, NewDayRuleComparesTheDayOfTheYear) {
    // The override must come first, because adding the component already runs the day check.
    DateManager::SetDayOfYearOverride(100);
    engine::GameObject::Create("Date")->AddComponent<DateManager>();
    EXPECT_EQ(DateManager::TotalPlayDay(), 1) << "the first start counts day 1";
    EXPECT_EQ(TotalPlayDayEvents(), (std::vector<std::string>{"1"}));

    DateManager::CheckIsNewDay();  // same day again
    EXPECT_EQ(DateManager::TotalPlayDay(), 1);
    DateManager::SetDayOfYearOverride(101);
    DateManager::CheckIsNewDay();
    EXPECT_EQ(DateManager::TotalPlayDay(), 2);
    EXPECT_EQ(DateManager::LastPlayDay(), 101);
    EXPECT_EQ(TotalPlayDayEvents(), (std::vector<std::string>{"1", "2"}));
}
