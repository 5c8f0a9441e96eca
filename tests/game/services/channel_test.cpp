/*
 * Checks that the channel identity and ad identifiers are filled from the settings, and that the
 * certification flag goes from false to true.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/SdkPosConfig.h"
#include "game/services/TMChannelManager.h"
#include "game/services/TMIDManager.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using Channel = testsupport::AppFixture;

TEST_F(Channel, IdentityAndIdentifiersComeFromTheChannelSettings) {
    EXPECT_EQ(TMIDManager::channelType(), TMIDManager::ChannelType::TapTap);
    EXPECT_EQ(TMIDManager::ChannelID(), "TapTap");
    EXPECT_FALSE(TMIDManager::PangleAppID().empty());
    EXPECT_FALSE(TMIDManager::UnionRewardID().empty());
    EXPECT_TRUE(SdkPosConfig::GetJsonData().is_object());

    engine::Log::Capture quiet;
    // An unknown member gives an empty string and an error that names it, so a misspelt name can
    // be found in the log.
    EXPECT_EQ(TMIDConfig::GetData("NoSuchMember"), "");
    EXPECT_TRUE(quiet.Contains("NoSuchMember", engine::LogLevel::Error));
}

TEST_F(Channel, CertificationRunsOnce) {
    // The flag is static, so the false starting value is checked first; otherwise a leftover true
    // would satisfy the last line.
    EXPECT_FALSE(TMChannelManager::haveCertification);
    TMChannelManager::CertificationOneTime();
    TMChannelManager::CertificationOneTime();
    EXPECT_TRUE(TMChannelManager::haveCertification);
}
