#pragma once
// The car catalogue of a scene (garage order); SelectCarID of the profile picks the car.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/common/SingletonComponent.h"
#include "game/vehicle/CarInfo.h"

namespace Crashline {

class CarConfig : public Orvo::Template::SingletonComponent<CarConfig> {
  public:
    std::vector<engine::Ref<CarInfo>> carInfoList;

    /// The template of the last entry whose carKey is `key`; nullptr when none matches.
    engine::GameObject* GetCarProto(const std::string& key) const;
    /// The selected entry's template; nullptr when SelectCarID is past the end.
    engine::GameObject* CurrentCarProto() const;
    /// The selected entry's key; the first entry's key when SelectCarID is past the end.
    std::string CurrentCarKey() const;
    int CurrentOwnCarCount() const;
    int CurrentTransportationCarCount() const;
    /// Index of the last cargo car in the catalogue (the one the garage shows for cargo levels); -1 if none.
    int LastTransportationCarIndex() const;
    /// The car a level is driven with: the cargo car on a cargo level (when the catalogue has one),
    /// otherwise `selected`.
    int CarIndexForLevel(bool cargoLevel, int selected) const;
    /// The selected entry, or nullptr when SelectCarID is outside the list.
    CarInfo* CurrentCarInfo() const;
};

}  // namespace Crashline
