/*
 * Maps each profile value to one integer entry in the preference store, with a default for a
 * profile that has not set it. Setters share Put, which writes and saves; getters read the store
 * directly. The launch car and the defeat record live in static fields instead and go back to
 * their starting values through the process-state hook.
 */
#include "game/profile/PlayerDataManager.h"

#include "engine/core/ProcessState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"
#include "game/profile/DeviceInfoManager.h"  // IsLowDevice is inline: no link to game_vehicle

namespace Crashline {
namespace {
using engine::PlayerPrefs;
// Saves on every call, so two values set in a row cost two saves.
void Put(const char* key, int v) {
    PlayerPrefs::SetInt(key, v);
    PlayerPrefs::Save();
}
}  // namespace

int PlayerDataManager::launchCarID = -1;
int PlayerDataManager::levelModel = 0;
int PlayerDataManager::defeatCount = 0;
int PlayerDataManager::defeatId = -1;
// Repeats the initial values above, so a change to one of them has to be made in both places.
static engine::ProcessStateHook g_reset([] {
    PlayerDataManager::launchCarID = -1;
    PlayerDataManager::levelModel = 0;
    PlayerDataManager::defeatCount = 0;
    PlayerDataManager::defeatId = -1;
});

ENGINE_COMPONENT(PlayerDataManager) {}

int PlayerDataManager::SelectCarID() {
    return PlayerPrefs::GetInt("SelectCarID", 0);
}
void PlayerDataManager::SetSelectCarID(int v) {
    Put("SelectCarID", v);
}
int PlayerDataManager::DrivenCarID() {
    // Tests for zero or more because 0 is a real car id, the one SelectCarID gives by default;
    // only a negative value means no launch car.
    return launchCarID >= 0 ? launchCarID : SelectCarID();
}
int PlayerDataManager::Coins() {
    return PlayerPrefs::GetInt("GameCoins", 0);
}
void PlayerDataManager::SetCoins(int v) {
    Put("GameCoins", v);
}
int PlayerDataManager::Diamonds() {
    return PlayerPrefs::GetInt("GameDiamonds", 0);
}
void PlayerDataManager::SetDiamonds(int v) {
    Put("GameDiamonds", v);
}
bool PlayerDataManager::ShadowOpen() {
    // The device tier matters only while nothing is stored: once the player has chosen, the stored
    // 0 or 1 wins.
    return PlayerPrefs::GetInt("ShadowOpen", DeviceInfoManager::IsLowDevice() ? 0 : 1) != 0;
}
void PlayerDataManager::SetShadowOpen(bool v) {
    Put("ShadowOpen", v ? 1 : 0);
}
bool PlayerDataManager::CameraEffectOpen() {
    // Off until the player turns it on, whatever the device.
    return PlayerPrefs::GetInt("CameraEffectOpen", 0) != 0;
}
void PlayerDataManager::SetCameraEffectOpen(bool v) {
    Put("CameraEffectOpen", v ? 1 : 0);
}
int PlayerDataManager::StoryLevelPassed() {
    return PlayerPrefs::GetInt("StoryLevelPassed", 0);
}
void PlayerDataManager::SetStoryLevelPassed(int v) {
    Put("StoryLevelPassed", v);
}
int PlayerDataManager::TimeLevelPassed() {
    return PlayerPrefs::GetInt("TimeLevelPassed", 0);
}
void PlayerDataManager::SetTimeLevelPassed(int v) {
    Put("TimeLevelPassed", v);
}
int PlayerDataManager::TransportationLevelPassed() {
    return PlayerPrefs::GetInt("TransportationLevelPassed", 0);
}
void PlayerDataManager::SetTransportationLevelPassed(int v) {
    Put("TransportationLevelPassed", v);
}

}  // namespace Crashline
