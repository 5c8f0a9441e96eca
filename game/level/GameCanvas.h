#pragma once
// The game scene's canvas and the panels the run control talks to: the start panel, the
// in-level game panel with its driving controls (HudPane), and the results (OverPanel).
// The level clock runs only while the game panel is active.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/common/SingletonComponent.h"

namespace Crashline {

/// The driving controls. Switching them off lets go of the car: steering and acceleration
/// return to 0.
class HudPane : public engine::Behaviour {
public:
    bool accelBrakeHidden = false;
    engine::Ref<engine::GameObject> accelButton;
    engine::Ref<engine::GameObject> brakeButton;
    /// Hides the accelerate and brake buttons (levels that drive on by themselves).
    void HideAccelBrake();

protected:
    void OnDisable() override;
};

/// The in-level panel: clock, progress, speed, controls and pause.
class GamePanel : public engine::Behaviour {
public:
    engine::Ref<HudPane> hudPane;
    /// Hides the driving controls and the in-level buttons.
    void HideUI();
};

/// The results. Show(isWin) brings them up after showDelayTime seconds of real time.
class OverPanel : public engine::Behaviour {
public:
    float showDelayTime = 0;
    bool startNotHideGameUI = false;
    bool isWin = false;
    bool shown = false;
    void Show(bool win);
    /// Brings the results up once the delay has passed (the canvas calls it every frame,
    /// since the results object itself stays inactive until then).
    void Tick();

private:
    bool pending_ = false;
    double showAt_ = 0;
};

class GameCanvas : public Orvo::Template::SingletonComponent<GameCanvas> {
public:
    engine::Ref<engine::GameObject> startPanel;
    engine::Ref<GamePanel> gamePanel;
    engine::Ref<OverPanel> overPanel;

    /// True while the game panel is active in the hierarchy.
    static bool GamePanelActive();
    static HudPane* Hud();
    static OverPanel* Over();
    /// The results as a win or a failure (nothing without a canvas).
    static void ShowResults(bool win);
    /// Makes the menu open on its first page next time.
    static void ClearMenuPage();

protected:
    void Update() override;
};

}  // namespace Crashline
