/*
 * Looks cars up in the scene's catalogue, either by scanning carInfoList or by indexing it with
 * the profile's driven car id. CurrentCarInfo holds the bounds check that the other current-car
 * getters rely on. A car's id is its position in the list, so reordering entries changes which car
 * a given id means.
 */
#include "game/vehicle/CarConfig.h"

#include "engine/serial/Reflect.h"
#include "game/profile/PlayerDataManager.h"

namespace Crashline {

ENGINE_COMPONENT(CarConfig) {
    t.Field("carInfoList", &CarConfig::carInfoList);
}

engine::GameObject* CarConfig::GetCarProto(const std::string& key) const {
    engine::GameObject* found = nullptr;
    // The scan does not stop at a match: with duplicate keys the last one wins, even if its
    // template is nullptr.
    for (auto& info : carInfoList)
        if (info && info->carKey == key) found = info->CarProto();
    return found;
}

CarInfo* CarConfig::CurrentCarInfo() const {
    int id = PlayerDataManager::DrivenCarID();
    if (id < 0 || id >= static_cast<int>(carInfoList.size())) return nullptr;
    return carInfoList[static_cast<size_t>(id)].Get();
}

engine::GameObject* CarConfig::CurrentCarProto() const {
    CarInfo* info = CurrentCarInfo();
    return info ? info->CarProto() : nullptr;
}

std::string CarConfig::CurrentCarKey() const {
    if (CarInfo* info = CurrentCarInfo()) return info->carKey;
    if (!carInfoList.empty() && carInfoList[0]) return carInfoList[0]->carKey;
    return {};
}

int CarConfig::CurrentOwnCarCount() const {
    int n = 0;
    for (auto& info : carInfoList)
        if (info && info->IsCarUnlock()) ++n;
    return n;
}

int CarConfig::LastTransportationCarIndex() const {
    int found = -1;
    for (size_t i = 0; i < carInfoList.size(); ++i)
        if (carInfoList[i] && carInfoList[i]->useTransportation) found = static_cast<int>(i);
    return found;
}

int CarConfig::CarIndexForLevel(bool cargoLevel, int selected) const {
    // With cargo cars at 2 and 5, a cargo level gives 5 whatever was selected; -1 leaves the
    // selection alone.
    int cargo = cargoLevel ? LastTransportationCarIndex() : -1;
    return cargo >= 0 ? cargo : selected;
}

int CarConfig::CurrentTransportationCarCount() const {
    int n = 0;
    for (auto& info : carInfoList)
        if (info && info->IsCarUnlock() && info->useTransportation) ++n;
    return n;
}

}  // namespace Crashline
