#pragma once
// GamePanel: the in-level panel (display, driving controls, pause and the exit buttons), and
// PausePanel, which nearly stops time while it is up. Activating the game panel starts the
// level clock; its first activation counts the play for analytics.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class HudPane;
class GameUIShowPane;

class PausePanel : public engine::Behaviour {
  public:
    /// The time scale restored on resume.
    float timeScale = 1;
    /// Pauses at a time scale of 0.00001 (frames keep running) and hides the markers.
    void Show();
    /// Bound to the resume button.
    void Close();

  private:
    float displayAlpha_ = 1;
};

class GamePanel : public engine::Behaviour {
  public:
    engine::Ref<GameUIShowPane> uIShowPane;
    engine::Ref<HudPane> hudPane;
    engine::Ref<PausePanel> pausePanel;

    /// Fades out the display and the controls and switches the controls off (the car runs on
    /// without input). Used by the jump and destruction finales.
    void HideUI();

    void PauseButton();
    /// To the garage; counts as a failed level.
    void CarRoomButton();
    /// Restarts the level scene; counts as a failed level.
    void ReplayButton();
    /// To the menu's first page; counts as a failed level.
    void HomeButton();

    /// Time scale while paused.
    static constexpr float kPausedTimeScale = 0.00001f;

  protected:
    void Start() override;
    void Update() override;

  private:
    void ReportLeave();
};

}  // namespace Crashline
