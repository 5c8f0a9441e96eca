#pragma once
// LevelManager: runs one level in the game scene. It builds the chosen level (or the scene's
// own), keeps the level clock and the time limit, ends the run exactly once in a win or a
// failure, and replaces a wrecked car on request.
#include <string>

#include "engine/core/GameObject.h"
#include "game/common/SingletonComponent.h"
#include "game/level/LevelUnit.h"

namespace Crashline {

class CarController;

class LevelManager : public Orvo::Template::SingletonComponent<LevelManager> {
  public:
    engine::Ref<engine::GameObject> levelUnit;  ///< template of the level to build
    engine::Ref<engine::GameObject> testCar;    ///< car template when the catalogue gives none
    engine::Ref<LevelUnit> currentUnit;
    float gameTime = 0;
    float historyTime = 0;
    bool isOver = false;
    bool stopTime = false;
    std::string failText = "挑战超时";
    /// How the run ended (valid once isOver).
    bool isWin = false;

    void CreateLevel();
    void GameWin();
    void GameFail(const std::string& failText);
    void TimeUp();
    void CarDestroy();
    void GoodsLost();
    void RepairCar();
    /// The run's score by level type (time, jump distance, damage, count).
    float LevelScore() const;
    /// timeLimit - gameTime, not below 0.
    float liftTime() const;

    /// After the objective managers and cars have moved this frame.
    int UpdateOrder() const override { return 100; }

  protected:
    /// The level's damage factor, the jump level's ignore height and the final jump's watch
    /// move to a car that replaced a wreck.
    void HandOverToRepairedCar(LevelUnit& unit, CarController& fresh);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

/// The three scene switches.
class SceneDataManager {
  public:
    /// With GoMenu the menu opens on its first page.
    static void MenuScene(bool GoMenu);
    static void GameScene();
    static void CarRoom();
};

}  // namespace Crashline
