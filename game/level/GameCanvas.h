#pragma once
// The game scene's canvas and the panels the run control talks to: the start panel, the
// in-level game panel with its driving controls (HudPane), and the results (OverPanel).
// The level clock runs only while the game panel is active.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/common/SingletonComponent.h"
#include "game/level/GamePanel.h"
#include "game/level/GameStartPanel.h"
#include "game/level/HudPane.h"
#include "game/level/OverPanel.h"

namespace engine::ui {
class RectTransform;
}

namespace Crashline {

class GameCanvas : public Orvo::Template::SingletonComponent<GameCanvas> {
  public:
    engine::Ref<engine::ui::RectTransform> rectSelf;
    /// The start panel's object (active when the scene starts).
    engine::Ref<engine::GameObject> startPanel;
    engine::Ref<GameStartPanel> gameStartPanel;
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
    /// Requests the end-of-level interstitial; bindable in the scene.
    void ShowAD();

  protected:
    void Start() override;
};

}  // namespace Crashline
