#pragma once
// A plain menu and garage for playing levels end to end until the full menus exist:
// MinimalMenu lists the levels of every mode as buttons (made from a button template) and goes
// through the garage to the game; MinimalGarage shows the car that will be driven (the cargo car
// for a cargo level) on its stand and starts the chosen level. Both start the music.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
class Text;
}

namespace Crashline {

class LevelUnit;

class MinimalMenu : public engine::Behaviour {
  public:
    /// An inactive button with a Text child, cloned once per level.
    engine::Ref<engine::GameObject> buttonProto;
    /// One list per mode: story, time trial, cargo, free (each may sit in a scroll view; its
    /// height is set to fit its buttons).
    engine::Ref<engine::GameObject> storyColumn;
    engine::Ref<engine::GameObject> timeColumn;
    engine::Ref<engine::GameObject> transportationColumn;
    engine::Ref<engine::GameObject> freeColumn;
    /// The "continue" button: the level chosen last (the results' next level).
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::ui::Text> continueText;
    /// Vertical distance between buttons in canvas units.
    float rowHeight = 140;

    /// Chooses a level and goes to the garage.
    static void Choose(LevelUnit* unit);
    void ContinueButton();

  protected:
    void Start() override;
};

class MinimalGarage : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> levelText;
    /// The shown car's name (optional).
    engine::Ref<engine::ui::Text> carNameText;
    /// The car that will be driven, on its stand (set at run time).
    engine::Ref<engine::GameObject> showCar;
    /// Drives the shown car: it becomes the selected car, then the game scene loads.
    void StartButton();
    void HomeButton();

  protected:
    void Start() override;

  private:
    int shownIndex_ = -1;
};

}  // namespace Crashline
