/*
 * Ends a run on screen. Show latches the outcome, stops the level clock, clears the in-level
 * display and sets two timers: ShowResult after showDelayTime, and ShowButton as a fallback.
 * ShowResult hands over to OverScorePane, which writes the records, sets isNewScore here and calls
 * ShowButton once its animations are through. The button handlers then request the next scene,
 * store the ghost through SaveHistoy, play the click and ask for the ad.
 */
#include "game/level/OverPanel.h"

#include "engine/core/Time.h"
#include "engine/navigation/NavigationMarkerLayer.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/FadeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/analytics/TMAnalyst.h"
#include "game/level/GameCanvas.h"
#include "game/level/GameText.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelManager.h"
#include "game/level/OverScorePane.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_COMPONENT(OverPanel) {
    t.Field("canvasGroup", &OverPanel::canvasGroup)
        .Field("titleText", &OverPanel::titleText)
        .Field("nameText", &OverPanel::nameText)
        .Field("nextButton", &OverPanel::nextButton)
        .Field("buttonPane", &OverPanel::buttonPane)
        .Field("newModelMark", &OverPanel::newModelMark)
        .Field("overScorePane", &OverPanel::overScorePane)
        .Field("winColor", &OverPanel::winColor)
        .Field("lostColor", &OverPanel::lostColor)
        .Field("showDelayTime", &OverPanel::showDelayTime)
        .Field("startNotHideGameUI", &OverPanel::startNotHideGameUI)
        .Field("onShown", &OverPanel::onShown)
        .Method("NextButton", &OverPanel::NextButton)
        .Method("ReplayButton", &OverPanel::ReplayButton)
        .Method("HomeButton", &OverPanel::HomeButton);
}

namespace {
LevelUnit* CurrentUnit() {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->currentUnit.Get() : nullptr;
}
}  // namespace

void OverPanel::Show(bool win) {
    // The first outcome stands: a later call, such as a crash after the finish, changes nothing
    // and sets no second pair of timers.
    if (opened_) return;
    opened_ = true;
    GetGameObject()->SetActive(true);
    gameWin = isWin = win;
    LevelManager* lm = LevelManager::Instance();
    if (lm) lm->stopTime = true;
    if (buttonPane) buttonPane->SetActive(false);

    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (GamePanel* game = canvas->gamePanel.Get()) {
            // With the flag set, the game panel itself stays active without its hudPane until
            // ShowResult switches it off.
            if (startNotHideGameUI) {
                if (game->hudPane) game->hudPane->GetGameObject()->SetActive(false);
            } else {
                game->GetGameObject()->SetActive(false);
            }
        }
    }
    engine::NavigationMarkerLayer::Instance().SetVisible(false);
    // The delays and fades below run on scaled time, so a run that ended in slow motion would
    // otherwise stretch them.
    engine::Time::SetTimeScale(1);

    LevelUnit* unit = CurrentUnit();
    if (unit && nameText) {
        nameText->text = GameText::LevelTitle(*unit);
    }
    if (titleText) {
        titleText->text = GameText::Text(win ? GameText::Win : GameText::Lost);
        titleText->color = win ? winColor : lostColor;
    }
    if (nextButton) nextButton->SetActive(win);
    if (unit) {
        if (win)
            TMAnalyst::FinishLevel(unit->LevelKey());
        else
            TMAnalyst::FailLevel(unit->LevelKey());
    }

    Invoke("ShowResult", showDelayTime, [this] { ShowResult(); });
    // The panel is active from the start but transparent. With a delay of 1 the fade runs from 1 s
    // to 1.5 s, starting together with ShowResult.
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        engine::DOFade(canvasGroup.Get(), 1.0f, 0.5f).SetDelay(showDelayTime).SetEase(engine::Ease::InSine);
    }
    Invoke("ShowButton", kButtonsAtLatest, [this] { ShowButton(); });
    engine::ui::InvokePersistentCalls(onShown, "onShown of " + GetGameObject()->Name());
}

void OverPanel::ShowResult() {
    if (GameCanvas* canvas = GameCanvas::Instance())
        if (canvas->gamePanel) canvas->gamePanel->GetGameObject()->SetActive(false);
    // The score view fills resultScore and resultCups during this call, so shown may be set only
    // afterwards; whoever waits for it then reads final values.
    if (OverScorePane* score = overScorePane.Get()) score->Show();
    shown = true;
    // A failure has no bar and no coins to wait for: its buttons come with the reason.
    if (!gameWin) ShowButton();
}

// Can run more than once per opening, from the score view, a failure or the fallback timer, so
// anything added here must bear repetition.
void OverPanel::ShowButton() {
    if (buttonPane) buttonPane->SetActive(true);
    LevelUnit* unit = CurrentUnit();
    if (unit && unit->levelModel == LevelUnit::LevelModel::Story) LevelHooks::CheckStoryLevelPassPop();
}

void OverPanel::Update() {
    if (!newModelMark) return;
    LevelUnit* unit = CurrentUnit();
    bool show = unit && unit->levelModel == LevelUnit::LevelModel::Story && LevelHooks::AnyModelNew();
    // Compared first, so SetActive is called on a change and not on each frame.
    if (newModelMark->ActiveSelf() != show) newModelMark->SetActive(show);
}

void OverPanel::SaveHistoy() {
    if (isNewScore)
        LevelHooks::SaveBestHistroy();
    else
        LevelHooks::SaveReplay();
}

void OverPanel::HomeButton() {
    SceneDataManager::MenuScene(true);
    SaveHistoy();
    SoundManager::ButtonSound();
    AdManager::ShowOverAD();
}

void OverPanel::ReplayButton() {
    SceneDataManager::CarRoom();
    SaveHistoy();
    SoundManager::ButtonSound();
    AdManager::ShowOverAD();
}

void OverPanel::NextButton() {
    LevelUnit* unit = CurrentUnit();
    if (unit && unit->levelModel != LevelUnit::LevelModel::Free) {
        LevelConfig* config = LevelConfig::Instance();
        std::vector<LevelUnit*> list = config ? config->ListOf(unit->levelModel) : std::vector<LevelUnit*>{};
        // levelID counts from 1 and the list from 0, so list[levelID] is the following level. In a
        // list of 10, level 3 leads to list[3], the fourth, while level 10 fails the range check
        // and goes home. A missing config gives an empty list and ends the same way.
        if (unit->levelID < 1 || unit->levelID >= static_cast<int>(list.size()) || !list[unit->levelID]) {
            // The mode's last level: home, keeping what the results made of the run (a won
            // run is reported as won and its best run stored).
            HomeButton();
            return;
        }
        LevelConfig::currentLevelUnit = list[unit->levelID];
    }
    SceneDataManager::MenuScene(false);
    SaveHistoy();
    SoundManager::ButtonSound();
    AdManager::ShowOverAD();
}

}  // namespace Crashline
