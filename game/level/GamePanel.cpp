/*
 * Runs the in-level panel: it reports the start of a play, toggles the pause and handles the three
 * ways out of a run. Pausing saves the time scale and the display's opacity, and closing the pause
 * puts both back. Each exit button first returns the time scale to 1, and ReportLeave records the
 * failure and saves the replay.
 */
#include "game/level/GamePanel.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavigationMarkerLayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/FadeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/AdManager.h"
#include "game/analytics/TMAnalyst.h"
#include "game/level/GameUIShowPane.h"
#include "game/level/HudPane.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelManager.h"
#include "game/profile/Controls.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_COMPONENT(PausePanel) {
    t.Method("Close", &PausePanel::Close);
}
ENGINE_COMPONENT(GamePanel) {
    t.Field("uIShowPane", &GamePanel::uIShowPane)
        .Field("hudPane", &GamePanel::hudPane)
        .Field("pausePanel", &GamePanel::pausePanel)
        .Method("PauseButton", &GamePanel::PauseButton)
        .Method("CarRoomButton", &GamePanel::CarRoomButton)
        .Method("ReplayButton", &GamePanel::ReplayButton)
        .Method("HomeButton", &GamePanel::HomeButton);
}

namespace {
/// The run's display (clock, checkpoint counter, speed) under the pause panel's title.
engine::ui::CanvasGroup* RunDisplay(PausePanel& pause) {
    // Close calls this after switching the pause object off, so the search has to include inactive
    // objects.
    GamePanel* game = pause.GetComponentInParent<GamePanel>(true);
    GameUIShowPane* show = game ? game->uIShowPane.Get() : nullptr;
    return show ? show->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}
}  // namespace

void PausePanel::Show() {
    GetGameObject()->SetActive(true);
    // Read before it is overwritten, so a run paused at half speed resumes at 0.5 and not at 1.
    timeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(GamePanel::kPausedTimeScale);
    engine::NavigationMarkerLayer::Instance().SetVisible(false);
    // The pause title takes the top of the screen: the display steps aside until the resume.
    if (engine::ui::CanvasGroup* display = RunDisplay(*this)) {
        // The opacity is remembered and not assumed to be 1, since HideUI may have faded the
        // display already.
        displayAlpha_ = display->alpha;
        display->alpha = 0;
    }
}

void PausePanel::Close() {
    engine::Time::SetTimeScale(timeScale);
    GetGameObject()->SetActive(false);
    engine::NavigationMarkerLayer::Instance().SetVisible(true);
    if (engine::ui::CanvasGroup* display = RunDisplay(*this)) display->alpha = displayAlpha_;
    SoundManager::ButtonSound();
}

void GamePanel::Start() {
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    if (!unit) return;
    const std::string key = unit->LevelKey();
    // PlayUnit is sent only while the level's flag is unset, whereas PlayCount and StartLevel go
    // out on each start of the panel.
    if (!unit->PlayLevel()) {
        unit->SetPlayLevel(true);
        TMAnalyst::Event("PlayUnit", key);
    }
    TMAnalyst::Event("PlayCount", key);
    TMAnalyst::StartLevel(key);
}

void GamePanel::Update() {
    // The pause key (Esc) and the pad's Start toggle the pause; B, the pad's back, resumes.
    PausePanel* pause = pausePanel.Get();
    bool paused = pause && pause->GetGameObject()->ActiveSelf();
    // Leaves the frame after closing: paused still holds the old state, so a pause press in the
    // same frame would otherwise run Close a second time.
    if (paused && engine::Input::GetPadButtonDown(engine::PadButton::B)) {
        pause->Close();
        return;
    }
    if (!Controls::Pressed(Controls::Action::Pause)) return;
    if (paused)
        pause->Close();
    else
        PauseButton();
}

void GamePanel::HideUI() {
    // The display fades over 0.3 s, but the controls vanish at once because their object is
    // switched off below.
    if (GameUIShowPane* show = uIShowPane.Get())
        if (show->canvasGroup) engine::DOFade(show->canvasGroup.Get(), 0.0f, 0.3f);
    if (HudPane* hud = hudPane.Get()) {
        if (hud->canvasGroup) hud->canvasGroup->alpha = 0;
        hud->GetGameObject()->SetActive(false);
    }
}

void GamePanel::PauseButton() {
    if (PausePanel* pause = pausePanel.Get()) pause->Show();
    SoundManager::ButtonSound();
}

// Leaving mid-run counts as a failure, and lets the ghost keep this run when there is no best yet.
void GamePanel::ReportLeave() {
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    if (!unit) return;
    TMAnalyst::FailLevel(unit->LevelKey());
    LevelHooks::SaveReplay();
}

void GamePanel::CarRoomButton() {
    // The time scale is global, so the near-zero pause value would otherwise carry over into the
    // garage.
    engine::Time::SetTimeScale(1);
    ReportLeave();
    SceneDataManager::CarRoom();
    SoundManager::ButtonSound();
}

void GamePanel::ReplayButton() {
    // Must come before the Invoke: at the paused scale of 0.00001, a 0.1 s delay counted in game
    // time would last 10,000 real seconds.
    engine::Time::SetTimeScale(1);
    // The reload waits 0.1 s, so the failure report, the replay save and the ad request below run
    // while this level is still loaded.
    Invoke("ReplayScene", 0.1f, [] {
        SoundManager::ButtonSound();
        if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
            engine::SceneManager::LoadScene(scene->Name());
    });
    ReportLeave();
    SoundManager::ButtonSound();
    AdManager::ShowOverAD();
}

void GamePanel::HomeButton() {
    // Restored first, as in the other exits, so that the menu does not open with time almost
    // stopped.
    engine::Time::SetTimeScale(1);
    SceneDataManager::MenuScene(true);
    ReportLeave();
    SoundManager::ButtonSound();
    AdManager::ShowOverAD();
}

}  // namespace Crashline
