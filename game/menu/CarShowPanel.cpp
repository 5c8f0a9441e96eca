/*
 * Runs the garage screen around one index, currentShowID. Awake picks the opening car, then
 * Reflash brings the index into range, ShowCar replaces the model and ReflashUI sets the texts and
 * buttons for that car's state. Paging changes the index and goes through Reflash again, while
 * buying, claiming and counting videos change the stored car data and need just ReflashUI. The
 * engine show runs beside this: EngineButton flips isEngineOpen, EngineReflash applies it to the
 * UI, and Update keeps the running time that the loop sound here and the garage lights wait for.
 */
#include "game/menu/CarShowPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/math/Mathf.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/FadeTweens.h"
#include "game/analytics/TMAnalyst.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelManager.h"
#include "game/menu/ScreenHelpers.h"
#include "game/menu/UnlockShowConfig.h"
#include "game/profile/DateManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/SoundManager.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

ENGINE_COMPONENT(CarRoomCanvas) {
    t.Field("carShowPanel", &CarRoomCanvas::carShowPanel);
}
ENGINE_COMPONENT(CarShowPanel) {
    t.Field("engineImage", &CarShowPanel::engineImage)
        .Field("leftButton", &CarShowPanel::leftButton)
        .Field("rightButton", &CarShowPanel::rightButton)
        .Field("attributePane", &CarShowPanel::attributePane)
        .Field("carNameText", &CarShowPanel::carNameText)
        .Field("lockText", &CarShowPanel::lockText)
        .Field("buyPriceText", &CarShowPanel::buyPriceText)
        .Field("videoTimesText", &CarShowPanel::videoTimesText)
        .Field("videoTimesBar", &CarShowPanel::videoTimesBar)
        .Field("buyMark", &CarShowPanel::buyMark)
        .Field("getButton", &CarShowPanel::getButton)
        .Field("videoButton", &CarShowPanel::videoButton)
        .Field("buyButton", &CarShowPanel::buyButton)
        .Field("buyBtnGroup", &CarShowPanel::buyBtnGroup)
        .Field("startButton", &CarShowPanel::startButton)
        .Field("selectButton", &CarShowPanel::selectButton)
        .Field("uiCanvasGroup", &CarShowPanel::uiCanvasGroup)
        .Field("uiGraphicRaycaster", &CarShowPanel::uiGraphicRaycaster)
        .Field("engineSprites", &CarShowPanel::engineSprites)
        .Field("coinSprite", &CarShowPanel::coinSprite)
        .Field("diamondSprite", &CarShowPanel::diamondSprite)
        .Field("engineOpenSound", &CarShowPanel::engineOpenSound)
        .Field("engineCloseSound", &CarShowPanel::engineCloseSound)
        .Field("engineLoopSound", &CarShowPanel::engineLoopSound)
        .Field("engineLight", &CarShowPanel::engineLight)
        .Method("LeftButton", &CarShowPanel::LeftButton)
        .Method("RightButton", &CarShowPanel::RightButton)
        .Method("BuyButton", &CarShowPanel::BuyButton)
        .Method("GetButton", &CarShowPanel::GetButton)
        .Method("SelectButton", &CarShowPanel::SelectButton)
        .Method("StartButton", &CarShowPanel::StartButton)
        .Method("BackButton", &CarShowPanel::BackButton)
        .Method("EngineButton", &CarShowPanel::EngineButton);
}

namespace {
using BT = CarInfo::BuyType;

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    screen::SetShown(go.Get(), on);
}
template <class C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    screen::SetShown(screen::ObjectOf(c), on);
}
using screen::Fill;
void Popup(const std::string& text) {
    screen::OkPopup(text);
}
// Null for no catalogue, an index outside the list or an empty entry, so callers may pass an
// unchecked index such as currentShowID - 1.
CarInfo* CarAt(int index) {
    CarConfig* cars = CarConfig::Instance();
    if (!cars || index < 0 || index >= static_cast<int>(cars->carInfoList.size())) return nullptr;
    return cars->carInfoList[static_cast<size_t>(index)].Get();
}
}  // namespace

void CarRoomCanvas::OnEnable() {
    // The music is started at the first enabling; enabling the canvas again does not start it
    // over.
    if (opened_) return;
    opened_ = true;
    SoundManager::PlayBGM();
}

int CarShowPanel::CarCount() const {
    CarConfig* cars = CarConfig::Instance();
    return cars ? static_cast<int>(cars->carInfoList.size()) : 0;
}

void CarShowPanel::Awake() {
    // The index must be chosen before Reflash, which clamps it and builds the model and texts from
    // it.
    CheckShowCar();
    Reflash();
}

void CarShowPanel::OnEnable() {
    // The engine state is applied at the first enabling; after that EngineButton does it at each
    // toggle.
    if (engineShown_) return;
    engineShown_ = true;
    EngineReflash();
}

void CarShowPanel::CheckShowCar() {
    // Later steps override earlier ones: the saved selection first, then a play-day car ready to
    // claim, then the cargo car when a cargo level is chosen.
    currentShowID = PlayerDataManager::SelectCarID();
    CarConfig* cars = CarConfig::Instance();
    if (!cars) return;
    const int count = static_cast<int>(cars->carInfoList.size());
    for (int i = 0; i < count; ++i) {
        CarInfo* info = cars->carInfoList[static_cast<size_t>(i)].Get();
        // The loop does not stop at a match, so of several claimable cars the last in the
        // catalogue is shown.
        if (info && !info->IsCarUnlock() && info->buyType == BT::PlayDay &&
            info->buyValue <= DateManager::TotalPlayDay())
            currentShowID = i;
    }
    LevelUnit* chosen = LevelConfig::currentLevelUnit.Get();
    if (chosen && chosen->levelModel == LevelUnit::LevelModel::Transportation) {
        for (int i = 0; i < count; ++i) {
            CarInfo* info = cars->carInfoList[static_cast<size_t>(i)].Get();
            // Here too the last match wins. The flag makes Update hide both arrows, which keeps
            // the player on the cargo car; with no such car in the list, paging stays possible.
            if (info && info->useTransportation) {
                currentShowID = i;
                hideLiftRightButton = true;
            }
        }
    }
}

void CarShowPanel::Reflash() {
    const int count = CarCount();
    if (count == 0) {
        engine::Log::Warning("garage", "no car catalogue (or an empty one): the garage shows no car");
        return;
    }
    // The paging buttons change the index without a check and rely on this clamp. With five cars,
    // -1 becomes 0 and hides the left arrow, and 5 becomes 4 and hides the right one; with a
    // single car both arrows are hidden.
    if (currentShowID <= 0) {
        currentShowID = 0;
        Show(leftButton, false);
    } else {
        Show(leftButton, true);
    }
    if (currentShowID < count - 1) {
        Show(rightButton, true);
    } else {
        currentShowID = count - 1;
        Show(rightButton, false);
    }
    ShowCar();
    ReflashUI();
}

void CarShowPanel::ShowCar() {
    // The previous model goes first, so that two cars never share the stand; the reference is
    // cleared too, as the returns below may leave the stand empty.
    if (currentShowCar) engine::Object::Destroy(currentShowCar.Get());
    currentShowCar = nullptr;
    CarInfo* info = CarAt(currentShowID);
    // Set before the template is checked, so the name, price and buttons still follow the index
    // when there is no model to show.
    currentCarInfo = info;
    engine::GameObject* proto = info ? info->CarShowProto() : nullptr;
    if (!proto) {
        engine::Log::Warning("garage", "car {} has no display template", currentShowID);
        return;
    }
    engine::GameObject* car = engine::Instantiate(proto);
    if (!car) return;
    currentShowCar = car;
    CarController* controller = car->GetComponent<CarController>();
    if (controller) CarController::SetNew(controller);
    // The stand height is 0.6 plus what the controller reports: a WheelDistence of 0.4 puts the
    // car at y = 1.0. A model without a controller stays at 0.6.
    const float lift = controller ? controller->WheelDistence() : 0.0f;
    car->GetTransform()->SetPositionAndRotation(engine::Vector3::Up() * 0.6f + engine::Vector3::Up() * lift,
                                                engine::Quaternion::Euler(0, 90, 0));
}

void CarShowPanel::ReflashUI() {
    CarInfo* info = currentCarInfo.Get();
    if (!info) return;
    if (carNameText) carNameText->text = engine::Localization::Get(info->showName);
    // Everything that depends on ownership is hidden first, so each branch below shows just its
    // own parts and nothing is left over from the car shown before.
    ShowOf(lockText, false);
    Show(startButton, false);
    Show(getButton, false);
    Show(selectButton, false);
    Show(buyBtnGroup, false);
    Show(videoButton, false);
    if (attributePane) attributePane->SetAttribute(info->carAttribute);

    if (info->IsCarUnlock()) {
        // An owned car offers one of two ways on: Start when a level is already chosen, Select
        // when the garage was opened without one. The return skips all the price and lock parts.
        if (LevelConfig::currentLevelUnit)
            Show(startButton, true);
        else
            Show(selectButton, true);
        return;
    }
    auto setLock = [this](const std::string& text) {
        ShowOf(lockText, true);
        if (lockText) lockText->text = text;
    };
    switch (info->buyType) {
        case BT::Coins:
            Show(buyBtnGroup, true);
            Show(buyButton, true);
            if (buyPriceText) buyPriceText->text = std::to_string(info->buyValue);
            if (buyMark) buyMark->sprite = coinSprite;
            Show(videoButton, true);
            // With 2 of 5 videos watched the text reads "2/5" and the bar is filled to 0.4. The
            // bar is skipped for a goal of 0, which would divide by zero.
            if (videoTimesText)
                videoTimesText->text =
                    std::to_string(info->CarVideoTimes()) + "/" + std::to_string(info->videoTimes);
            if (videoTimesBar && info->videoTimes > 0)
                videoTimesBar->SetValue(static_cast<float>(info->CarVideoTimes()) /
                                        static_cast<float>(info->videoTimes));
            break;
        case BT::Diamond:
            // The buy button lives in the buy group in our layout, so the group shows for
            // diamond cars too; the video button stays hidden.
            Show(buyBtnGroup, true);
            Show(buyButton, true);
            if (buyPriceText) buyPriceText->text = std::to_string(info->buyValue);
            if (buyMark) buyMark->sprite = diamondSprite;
            break;
        case BT::ChallengeLevel:
            // The level number in the text comes from UnlockShowConfig, not from the car's
            // buyValue as in the other cases.
            setLock(Fill("完成【挑战模式】#{0} 关解锁",
                         UnlockShowConfig::UnlockNeedValue(
                             UnlockShowConfig::UnlockType::TransportationCarNeedLevelPassed)));
            break;
        case BT::PlayDay:
            // With a buyValue of 3, the second play day still shows the lock text and the third
            // shows the button for claiming the car.
            if (DateManager::TotalPlayDay() >= info->buyValue)
                Show(getButton, true);
            else
                setLock(Fill("第{0}天登录解锁", info->buyValue));
            break;
        case BT::Lock:
            setLock(engine::Localization::Get("敬请期待"));
            break;
    }
}

void CarShowPanel::LeftButton() {
    // May go to -1 here; Reflash brings it back into range before the index is used.
    --currentShowID;
    Reflash();
    SoundManager::ButtonSound();
}

void CarShowPanel::RightButton() {
    ++currentShowID;
    Reflash();
    SoundManager::ButtonSound();
}

bool CarShowPanel::CheckUnlock(std::string& showName) const {
    // For the first car this asks for index -1, which CarAt answers with null.
    CarInfo* previous = CarAt(currentShowID - 1);
    if (!previous) {
        // The first car has nothing before it.
        showName.clear();
        return true;
    }
    showName = engine::Localization::Get(previous->showName);
    return previous->IsCarUnlock();
}

void CarShowPanel::BuyButton() {
    CarInfo* info = currentCarInfo.Get();
    if (!info) return;
    std::string previous;
    // Cars are bought in catalogue order: while the one before is still locked, the popup names it
    // and nothing is spent.
    if (!CheckUnlock(previous)) {
        Popup(engine::Localization::Get("请先解锁") + previous);
        return;
    }
    if (info->buyType == BT::Coins) {
        // The balance is checked before anything is written, so a refusal leaves both the coins
        // and the ownership as they were. A balance equal to the price is enough: 300 coins buy a
        // car for 300 and leave 0.
        if (PlayerDataManager::Coins() < info->buyValue) {
            Popup(engine::Localization::Get("抱歉，你的金币不足"));
            return;
        }
        info->SetIsCarHaveBuy(true);
        PlayerDataManager::SetCoins(engine::Mathf::AddSaturated(PlayerDataManager::Coins(), -info->buyValue));
    } else if (info->buyType == BT::Diamond) {
        if (PlayerDataManager::Diamonds() < info->buyValue) {
            Popup(engine::Localization::Get("抱歉，你的钻石不足"));
            return;
        }
        info->SetIsCarHaveBuy(true);
        PlayerDataManager::SetDiamonds(
            engine::Mathf::AddSaturated(PlayerDataManager::Diamonds(), -info->buyValue));
    } else {
        // The other ways to own a car have no price; returning here keeps them from reaching the
        // new-car effects below.
        return;
    }
    // Comes after the ownership is stored, because ReflashUI chooses the buttons by asking
    // IsCarUnlock.
    ReflashUI();
    NewCarEffects();
}

// The day count is tested in ReflashUI, which shows the button once enough days are reached; this
// step just records the car as owned.
void CarShowPanel::GetButton() {
    CarInfo* info = currentCarInfo.Get();
    if (!info) return;
    info->SetIsCarHaveBuy(true);
    ReflashUI();
    NewCarEffects();
}

void CarShowPanel::AddVideoTimes() {
    CarInfo* info = currentCarInfo.Get();
    if (!info) return;
    const int count = engine::Mathf::AddSaturated(info->CarVideoTimes(), 1);
    info->SetCarVideoTimes(count);
    ReflashUI();
    // Tested for equality so that the effects run at the video that reaches the goal: with a goal
    // of 5, the fifth sets them off and a sixth would not.
    if (count == info->videoTimes) NewCarEffects();
}

// The common end of buying, claiming and the last needed video: reports the car, plays the unlock
// sound and lets UnlockShowConfig check for a popup. It works on currentCarInfo, so it must run
// before the shown car changes.
void CarShowPanel::NewCarEffects() {
    CarInfo* info = currentCarInfo.Get();
    if (!info) return;
    TMAnalyst::Event("BuyCar", "ID:" + info->carKey + info->showName);
    if (SoundManager* sound = SoundManager::Instance()) SoundManager::PlayOneShot(sound->unlockCar);
    UnlockShowConfig::CheckBuyCarPop();
}

void CarShowPanel::SelectButton() {
    PlayerDataManager::SetSelectCarID(currentShowID);
    SceneDataManager::MenuScene(false);
    SoundManager::ButtonSound();
}

void CarShowPanel::StartButton() {
    // The choice is stored before the scene change is asked for, so the game scene can read the
    // new car.
    PlayerDataManager::SetSelectCarID(currentShowID);
    SceneDataManager::GameScene();
    SoundManager::ButtonSound();
}

void CarShowPanel::BackButton() {
    SceneDataManager::MenuScene(false);
    SoundManager::ButtonSound();
}

void CarShowPanel::EngineButton() {
    isEngineOpen = !isEngineOpen;
    EngineReflash();
    // The start and stop sounds cut each other off, so a quick double press does not leave both
    // playing. This stays out of EngineReflash because OnEnable calls that too, and opening the
    // garage should not sound like switching the engine off.
    if (isEngineOpen) {
        if (engineOpenSound) engineOpenSound->Play();
        if (engineCloseSound) engineCloseSound->Stop();
    } else {
        if (engineOpenSound) engineOpenSound->Stop();
        if (engineCloseSound) engineCloseSound->Play();
    }
}

void CarShowPanel::EngineReflash() {
    if (engineImage && engineSprites.size() == 2) engineImage->sprite = engineSprites[isEngineOpen ? 1 : 0];
    // While the engine runs the faded-out UI must not take clicks, so its raycaster goes off with
    // it.
    if (uiGraphicRaycaster) uiGraphicRaycaster->SetEnabled(!isEngineOpen);
    Show(engineLight, !isEngineOpen);
    if (uiCanvasGroup) {
        engine::ui::CanvasGroup* group = uiCanvasGroup.Get();
        // A fade still running from the last toggle is ended first; otherwise two tweens would
        // pull the same alpha towards 0 and 1 at once.
        engine::Tween::Kill(group);
        engine::DOFade(group, isEngineOpen ? 0.0f : 1.0f, 0.5f).SetEase(engine::Ease::InSine);
    }
}

void CarShowPanel::Update() {
    // Repeated each frame because Reflash decides on the arrows by the index alone and would show
    // them again.
    if (hideLiftRightButton) {
        Show(leftButton, false);
        Show(rightButton, false);
    }
    if (!isEngineOpen) {
        // Zeroed on every frame with the engine off, so both waits, 1.5 s for the lights and 4.06
        // s for the loop sound, start anew with the next start.
        engineOpenTime = 0;
        if (engineLoopSound) Show(engineLoopSound->GetGameObject(), false);
    } else {
        engineOpenTime += engine::Time::DeltaTime();
        // Until this moment the loop object stays hidden, as the branch above left it, and the
        // start sound is heard alone.
        if (engineOpenTime > 4.06f && engineLoopSound) Show(engineLoopSound->GetGameObject(), true);
    }
}

}  // namespace Crashline
