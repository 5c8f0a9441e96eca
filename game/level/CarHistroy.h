#pragma once
// CarHistroy: turns a car object into the best-run ghost and moves it along the stored path.
// The ghost has no controller, no behaviour but this one, no colliders and kinematic bodies
// (it neither collides, falls nor passes gates), and draws through its own faded copies of
// its materials, so the player's car of the same model stays opaque.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/HistoryBestManager.h"

namespace Crashline {

class CarHistroy : public engine::Behaviour {
  public:
    /// The path replayed.
    HistoryBestManager::HistoryList histroyList;
    /// Index of the sample being approached.
    int historyID = 0;
    /// The ghost's opacity (0 until the run clock starts).
    float alpha = 0;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    /// The pieces the best run's car lost, replayed at their moments; the next one to fall.
    HistoryBestManager::DamageList histroyDamage;
    int damageID = 0;

    /// Seconds a fallen piece tumbles before it is gone.
    static constexpr float kPieceFallTime = 2.0f;

    /// Strips the car down to a ghost, invisible, at the first sample of the manager's best run.
    void Init();
    /// The same for another run's path and lost pieces (the author run's ghost).
    void Init(const HistoryBestManager::HistoryList& path, const HistoryBestManager::DamageList& damage);
    /// Every material of the ghost to colour (1, 1, 1, alpha) in the fading mode.
    void SetMatelAlpha(float alpha);

    /// Opacity once the run clock passes kShowAfter seconds.
    static constexpr float kVisibleAlpha = 0.2f;
    static constexpr float kShowAfter = 0.1f;

    int UpdateOrder() const override { return 110; }

  protected:
    void Update() override;

  private:
    struct FallingPiece {
        engine::Ref<engine::Transform> piece;
        engine::Vector3 velocity;
        engine::Vector3 spin;  ///< degrees per second about x, y, z
        float age = 0;
    };
    void Place();
    void ReplayDamage(float t);
    void DropPiece(engine::Transform* piece);
    std::vector<engine::Ref<engine::Transform>> parts_;
    std::vector<engine::Ref<engine::Transform>> wheels_;
    std::vector<FallingPiece> falling_;
    engine::Vector3 lastPosition_;
    engine::Vector3 velocity_;
};

}  // namespace Crashline
