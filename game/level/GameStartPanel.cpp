/*
 * Runs the opening of a level as a chain of tweens and delayed calls. Start freezes the car, hides
 * the markers and drops the title card, and StartCameraShow picks up the course camera shortly
 * after. A press accepted by StartButton sends that camera back, and Update waits for it to
 * finish; without a camera the count begins at once. StartBeginTime schedules itself again for
 * each number, then StartGO leads to StartGame, which undoes what Start froze and hid. The flags
 * canStart, pressed_ and inert_ decide whether a press counts.
 */
#include "game/level/GameStartPanel.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/navigation/NavigationMarkerLayer.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/FadeTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/AutoPlayer.h"
#include "game/level/GameCanvas.h"
#include "game/level/GameText.h"
#include "game/level/LevelManager.h"
#include "game/ui/SoundManager.h"
#include "game/vehicle/CameraManager.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

ENGINE_COMPONENT(GameStartPanel) {
    t.Field("titleText", &GameStartPanel::titleText)
        .Field("missionText", &GameStartPanel::missionText)
        .Field("canvasGroup", &GameStartPanel::canvasGroup)
        .Field("startPane", &GameStartPanel::startPane)
        .Field("timeText", &GameStartPanel::timeText)
        .Field("dirdectStartButton", &GameStartPanel::dirdectStartButton)
        .Method("StartButton", &GameStartPanel::StartButton);
}

namespace {
void SetAlpha(engine::ui::Text* text, float a) {
    engine::Color c = text->color;
    c.a = a;
    text->color = c;
}
}  // namespace

void GameStartPanel::Start() {
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    // Without a level the scene is a bare stage: nothing to introduce or count down.
    if (!unit) {
        // canStart is true by default, so this flag is what keeps StartButton from starting a
        // count on a bare stage.
        inert_ = true;
        return;
    }
    if (timeText) timeText->GetGameObject()->SetActive(false);
    if (dirdectStartButton) dirdectStartButton->SetActive(false);

    if (titleText) titleText->text = GameText::LevelTitle(*unit);
    if (engine::ui::Text* mission = missionText.Get()) {
        mission->text = GameText::Text(unit->levelMission);
        if (engine::Transform* frame = mission->GetTransform()->Parent())
            frame->GetGameObject()->SetActive(!unit->levelMission.empty());
    }

    if (CarController* car = CarController::Instance()) car->FreezeMove();
    engine::NavigationMarkerLayer::Instance().SetVisible(false);

    // The title card drops in from above and bounces; the start button unlocks as it lands.
    canStart = false;
    // The card is placed by its rect (layout has not run on the first frame, so its world
    // position is not final yet): it starts 1000 canvas units above its place.
    engine::Transform* cardT = titleText ? titleText->GetTransform()->Parent() : nullptr;
    engine::ui::RectTransform* card =
        cardT ? cardT->GetGameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (card) {
        // Saved before the card is moved, because the tween below uses titlePos as its end point.
        // A resting y of 200 makes the card start at 1200 and fall back to 200.
        titlePos = {card->anchoredPosition().x, card->anchoredPosition().y, 0};
        card->anchoredPosition = {titlePos.x, titlePos.y + 1000.0f};
    }
    if (canvasGroup) canvasGroup->alpha = 0;
    auto landed = [self = engine::Ref<GameStartPanel>(this)] {
        GameStartPanel* p = self.Get();
        if (!p) return;
        p->canStart = true;
        if (p->canvasGroup) engine::DOFade(p->canvasGroup.Get(), 1.0f, 0.3f).SetEase(engine::Ease::InSine);
    };
    // The 0.1 s delay plus 1 s of fall lands the card at 1.1 s, which is also the wait used when
    // there is no card, so the button unlocks at the same moment either way.
    if (card) {
        engine::Ref<engine::ui::RectTransform> ref(card);
        engine::Tween::To([ref] { return ref ? ref->anchoredPosition() : engine::Vector2{}; },
                          [ref](engine::Vector2 v) {
                              if (ref) ref->anchoredPosition = v;
                          },
                          engine::Vector2{titlePos.x, titlePos.y}, 1.0f)
            .SetTarget(card)
            .SetDelay(0.1f)
            .SetEase(engine::Ease::OutBounce)
            .OnComplete(landed);
    } else
        Invoke("TitleLanded", 1.1f, landed);

    Invoke("StartCamera", 0.01f, [this] { StartCameraShow(); });
}

void GameStartPanel::StartCameraShow() {
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    CameraManager* rig = CameraManager::Instance();
    // Returning here leaves startCamera empty, and StartButton then goes straight to the count.
    if (!unit || !unit->startCameraTarget || !rig) return;
    rig->ShowStartCamera(unit->startCameraTarget.Get());
    startCamera = rig->startCamera;
}

void GameStartPanel::StartButton() {
    if (!canStart || pressed_ || inert_) return;
    // Not cleared again, so a second press cannot start a second count beside the first.
    pressed_ = true;
    AutoPlayer::NotePress("start");
    if (startPane) startPane->SetActive(false);
    // backCar only asks the camera to return; Update starts the count once backCarFinish is set.
    if (StartCamera* cam = startCamera.Get())
        cam->backCar = true;
    else
        StartBeginTime();
    if (dirdectStartButton) dirdectStartButton->SetActive(true);
    SoundManager::ButtonSound();
}

void GameStartPanel::Update() {
    StartCamera* cam = startCamera.Get();
    if (cam && cam->backCarFinish) {
        // Cleared first, so the next frame does not see the finished flag again and restart the
        // count.
        startCamera = {};
        StartBeginTime();
    }
}

void GameStartPanel::StartBeginTime() {
    engine::ui::Text* text = timeText.Get();
    // The 3.3 s below match the normal path: three numbers take 0.5 s of tween and 0.5 s of wait
    // each, and GO grows for 0.3 s before StartGame is called.
    if (!text) {
        // No count-down text to animate: keep the rhythm so the car is still released on time.
        Invoke("StartGO", 3.3f, [this] { StartGame(); });
        return;
    }
    countStarted_ = true;
    text->GetGameObject()->SetActive(true);
    text->text = std::to_string(startTime);
    SetAlpha(text, 0);
    text->GetTransform()->SetLocalScale({5, 5, 5});
    engine::DOFade(text, 1.0f, 0.5f).SetEase(engine::Ease::InSine);
    engine::DOScale(text->GetTransform(), 1.0f, 0.5f)
        .SetEase(engine::Ease::InSine)
        .OnComplete([self = engine::Ref<GameStartPanel>(this)] {
            GameStartPanel* p = self.Get();
            if (!p) return;
            // Counted down after the number is shown: 3, 2 and 1 each appear, and reaching 0 calls
            // StartGO instead of another round.
            p->startTime -= 1;
            if (p->startTime <= 0)
                p->Invoke("StartGO", 0.5f, [p] { p->StartGO(); });
            else
                p->Invoke("StartBeginTime", 0.5f, [p] { p->StartBeginTime(); });
        });
}

void GameStartPanel::StartGO() {
    engine::ui::Text* text = timeText.Get();
    if (!text) return;
    text->text = GameText::Text(GameText::CountDownGo);
    engine::DOFade(text, 0.0f, 0.5f).SetEase(engine::Ease::InSine);
    // The follow-up hangs on the 0.3 s scale, not the 0.5 s fade, so the car is released while GO
    // is still fading. HideAll comes 1 s later, when the fade is over.
    engine::DOScale(text->GetTransform(), 5.0f, 0.3f)
        .SetEase(engine::Ease::InSine)
        .OnComplete([self = engine::Ref<GameStartPanel>(this)] {
            GameStartPanel* p = self.Get();
            if (!p) return;
            p->StartGame();
            p->Invoke("HideAll", 1.0f, [p] { p->HideAll(); });
        });
}

// Reached from StartGO or, when there is no count-down text, from the delayed call in
// StartBeginTime.
void GameStartPanel::StartGame() {
    if (dirdectStartButton) dirdectStartButton->SetActive(false);
    if (CarController* car = CarController::Instance()) car->FreezeNone();
    if (GameCanvas* canvas = GameCanvas::Instance())
        if (canvas->gamePanel) canvas->gamePanel->GetGameObject()->SetActive(true);
    engine::NavigationMarkerLayer::Instance().SetVisible(true);
    if (CameraManager* rig = CameraManager::Instance()) rig->HideStartCamera();
}

void GameStartPanel::HideAll() {
    GetGameObject()->SetActive(false);
}

}  // namespace Crashline
