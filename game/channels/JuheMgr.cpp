/*
 * Registers a channel whose advert requests do nothing: Awake copies the ids from the config, then
 * fills the front door with a constant readiness answer and empty actions.
 */
#include "game/channels/JuheMgr.h"

#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"
#include "game/services/SdkPosConfig.h"

namespace Crashline {
namespace {
engine::Ref<JuheMgr> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });
}  // namespace

ENGINE_COMPONENT(JuheMgr) {
    t.Field("RewardPosId", &JuheMgr::RewardPosId)
        .Field("Inter_VideoPosId", &JuheMgr::Inter_VideoPosId)
        .Field("BannerPosId", &JuheMgr::BannerPosId)
        .Field("SplashPosId", &JuheMgr::SplashPosId);
}

JuheMgr* JuheMgr::Instance() {
    return g_instance.Get();
}

void JuheMgr::Awake() {
    g_instance = this;
    RewardPosId = TMIDConfig::GetData("RewardPosId");
    Inter_VideoPosId = TMIDConfig::GetData("Inter_VideoPosId");
    BannerPosId = TMIDConfig::GetData("BannerPosId");
    SplashPosId = TMIDConfig::GetData("SplashPosId");
    // The empty actions still fill every slot, so callers need no special case for this channel.
    TakeFrontDoor(
        &JuheMgr::IsRewardReady, [] {}, [] {}, [] {}, [] {}, [] {}, [] {});
}

void JuheMgr::OnDestroy() {
    ChannelBridge::OnDestroy();
    // Clears the entry only if it is still this object's, in case a later Awake replaced it.
    if (g_instance.Get() == this) g_instance = nullptr;
}

}  // namespace Crashline
