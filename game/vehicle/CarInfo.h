#pragma once
// One entry of the car catalogue: its name, its two templates ("Protos/Car/<fileName>" to
// drive, "Protos/CarShow/<fileName>" for the garage), how it is obtained and its garage bars.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

struct CarAttribute {
    std::string specialTitle;
    int speed = 0;
    int power = 0;
    int controllability = 0;
    int mass = 0;
};

class CarInfo : public engine::Behaviour {
  public:
    enum class BuyType { Coins = 0, Diamond = 1, ChallengeLevel = 2, Lock = 3, PlayDay = 4 };

    std::string showName;
    std::string fileName;
    std::string carKey;
    BuyType buyType = BuyType::Coins;
    int buyValue = 0;
    int videoTimes = 0;
    CarAttribute carAttribute;
    bool useTransportation = false;

    /// The drivable template, or nullptr when it is missing.
    engine::GameObject* CarProto() const;
    /// The garage display template, or nullptr.
    engine::GameObject* CarShowProto() const;
    bool IsCarHaveBuy() const;
    void SetIsCarHaveBuy(bool v) const;
    int CarVideoTimes() const;
    /// Stores the count; reaching videoTimes also stores ownership.
    void SetCarVideoTimes(int v) const;
    /// Owned: ChallengeLevel cars by story progress (or the flag), free Coins cars always,
    /// every other car by its stored flag.
    bool IsCarUnlock() const;
};

}  // namespace Crashline
