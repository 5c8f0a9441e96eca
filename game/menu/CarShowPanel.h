#pragma once
// The garage: one catalogue car at a time on its stand, with its name, attribute bars and what
// it takes to own it; paging, buying with coins or diamonds, earning by videos or play days,
// the engine show, and Start (a level is chosen) or Select (opened from the menu).
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/SingletonComponent.h"
#include "game/menu/AttributePane.h"
#include "game/vehicle/CarInfo.h"

namespace Crashline {

class CarShowPanel;

class CarRoomCanvas : public Orvo::Template::SingletonComponent<CarRoomCanvas> {
  public:
    engine::Ref<CarShowPanel> carShowPanel;

  protected:
    void OnEnable() override;

  private:
    bool opened_ = false;
};

class CarShowPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> engineImage;
    engine::Ref<engine::GameObject> leftButton;
    engine::Ref<engine::GameObject> rightButton;
    engine::Ref<AttributePane> attributePane;
    engine::Ref<engine::ui::Text> carNameText;
    engine::Ref<engine::ui::Text> lockText;
    engine::Ref<engine::ui::Text> buyPriceText;
    engine::Ref<engine::ui::Text> videoTimesText;
    /// The same count as a filling bar under it (may be none).
    engine::Ref<BarUnit> videoTimesBar;
    engine::Ref<engine::ui::Image> buyMark;
    engine::Ref<engine::GameObject> getButton;
    engine::Ref<engine::GameObject> videoButton;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> buyBtnGroup;
    engine::Ref<engine::GameObject> startButton;
    engine::Ref<engine::GameObject> selectButton;
    engine::Ref<engine::ui::CanvasGroup> uiCanvasGroup;
    engine::Ref<engine::ui::GraphicRaycaster> uiGraphicRaycaster;
    /// 0 engine off, 1 engine on.
    std::vector<engine::Asset<engine::Sprite>> engineSprites = std::vector<engine::Asset<engine::Sprite>>(2);
    engine::Asset<engine::Sprite> coinSprite;
    engine::Asset<engine::Sprite> diamondSprite;
    engine::Ref<engine::AudioSource> engineOpenSound;
    engine::Ref<engine::AudioSource> engineCloseSound;
    engine::Ref<engine::AudioSource> engineLoopSound;
    /// Shown only while the engine is off.
    engine::Ref<engine::GameObject> engineLight;

    // State.
    engine::Ref<engine::GameObject> currentShowCar;
    bool isEngineOpen = false;
    float engineOpenTime = 0;
    int currentShowID = 0;
    bool hideLiftRightButton = false;
    engine::Ref<CarInfo> currentCarInfo;

    void LeftButton();
    void RightButton();
    void BuyButton();
    void GetButton();
    void SelectButton();
    void StartButton();
    void BackButton();
    void EngineButton();

    /// The name of the car before the shown one, and whether it is owned (the first car has
    /// no previous car: owned).
    bool CheckUnlock(std::string& showName) const;
    /// Counts one watched video for the shown car.
    void AddVideoTimes();

    /// The car to show on opening: the selected one, a play-day gift that became available,
    /// or the cargo car for a cargo level.
    void CheckShowCar();
    void Reflash();
    void ReflashUI();
    void EngineReflash();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void ShowCar();
    void NewCarEffects();
    int CarCount() const;
    bool engineShown_ = false;
};

}  // namespace Crashline
