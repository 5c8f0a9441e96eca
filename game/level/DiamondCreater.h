#pragma once
// Diamonds and cargo. Each diamond is a one-time pickup (its stored flag keeps it gone in
// every later play); a cargo stack rides on the cargo truck and the run fails when an item
// slides more than 3 m (horizontally) from its load point.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class DiamondObjectUnit;

class DiamondCreater : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> diamondProto;
    engine::Ref<engine::GameObject> diamondBreakProto;
    std::string createrKey = "Gobi";
    std::vector<engine::Ref<DiamondObjectUnit>> diamondList;

    /// Replaces every placeholder mesh below the creater by a diamond (at its first frame).
    void CreateDiamond();
    /// Credits one diamond and stores it as taken.
    void GetDiamond(int diamondID);
    void SetDiamondIsGet(int diamondID, bool value) const;
    bool GetDiamondIsGet(int diamondID) const;
    /// Diamonds taken now or in an earlier play.
    int GotDiamondCount() const;
    /// The creater of the running level (nullptr outside a level or without diamonds).
    static DiamondCreater* Current();

  protected:
    void Start() override;
};

class DiamondObjectUnit : public engine::Behaviour {
  public:
    int diamondID = 0;
    void Init(int id);
    void GetDiamond();
    void OnTriggerEnter(engine::Collider* other) override;

  private:
    engine::Ref<DiamondCreater> creater_;
    friend class DiamondCreater;
};

/// The root of a level's cargo stack; its rigid bodies are the cargo.
class LevelTransportationPoint : public engine::Behaviour {};
class TransportationGoodsUnit : public engine::Behaviour {
  public:
    /// m of horizontal distance from the load point that loses the item.
    static constexpr float kLostDistance = 3.0f;

  protected:
    void Update() override;
};

/// On a cargo truck: loads the level's stack at its first frame.
class CarTransportationController : public engine::Behaviour {
  public:
    std::vector<engine::Ref<TransportationGoodsUnit>> goodsList;
    void GetGoods();

  protected:
    void Start() override;
};

/// Hides its own object when the level starts.
class ObjectStartHide : public engine::Behaviour {
  protected:
    void Awake() override;
};

}  // namespace Crashline
