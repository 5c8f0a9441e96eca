/*
 * Checks that the shadow and camera-effect switches of the profile reach the lights and the
 * post-processing layer of a running scene. The test builds two lights and a camera with their
 * controllers, flips the stored settings and runs a frame before looking at the components.
 * Turning shadows back on must give each light the type it began with.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessLayer.h"
#include "game/profile/DeviceInfoManager.h"
#include "game/profile/PlayerDataManager.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::LightShadows;
using DeviceTier = testsupport::AppFixture;

TEST_F(DeviceTier, SwitchesRestoreEachLightsOwnShadowTypeAndFollowTheCameraSetting) {
    auto makeLight = [](LightShadows type) {
        auto* go = engine::GameObject::Create("Light");
        // The object wakes only when its shadow type is set and both controllers are attached, so
        // they start from a finished light.
        go->SetActive(false);
        auto* light = go->AddComponent<engine::Light>();
        light->shadows = type;
        go->AddComponent<LightShadowController>();
        go->AddComponent<LowDeviceLight>();
        go->SetActive(true);
        return light;
    };
    auto* hard = makeLight(LightShadows::Hard);
    // Two different types are needed: restoring one fixed type would satisfy only one of the
    // lights.
    auto* soft = makeLight(LightShadows::Soft);
    auto* camObj = engine::GameObject::Create("Camera");
    camObj->SetActive(false);
    auto* post = camObj->AddComponent<engine::PostProcessLayer>();
    camObj->AddComponent<CameraEffectController>();
    camObj->SetActive(true);

    RunFrames(1);
    EXPECT_EQ(hard->shadows, LightShadows::Hard);
    EXPECT_FALSE(post->Enabled()) << "post-processing is off on a fresh install";

    PlayerDataManager::SetShadowOpen(false);
    PlayerDataManager::SetCameraEffectOpen(true);
    RunFrames(1);
    EXPECT_EQ(hard->shadows, LightShadows::None);
    EXPECT_EQ(soft->shadows, LightShadows::None);
    EXPECT_TRUE(post->Enabled());

    PlayerDataManager::SetShadowOpen(true);
    RunFrames(1);
    EXPECT_EQ(hard->shadows, LightShadows::Hard);
    EXPECT_EQ(soft->shadows, LightShadows::Soft);
    EXPECT_FALSE(DeviceInfoManager::IsLowDevice());
}
