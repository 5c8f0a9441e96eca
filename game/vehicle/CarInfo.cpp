/*
 * Loads a car's templates by file name and keeps its ownership and video count in PlayerPrefs. The
 * stored keys end in carKey, so changing a carKey loses the saved state, and two entries with the
 * same key share it. IsCarUnlock combines the stored flag with the buy type and story progress.
 */
#include "game/vehicle/CarInfo.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/Resources.h"
#include "game/profile/PlayerDataManager.h"

namespace Crashline {

using BT = CarInfo::BuyType;
ENGINE_ENUM(BuyType, BT,
            {{BT::Coins, "Coins"},
             {BT::Diamond, "Diamond"},
             {BT::ChallengeLevel, "ChallengeLevel"},
             {BT::Lock, "Lock"},
             {BT::PlayDay, "PlayDay"}});

ENGINE_RECORD(CarAttribute) {
    t.Field("specialTitle", &CarAttribute::specialTitle)
        .Field("speed", &CarAttribute::speed)
        .Field("power", &CarAttribute::power)
        .Field("controllability", &CarAttribute::controllability)
        .Field("mass", &CarAttribute::mass);
}

ENGINE_COMPONENT(CarInfo) {
    t.Field("showName", &CarInfo::showName)
        .Field("fileName", &CarInfo::fileName)
        .Field("carKey", &CarInfo::carKey)
        .Field("buyType", &CarInfo::buyType)
        .Field("buyValue", &CarInfo::buyValue)
        .Field("videoTimes", &CarInfo::videoTimes)
        .Field("carAttribute", &CarInfo::carAttribute)
        .Field("useTransportation", &CarInfo::useTransportation);
}

engine::GameObject* CarInfo::CarProto() const {
    if (fileName.empty()) return nullptr;
    return engine::Resources::LoadTemplate("Protos/Car/" + fileName);
}

engine::GameObject* CarInfo::CarShowProto() const {
    if (fileName.empty()) return nullptr;
    return engine::Resources::LoadTemplate("Protos/CarShow/" + fileName);
}

bool CarInfo::IsCarHaveBuy() const {
    return engine::PlayerPrefs::GetInt("IsCarHaveBuy" + carKey, 0) != 0;
}

void CarInfo::SetIsCarHaveBuy(bool v) const {
    engine::PlayerPrefs::SetInt("IsCarHaveBuy" + carKey, v ? 1 : 0);
    engine::PlayerPrefs::Save();
}

int CarInfo::CarVideoTimes() const {
    return engine::PlayerPrefs::GetInt("CarVideoTimes" + carKey, 0);
}

void CarInfo::SetCarVideoTimes(int v) const {
    engine::PlayerPrefs::SetInt("CarVideoTimes" + carKey, v);
    engine::PlayerPrefs::Save();
    // Ownership is only granted here: storing a smaller count later does not take the car away.
    // With videoTimes at 3, a count of 2 leaves the flag untouched and 3 sets it.
    if (v >= videoTimes) SetIsCarHaveBuy(true);
}

bool CarInfo::IsCarUnlock() const {
    // For these cars buyValue is compared with story progress, not a price: at 10, progress of 9
    // leaves the car locked unless the flag is set, and 10 unlocks it without writing the flag.
    if (buyType == BuyType::ChallengeLevel)
        return PlayerDataManager::StoryLevelPassed() >= buyValue || IsCarHaveBuy();
    // A free car needs no stored flag, so it is available on an empty profile; IsCarHaveBuy can
    // still be false for it.
    if (buyType == BuyType::Coins && buyValue == 0) return true;
    return IsCarHaveBuy();
}

}  // namespace Crashline
