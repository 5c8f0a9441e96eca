#pragma once
// LevelLauncher: the first object of the game scene. It turns the launch options into the
// level choice before LevelManager builds anything: the level (a key such as Story3) becomes
// LevelConfig::currentLevelUnit, the car (a catalogue index) becomes the selected car when the
// player owns it, and is driven for this run only when not. An unknown key is an error: it logs
// the valid keys and asks the app to quit with ExitCode(); so is a car the catalogue does not
// have, and a car without a load bed for a cargo level (it logs the cars that have one).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Crashline {

class CarConfig;
class LevelConfig;

class LevelLauncher : public engine::Behaviour {
  public:
    /// The scene that plays a level; a start with a level and no scene begins here.
    static constexpr const char* kGameScene = "cece";
    /// 0 after a normal start; kUnknownLevel when the level option named no listed level,
    /// kCarCannotCarry when the car option named a car that cannot take the cargo level's load.
    static int ExitCode();
    static constexpr int kUnknownLevel = 2;
    static constexpr int kCarCannotCarry = 3;
    /// The car option named no car of the catalogue.
    static constexpr int kUnknownCar = 4;
    /// Every key of the catalogue, story, time, cargo, then the free level ("Story1" ...).
    static std::vector<std::string> ListKeys(LevelConfig& config);
    /// Applies the launch options now (Awake does this); false when they are refused.
    static bool Launch();

  protected:
    void Awake() override;

  private:
    /// The car option: an owned car becomes the selected car, another one is driven this run only.
    static bool TakeCar(int car, CarConfig* cars);
};

}  // namespace Crashline
