#pragma once
// GameStartPanel: the level's opening. It holds the car still while the title card bounces in
// and the camera flies over the course, then counts 3, 2, 1, GO, releases the car and brings up
// the game panel (which starts the level clock). All its timing runs on scaled time.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine::ui {
class Text;
class CanvasGroup;
}  // namespace engine::ui

namespace Crashline {

class StartCamera;

class GameStartPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> titleText;
    /// Sits in a frame (its parent) that is hidden when the level has no mission.
    engine::Ref<engine::ui::Text> missionText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> startPane;
    /// The count-down text.
    engine::Ref<engine::ui::Text> timeText;
    /// Shown from the start press until the run starts; its action is bound in the scene.
    engine::Ref<engine::GameObject> dirdectStartButton;
    /// Where the title card rests (its anchored position; z unused).
    engine::Vector3 titlePos;
    /// The start button works (false during the title intro).
    bool canStart = true;
    engine::Ref<StartCamera> startCamera;
    /// The next count-down number.
    int startTime = 3;

    /// Bound to the start button; ignored during the intro and after the first press.
    void StartButton();

  protected:
    void Start() override;
    void Update() override;

  private:
    void StartCameraShow();
    void StartBeginTime();
    void StartGO();
    void StartGame();
    void HideAll();
    bool pressed_ = false;
    bool inert_ = false;
    bool countStarted_ = false;
};

}  // namespace Crashline
