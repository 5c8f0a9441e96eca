/*
 * Refreshes the driving display once a frame from the car and the current level. Update writes the
 * speed first, then picks the clock and the progress line by the level's type. Timed types go
 * through ShowTimeLeft, which also holds the red warning; the others print the elapsed time or
 * hide the clock.
 */
#include "game/level/GameUIShowPane.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/common/GameTool.h"
#include "game/level/CheckPointManager.h"
#include "game/level/DiamondCreater.h"
#include "game/level/GameText.h"
#include "game/level/LevelManager.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

ENGINE_COMPONENT(GameUIShowPane) {
    t.Field("canvasGroup", &GameUIShowPane::canvasGroup)
        .Field("timeText", &GameUIShowPane::timeText)
        .Field("otherText", &GameUIShowPane::otherText)
        .Field("speedText", &GameUIShowPane::speedText);
}

namespace {
const engine::Color kRed{1.0f, 0.2f, 0.15f, 1.0f};
const engine::Color kYellow{1.0f, 0.85f, 0.1f, 1.0f};
}  // namespace

void GameUIShowPane::ShowTimeLeft(float left) {
    engine::ui::Text* t = timeText.Get();
    if (!t) return;
    t->text = GameTool::TimeToString(left);
    // The flag is a latch: at 9.8 s left it is set, and a later value of 12 is still drawn red
    // because nothing here clears it.
    if (left <= kWarnTime) timeRed_ = true;
    if (timeRed_) t->color = kRed;
}

void GameUIShowPane::Update() {
    CarController* car = CarController::Instance();
    // Speed is shown without sign or decimals; 3.6 turns metres per second into km/h, so a velMag
    // of -10 reads 36.
    if (car && car->vehicleParent && speedText)
        speedText->text = fmt::format("{:.0f}", std::fabs(car->vehicleParent->velMag) * 3.6f);

    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    // Comes after the speed, which therefore works without a level.
    if (!unit) return;
    engine::ui::Text* other = otherText.Get();
    engine::ui::Text* time = timeText.Get();
    using LT = LevelUnit::LevelType;
    switch (unit->levelType) {
        case LT::CheckPoint:
        case LT::CheckPointTimeLimit:
        case LT::CheckPointJumpDistence: {
            CheckPointManager* course = unit->checkPointManager.Get();
            // In the air the line shows the jump instead (written once a frame: each new text lays
            // the HUD out again).
            bool jumping = unit->levelType == LT::CheckPointJumpDistence && course && course->isJump;
            // Prints one less than currentPointID: with ID 3 and five gates the line reads 2/5.
            if (other && course && !jumping)
                other->text =
                    GameText::Format(GameText::CheckPoints, course->currentPointID - 1, course->GateCount());
            // Plain checkpoint levels count up; the two other types in this case count down.
            if (unit->levelType == LT::CheckPoint) {
                if (time) time->text = GameTool::TimeToString(lm->gameTime);
            } else {
                ShowTimeLeft(lm->liftTime());
            }
            if (jumping && other) {
                other->color = kYellow;
                other->resizeTextMaxSize = 60;
                other->text = GameText::Format(GameText::JumpDistance, course->JumpDistence());
            }
            break;
        }
        case LT::JumpDamage:
        case LT::OtherDamage:
        case LT::OtherDestroyCount:
            ShowTimeLeft(lm->liftTime());
            // These types show no progress figure, so leftover text is cleared.
            if (other) other->text = std::string();
            break;
        case LT::Other: {
            DiamondCreater* diamonds = unit->diamondCreater.Get();
            // Only a free level with a diamond creator gets a clock and a count here; otherwise
            // the clock's parent is switched off, which hides its frame along with the text.
            if (unit->levelModel == LevelUnit::LevelModel::Free && diamonds) {
                if (time) time->text = GameTool::TimeToString(lm->gameTime);
                if (other) {
                    other->resizeTextMaxSize = 45;
                    other->text = GameText::Format(GameText::Diamonds, diamonds->GotDiamondCount(),
                                                   diamonds->diamondList.size());
                }
            } else if (time) {
                if (engine::Transform* frame = time->GetTransform()->Parent())
                    frame->GetGameObject()->SetActive(false);
            }
            break;
        }
    }
}

}  // namespace Crashline
