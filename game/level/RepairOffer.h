#pragma once
// RepairOffer: on a level without a time limit nothing ends a run whose car lies on its roof,
// so once the car has been tipped over and standing still for a moment the HUD offers a fresh
// car where the old one lies (the K key does the same at any time).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class CarController;

class RepairOffer : public engine::Behaviour {
  public:
    /// The offer's button, shown while the car is stuck.
    engine::Ref<engine::GameObject> offer;
    /// s of scaled time the car must stay stuck before the offer shows; typically 2.
    float stuckSeconds = 2;
    /// A car whose up axis has less than this upward part is tipped over (0.5 = 60 degrees).
    float tippedUp = 0.5f;
    /// m/s below which a tipped car counts as not moving.
    float stillSpeed = 1;

    /// The car is tipped over and not moving (any level).
    static bool IsStuck(const CarController& car, float tippedUp, float stillSpeed);
    /// Whether the offer is up now.
    bool Offered() const;
    /// Bound to the offer's button: the fresh car, and the offer goes away.
    void Repair();

  protected:
    void Start() override;
    void Update() override;

  private:
    float stuckFor_ = 0;
};

}  // namespace Crashline
