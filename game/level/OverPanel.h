#pragma once
// OverPanel: the results. Show(win) opens them at once (title, outcome, analytics), fades them
// in after showDelayTime and hands over to the score view; the buttons come at the latest 10 s
// after opening, whatever the animations do.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/PersistentCall.h"

namespace engine::ui {
class Text;
class CanvasGroup;
}  // namespace engine::ui

namespace Crashline {

class OverScorePane;

class OverPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> buttonPane;
    engine::Ref<engine::GameObject> newModelMark;
    engine::Ref<OverScorePane> overScorePane;
    engine::Color winColor{1.0f, 0.82f, 0.2f, 1.0f};
    engine::Color lostColor{1.0f, 0.3f, 0.25f, 1.0f};
    /// Seconds (scaled) before the score view appears; the objectives may lengthen it. The
    /// game canvas template sets 1; 0 here keeps bare test stages immediate.
    float showDelayTime = 0;
    /// Calls bound in the scene when the run ends and the panel opens (the level-end interstitial).
    std::vector<engine::ui::PersistentCall> onShown;
    /// Keep the in-level display until the results appear (only the controls go).
    bool startNotHideGameUI = false;
    bool gameWin = false;
    /// The same outcome, as the run control reads it.
    bool isWin = false;
    bool isNewScore = false;
    /// The score view has opened: the score is read, records and coins are written.
    bool shown = false;
    /// The score and cups the score view judged (valid once shown).
    float resultScore = 0;
    int resultCups = 0;

    void Show(bool win);
    void ShowButton();
    void NextButton();
    void ReplayButton();
    void HomeButton();
    /// What every results button does with the ghost: the best run stored when this run set a
    /// new best, else the replay of a level without a best time.
    void SaveHistoy();

    /// Seconds after Show at which the buttons come regardless of the animations.
    static constexpr float kButtonsAtLatest = 10.0f;

  protected:
    void Update() override;

  private:
    void ShowResult();
    bool opened_ = false;
};

}  // namespace Crashline
