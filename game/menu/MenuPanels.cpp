/*
 * Runs the menu's buttons, lock badges, top bar, balance labels and settings rows. Button handlers
 * change pages through ShowOnly, which hides the canvas's pages before activating one. No current
 * page is stored anywhere: the top bar works it out each frame from which page object is active.
 * Locks and new marks are likewise polled from UnlockShowConfig, and the balances from
 * PlayerDataManager, so a change shows up without any notification. The level to play travels in
 * LevelConfig::currentLevelUnit, which must be set or cleared before the garage opens.
 */
#include "game/menu/MenuPanels.h"

#include "engine/localization/Localization.h"
#include "engine/render/RenderService.h"
#include "engine/render/WindowMemory.h"
#include "engine/serial/Reflect.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelManager.h"
#include "game/menu/LevelSelectPanels.h"
#include "game/menu/MenuCanvas.h"
#include "game/menu/ScreenHelpers.h"
#include "game/profile/PlayerDataManager.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

using UT = UnlockShowConfig::UnlockType;

ENGINE_ENUM(SetType, SetUnit::SetType,
            {{SetUnit::SetType::Shadow, "Shadow"},
             {SetUnit::SetType::CameraEffect, "CameraEffect"},
             {SetUnit::SetType::Music, "Music"},
             {SetUnit::SetType::Sound, "Sound"},
             {SetUnit::SetType::FullScreen, "FullScreen"},
             {SetUnit::SetType::VSync, "VSync"}});

ENGINE_COMPONENT(ModelPanel) {
    t.Field("careerNewMark", &ModelPanel::careerNewMark)
        .Method("StoryModelButton", &ModelPanel::StoryModelButton)
        .Method("FreeModelButton", &ModelPanel::FreeModelButton)
        .Method("CareerModelButton", &ModelPanel::CareerModelButton)
        .Method("GoShowRoom", &ModelPanel::GoShowRoom);
}
ENGINE_COMPONENT(CareerPanel) {
    t.Method("SelectRacer", &CareerPanel::SelectRacer)
        .Method("SelectCargo", &CareerPanel::SelectCargo)
        .Method("SelectTaxi", &CareerPanel::SelectTaxi)
        .Method("SelectPolice", &CareerPanel::SelectPolice);
}
ENGINE_COMPONENT(ModelLockPane) {
    t.Field("unlockType", &ModelLockPane::unlockType)
        .Field("lockMark", &ModelLockPane::lockMark)
        .Field("newMark", &ModelLockPane::newMark);
}
ENGINE_COMPONENT(TopPanel) {
    t.Field("backButton", &TopPanel::backButton)
        .Field("carRoomButton", &TopPanel::carRoomButton)
        .Field("setButton", &TopPanel::setButton)
        .Field("topText", &TopPanel::topText)
        .Field("topBack", &TopPanel::topBack)
        .Method("BackButton", &TopPanel::BackButton)
        .Method("CarRoomButton", &TopPanel::CarRoomButton)
        .Method("SetButton", &TopPanel::SetButton);
}
ENGINE_COMPONENT(CoinText) {
    t.Field("text", &CoinText::text);
}
ENGINE_COMPONENT(DiamondText) {
    t.Field("text", &DiamondText::text);
}
// SetPanel has no state of its own; the canvas only needs the object it sits on, to show and hide
// it as a page.
ENGINE_COMPONENT(SetPanel) {}
ENGINE_COMPONENT(SetUnit) {
    t.Field("mark", &SetUnit::mark)
        .Field("markSprites", &SetUnit::markSprites)
        .Field("openTexts", &SetUnit::openTexts)
        .Field("setType", &SetUnit::setType)
        .Method("SetButton", &SetUnit::SetButton);
}

using screen::IsShown;
using screen::ObjectOf;
using screen::SetShown;

namespace {
// The Chinese message doubles as the localization key. Fill looks it up first and then replaces
// {0}, so a translation can put the number wherever its grammar needs it.
void LockPopup(const char* key, int value) {
    screen::OkPopup(screen::Fill(key, value));
}
void LockPopup(const char* key) {
    screen::OkPopup(engine::Localization::Get(key));
}
// A null page still hides the others, which leaves only the top bar on screen. Without a canvas
// nothing changes.
void ShowOnly(engine::GameObject* page) {
    MenuCanvas* menu = MenuCanvas::Instance();
    if (!menu) return;
    menu->HideAll();
    if (page) page->SetActive(true);
}
}  // namespace

// ---- first page ---------------------------------------------------------------------------

void ModelPanel::StoryModelButton() {
    if (MenuCanvas* menu = MenuCanvas::Instance()) ShowOnly(ObjectOf(menu->storyModelPanel));
    SoundManager::ButtonSound();
}

void ModelPanel::FreeModelButton() {
    SoundManager::ButtonSound();
    // Opens from the fifth passed challenge level; with 4 passed, the popup below names 5 as the
    // level to finish.
    if (UnlockShowConfig::GetIsUnlock(UT::FreeModelNeedLevelPassed)) {
        LevelConfig* config = LevelConfig::Instance();
        // Leaving here keeps the new mark, since free mode was not entered.
        if (!config || !config->freeLevel) return;
        config->NumberLevels();
        // The level has to be chosen before EnterGameScene opens the garage, because the garage
        // tells a level start from a plain visit by whether a level is set.
        LevelConfig::currentLevelUnit = config->freeLevel.Get();
        if (MenuCanvas* menu = MenuCanvas::Instance()) menu->EnterGameScene();
        // Marks the mode as played, after which IsModelNew returns false for it.
        UnlockShowConfig::SetUnlockHasPlay(UT::FreeModelNeedLevelPassed, true);
    } else {
        LockPopup("完成挑战模式第{0}关后解锁",
                  UnlockShowConfig::UnlockNeedValue(UT::FreeModelNeedLevelPassed));
    }
}

void ModelPanel::CareerModelButton() {
    if (MenuCanvas* menu = MenuCanvas::Instance()) ShowOnly(ObjectOf(menu->careerPanel));
    SoundManager::ButtonSound();
}

void ModelPanel::GoShowRoom() {
    // The garage opened from the menu shows Select, not Start: no level is chosen.
    LevelConfig::currentLevelUnit = nullptr;
    SceneDataManager::CarRoom();
}

void ModelPanel::Update() {
    // One mark stands for both careers, so it goes out only when neither is new. Opening the racer
    // career while the cargo career is still unplayed leaves it lit.
    SetShown(careerNewMark.Get(),
             UnlockShowConfig::IsModelNew(UT::TimeModelNeedCarCount) ||
                 UnlockShowConfig::IsModelNew(UT::TransportationModelNeedTransportationCarCount));
}

// ---- career page --------------------------------------------------------------------------

void CareerPanel::SelectMode(int modeID) {
    SoundManager::ButtonSound();
    MenuCanvas* menu = MenuCanvas::Instance();
    switch (modeID) {
        case 0:
            // Needs two owned cars; with one, the popup asks for 2.
            if (UnlockShowConfig::GetIsUnlock(UT::TimeModelNeedCarCount)) {
                if (menu) ShowOnly(ObjectOf(menu->timeModelPanel));
                // Opening the page already counts as played, so the new badge goes away even if
                // the player backs out without starting a level.
                UnlockShowConfig::SetUnlockHasPlay(UT::TimeModelNeedCarCount, true);
            } else {
                LockPopup("你需要拥有{0}辆车", UnlockShowConfig::UnlockNeedValue(UT::TimeModelNeedCarCount));
            }
            break;
        case 1:
            // Depends on owning a cargo car, not on the challenge level that unlocks the car, so
            // the level tip can appear before this page opens.
            if (UnlockShowConfig::GetIsUnlock(UT::TransportationModelNeedTransportationCarCount)) {
                if (menu) ShowOnly(ObjectOf(menu->transportationModelPanel));
                UnlockShowConfig::SetUnlockHasPlay(UT::TransportationModelNeedTransportationCarCount, true);
            } else {
                LockPopup("你需要拥有{0}辆皮卡", UnlockShowConfig::UnlockNeedValue(
                                                     UT::TransportationModelNeedTransportationCarCount));
            }
            break;
        case 2:
            // Taxi and police have no unlock type and no page, so the message holds a fixed number
            // and goes through the LockPopup overload without a value.
            LockPopup("你需要拥有1辆出租车");
            break;
        case 3:
            LockPopup("你需要拥有1辆警车");
            break;
        default:
            break;
    }
}

void ModelLockPane::Update() {
    // Polled every frame, but SetShown touches the object only on a change. The lock and the new
    // badge cannot both be on, because IsModelNew requires the type to be unlocked.
    if (lockMark) SetShown(lockMark->GetGameObject(), !UnlockShowConfig::GetIsUnlock(unlockType));
    if (newMark) SetShown(newMark->GetGameObject(), UnlockShowConfig::IsModelNew(unlockType));
}

// ---- top bar ------------------------------------------------------------------------------

void TopPanel::BackButton() {
    MenuCanvas* menu = MenuCanvas::Instance();
    if (!menu) return;
    // The two career level pages sit one step below the career page, so back leads there. From the
    // challenge, career and settings pages it leads to the first page.
    if (IsShown(ObjectOf(menu->timeModelPanel)) || IsShown(ObjectOf(menu->transportationModelPanel))) {
        ShowOnly(ObjectOf(menu->careerPanel));
        return;
    }
    ShowOnly(ObjectOf(menu->modelPanel));
    SoundManager::ButtonSound();
}

void TopPanel::CarRoomButton() {
    // Same reset as in GoShowRoom: a level left over from an earlier choice would make the garage
    // offer Start.
    LevelConfig::currentLevelUnit = nullptr;
    SceneDataManager::CarRoom();
}

void TopPanel::SetButton() {
    if (MenuCanvas* menu = MenuCanvas::Instance()) ShowOnly(ObjectOf(menu->setPanel));
    SoundManager::ButtonSound();
}

void TopPanel::Update() {
    MenuCanvas* menu = MenuCanvas::Instance();
    if (!menu) return;
    const bool first = IsShown(ObjectOf(menu->modelPanel));
    // Back and garage swap places: the first page has nowhere to go back to, and the garage button
    // is offered only there.
    SetShown(backButton.Get(), !first);
    SetShown(carRoomButton.Get(), first);
    SetShown(setButton.Get(), !IsShown(ObjectOf(menu->setPanel)));
    if (!topText) return;
    // The first page has no entry, so its title stays empty. The order matters only if two pages
    // were active at once: the first match wins.
    const std::pair<engine::GameObject*, const char*> titles[] = {
        {ObjectOf(menu->storyModelPanel), "挑战模式"},
        {ObjectOf(menu->careerPanel), "生涯模式"},
        {ObjectOf(menu->timeModelPanel), "赛车手生涯"},
        {ObjectOf(menu->transportationModelPanel), "拉货生涯"},
        {ObjectOf(menu->setPanel), "设置"}};
    std::string title;
    for (auto [page, key] : titles) {
        if (IsShown(page)) {
            title = engine::Localization::Get(key);
            break;
        }
    }
    topText->text = title;
}

// ---- balances -----------------------------------------------------------------------------

void CoinText::OnEnable() {
    // A label wired in the scene is kept; otherwise the Text on the same object is used. If there
    // is none either, Update does nothing.
    if (!text) text = GetGameObject()->GetComponent<engine::ui::Text>();
}
void CoinText::Update() {
    if (text) text->text = std::to_string(PlayerDataManager::Coins());
}
void DiamondText::OnEnable() {
    if (!text) text = GetGameObject()->GetComponent<engine::ui::Text>();
}
void DiamondText::Update() {
    if (text) text->text = std::to_string(PlayerDataManager::Diamonds());
}

// ---- settings -----------------------------------------------------------------------------

bool SetUnit::IsOn() const {
    switch (setType) {
        case SetType::Shadow:
            return PlayerDataManager::ShadowOpen();
        case SetType::CameraEffect:
            return PlayerDataManager::CameraEffectOpen();
        case SetType::Music:
            return SoundManager::MusicOpen();
        case SetType::Sound:
            return SoundManager::SoundOpen();
        case SetType::FullScreen: {
            // With a real window the live state is read, since a keyboard shortcut can change it
            // behind this row's back. Other backends report the window setting instead.
            auto& r = engine::App::Current().Get<engine::RenderService>();
            return r.Backend() == engine::RenderBackendKind::Window ? r.Fullscreen()
                                                                    : engine::WindowFullscreenSetting();
        }
        case SetType::VSync:
            return engine::WindowVsyncSetting();
    }
    // Reached only when setType holds a number outside the enum.
    return false;
}

void SetUnit::SetButton() {
    auto& renderer = engine::App::Current().Get<engine::RenderService>();
    switch (setType) {
        case SetType::FullScreen:
            // Negates the live state from IsOn, so after a keyboard switch one press still does
            // the opposite of what the player sees.
            engine::SetWindowFullscreen(renderer, !IsOn());
            break;
        case SetType::VSync:
            engine::SetWindowVsync(renderer, !engine::WindowVsyncSetting());
            break;
        case SetType::Shadow:
            PlayerDataManager::SetShadowOpen(!PlayerDataManager::ShadowOpen());
            break;
        case SetType::CameraEffect:
            PlayerDataManager::SetCameraEffectOpen(!PlayerDataManager::CameraEffectOpen());
            break;
        case SetType::Music:
            SoundManager::SetMusicOpen(!SoundManager::MusicOpen());
            // Reads the switch back after flipping it and starts or stops the music at once, so
            // the change is heard without reloading the menu.
            if (SoundManager::MusicOpen())
                SoundManager::PlayBGM();
            else
                SoundManager::StopBGM();
            break;
        case SetType::Sound:
            SoundManager::SetSoundOpen(!SoundManager::SoundOpen());
            break;
    }
    // Runs after the switch, because Reflash reads the setting again through IsOn instead of being
    // told the new value.
    Reflash();
    SoundManager::ButtonSound();
}

void SetUnit::Reflash() {
    const bool on = IsOn();
    // Index 1 is the on sprite. A list that is not exactly two long leaves the mark as the scene
    // set it, which also guards the indexing.
    if (mark && markSprites.size() == 2) mark->sprite = markSprites[on ? 1 : 0];
    if (openTexts.size() == 2) {
        // The captions are opposites: when on, caption 0 is hidden and caption 1 shown. Either may
        // be left unset.
        if (openTexts[0]) SetShown(openTexts[0]->GetGameObject(), !on);
        if (openTexts[1]) SetShown(openTexts[1]->GetGameObject(), on);
    }
}

void SetUnit::Update() {
    // Only full screen needs polling here; the other rows redraw on their first enable and on
    // their own button.
    if (setType == SetType::FullScreen) Reflash();
}

void SetUnit::OnEnable() {
    // The first enable draws the starting state; later ones skip it and rely on SetButton to have
    // kept the row current.
    if (shown_) return;
    shown_ = true;
    Reflash();
}

}  // namespace Crashline
