/*
 * Runs the reward video buttons: each starts a video and pays its own reward when the video is
 * watched to the end. StartVideo sets the class's videoWait flag and shows the ad; the ad
 * manager's close events then reach the subscribed buttons, and one whose flag is set either runs
 * VideoSuccess or explains why nothing was paid. The button types supply VideoSuccess and, where
 * needed, their own readiness test, start conditions or visibility. Several of them also keep a
 * stored watch count that goes to analytics.
 */
#include "game/rewards/RewardVideoButtons.h"

#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"
#include "game/ads/AdManager.h"
#include "game/ads/TMADManager.h"
#include "game/analytics/TMAnalyst.h"
#include "game/level/GameCanvas.h"
#include "game/level/LevelManager.h"
#include "game/level/OverPanel.h"
#include "game/level/OverScorePane.h"
#include "game/menu/CarShowPanel.h"
#include "game/menu/LevelSelectPanels.h"
#include "game/menu/ScreenHelpers.h"
#include "game/profile/PlayerDataManager.h"
#include "game/services/InterfaceManager.h"
#include "game/ui/PopUpPanel.h"

namespace Crashline {

ENGINE_COMPONENT(OverCoinVideoButton) {
    t.Method("VideoButton", &OverCoinVideoButton::VideoButton);
}
ENGINE_COMPONENT(DefeatVideoButton) {
    t.Method("VideoButton", &DefeatVideoButton::VideoButton);
}
ENGINE_COMPONENT(RepairCarVideoButton) {
    t.Method("VideoButton", &RepairCarVideoButton::VideoButton);
}
ENGINE_COMPONENT(StoryLevelVideoButton) {
    t.Field("storyModelPanel", &StoryLevelVideoButton::storyModelPanel)
        .Field("TimeModelPanel", &StoryLevelVideoButton::TimeModelPanel)
        .Method("VideoButton", &StoryLevelVideoButton::VideoButton);
}
ENGINE_COMPONENT(TopCoinVideoButton) {
    t.Method("VideoButton", &TopCoinVideoButton::VideoButton);
}
ENGINE_COMPONENT(FreeVideoButton) {
    t.Field("countText", &FreeVideoButton::countText)
        .Field("getCount", &FreeVideoButton::getCount)
        .Method("VideoButton", &FreeVideoButton::VideoButton);
}
ENGINE_COMPONENT(CarRoomVideoButton) {
    t.Field("carShowPanel", &CarRoomVideoButton::carShowPanel)
        .Method("VideoButton", &CarRoomVideoButton::VideoButton);
}

namespace {
// A fresh process starts with no reward pending in any class.
engine::ProcessStateHook resetWaits([] {
    // The flag is one static per button class, so a class added to the pattern needs its own line
    // here.
    OverCoinVideoButton::videoWait = false;
    DefeatVideoButton::videoWait = false;
    RepairCarVideoButton::videoWait = false;
    StoryLevelVideoButton::videoWait = false;
    TopCoinVideoButton::videoWait = false;
    FreeVideoButton::videoWait = false;
    CarRoomVideoButton::videoWait = false;
});

using screen::OkPopup;

/// Raises a stored watch counter by one and returns the new count.
int CountWatch(const std::string& key) {
    // A missing counter reads as 0, so the first watch returns 1; at the integer limit the count
    // stays put instead of wrapping.
    const int count = engine::Mathf::AddSaturated(engine::PlayerPrefs::GetInt(key, 0), 1);
    engine::PlayerPrefs::SetInt(key, count);
    engine::PlayerPrefs::Save();
    return count;
}

void HideSelf(engine::Behaviour* b) {
    b->GetGameObject()->SetActive(false);
}
}  // namespace

// ---- the shared pattern ------------------------------------------------------------------

template <class Self>
void RewardVideoButton<Self>::OnEnable() {
    // If there is no ad manager at this moment the button subscribes to nothing, and it tries
    // again only when it is next enabled.
    if (AdManager* ads = AdManager::Instance()) {
        ads->onInterstitialClosed.Add([this] { HandleonInterstitialClosed(); }, this);
        ads->onInterstitialNotFinishClosed.Add([this] { HandleonInterstitialNotFinishClosed(); }, this);
    }
}

template <class Self>
void RewardVideoButton<Self>::OnDisable() {
    if (AdManager* ads = AdManager::Instance()) ads->onInterstitialClosed.RemoveOwner(this);
    // Disabling the button drops its pending reward, so a video that ends afterwards pays nothing.
    // As the flag is shared, this holds for the whole class.
    videoWait = false;
}

template <class Self>
bool RewardVideoButton<Self>::IsReady() const {
    return TMADManager::IsRewardReady();
}

template <class Self>
void RewardVideoButton<Self>::StartVideo() {
    // Leaves videoWait untouched when no video is ready, so a later close event from another ad
    // cannot pay this button.
    if (!IsReady()) {
        OkPopup(engine::Localization::Get("视频正在加载中，请稍后再试"));
        return;
    }
    // Marked before the show: a network may report the end within the same frame loop.
    videoWait = true;
    TMADManager::ShowRewardAD();
}

template <class Self>
void RewardVideoButton<Self>::VideoButton() {
    StartVideo();
}

template <class Self>
void RewardVideoButton<Self>::HandleonInterstitialClosed() {
    // The flag is copied and cleared before the payout, so a further close event during or after
    // VideoSuccess finds nothing pending and one video pays once. Buttons of other classes get the
    // same event and ignore it, their own flags being false.
    const bool pending = videoWait;
    videoWait = false;
    if (pending) VideoSuccess();
}

template <class Self>
void RewardVideoButton<Self>::HandleonInterstitialNotFinishClosed() {
    // Closed before its end: nothing is paid, and the player is told why.
    if (!videoWait) return;
    videoWait = false;
    OkPopup(engine::Localization::Get(kWholeVideoKey));
}

// The template's member bodies are in this source file, so these lines provide them to other files
// that use the button classes; a new button type needs one too.
template class RewardVideoButton<OverCoinVideoButton>;
template class RewardVideoButton<DefeatVideoButton>;
template class RewardVideoButton<RepairCarVideoButton>;
template class RewardVideoButton<StoryLevelVideoButton>;
template class RewardVideoButton<TopCoinVideoButton>;
template class RewardVideoButton<FreeVideoButton>;
template class RewardVideoButton<CarRoomVideoButton>;

// ---- rewards ------------------------------------------------------------------------------

void OverCoinVideoButton::VideoSuccess() {
    OverPanel* over = GameCanvas::Over();
    OverScorePane* score = over ? over->overScorePane.Get() : nullptr;
    // The bonus is the amount the cup pane reports, added to the coins already stored: 300 coins
    // and a bonus of 120 make 420. If the results panel, score pane or cup pane is missing the
    // bonus is 0, yet the watch is still counted and the button hidden.
    const int coins = score && score->cupPane ? score->cupPane->currentCoinGet() : 0;
    PlayerDataManager::SetCoins(engine::Mathf::AddSaturated(PlayerDataManager::Coins(), coins));
    if (GameCanvas::Instance() && score) score->PlayVideoCoin();
    const int count = CountWatch("WatchVideoDoubleCoin");
    TMAnalyst::Event("WatchVideoDoubleCoin", std::to_string(count));
    HideSelf(this);
}

void DefeatVideoButton::VideoSuccess() {
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    // The video skips the lost level by raising the passed count of its mode, so a story count of
    // 4 becomes 5. The count goes up by one whatever the unit's own number is. Free levels have no
    // such count, and without a current unit nothing is raised, but the menu opens in each case.
    if (unit) {
        switch (unit->levelModel) {
            case LevelUnit::LevelModel::Story:
                PlayerDataManager::SetStoryLevelPassed(
                    engine::Mathf::AddSaturated(PlayerDataManager::StoryLevelPassed(), 1));
                break;
            case LevelUnit::LevelModel::Time:
                PlayerDataManager::SetTimeLevelPassed(
                    engine::Mathf::AddSaturated(PlayerDataManager::TimeLevelPassed(), 1));
                break;
            case LevelUnit::LevelModel::Transportation:
                PlayerDataManager::SetTransportationLevelPassed(
                    engine::Mathf::AddSaturated(PlayerDataManager::TransportationLevelPassed(), 1));
                break;
            case LevelUnit::LevelModel::Free:
                break;
        }
    }
    SceneDataManager::MenuScene(false);
}

void RepairCarVideoButton::Start() {
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    // A missing level manager or unit counts as not free, so the button shows only in a running
    // free level outside the fake game.
    const bool freeLevel = unit && unit->levelModel == LevelUnit::LevelModel::Free;
    if (InterfaceManager::IsFakeGame() || !freeLevel) HideSelf(this);
}

void RepairCarVideoButton::VideoSuccess() {
    // The button is not hidden afterwards, so the car can be repaired by video more than once in a
    // level.
    if (LevelManager* lm = LevelManager::Instance()) lm->RepairCar();
    const int count = CountWatch("WatchVideoRepairCar");
    TMAnalyst::Event("WatchVideoRepairCar", std::to_string(count));
}

void StoryLevelVideoButton::VideoSuccess() {
    // The panel that is set decides which count rises, and the story panel wins if both are. The
    // new count is stored before UpdateLevel, so the panel can already read it when it refreshes.
    if (StoryModelPanel* story = storyModelPanel.Get()) {
        PlayerDataManager::SetStoryLevelPassed(
            engine::Mathf::AddSaturated(PlayerDataManager::StoryLevelPassed(), 1));
        story->UpdateLevel();
    } else if (auto* career = TimeModelPanel.Get()) {
        // The qualified name is needed because this class has a field called TimeModelPanel, which
        // hides the panel type of the same name. The same panel serves two careers, and
        // specialMode tells which count to raise.
        if (career->specialMode == Crashline::TimeModelPanel::SpecialMode::Time)
            PlayerDataManager::SetTimeLevelPassed(
                engine::Mathf::AddSaturated(PlayerDataManager::TimeLevelPassed(), 1));
        else
            PlayerDataManager::SetTransportationLevelPassed(PlayerDataManager::TransportationLevelPassed() +
                                                            1);
        career->UpdateLevel();
    }
}

void TopCoinVideoButton::VideoSuccess() {
    // Adds a fixed 200, so 50 coins become 250, and stops at the integer limit near the top.
    // Hiding the button afterwards means one payout per showing.
    PlayerDataManager::SetCoins(engine::Mathf::AddSaturated(PlayerDataManager::Coins(), 200));
    HideSelf(this);
}

void FreeVideoButton::Start() {
    // The label is taken from getCount once, at the start, so a later change to the field would
    // not show.
    if (countText) countText->text = "x" + std::to_string(getCount);
    if (InterfaceManager::IsFakeGame()) HideSelf(this);
}

bool FreeVideoButton::IsReady() const {
    // This class asks AdManager, while the shared version asks TMADManager.
    return AdManager::IsRewardReady();
}

void FreeVideoButton::VideoSuccess() {
    OkPopup(screen::Fill("恭喜获得{0}个钥匙", getCount));
    const int count = CountWatch("WatchVideoFreeKey");
    // Here the event name differs from the counter's key: the third watch is sent as "WatchVideo"
    // with the value "FreeKey:3".
    TMAnalyst::Event("WatchVideo", "FreeKey:" + std::to_string(count));
}

void CarRoomVideoButton::VideoButton() {
    CarShowPanel* panel = carShowPanel.Get();
    if (!panel) return;
    std::string previous;
    // Checked before the video starts, so the player does not watch one for a car that cannot be
    // opened yet. On refusal, the text CheckUnlock left in previous is appended to the message.
    if (!panel->CheckUnlock(previous)) {
        OkPopup(engine::Localization::Get("请先解锁") + previous);
        return;
    }
    StartVideo();
}

void CarRoomVideoButton::VideoSuccess() {
    // The panel is looked up again because it may have gone while the video played; in that case
    // the watch is not counted.
    if (CarShowPanel* panel = carShowPanel.Get()) panel->AddVideoTimes();
}

void CarRoomVideoButton::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::P)) HandleonInterstitialClosed();
}

}  // namespace Crashline
