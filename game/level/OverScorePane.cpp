/*
 * Plays the results in a fixed chain. OverScorePane::Show reads the score, has the bar and the cup
 * pane judge and price it, and stores records and coins. The bar's Update then fills to its target
 * and calls BarFinish, which reveals the cup and, after a pause, the coin pane; AddCoinText counts
 * the coins up and ends in the video button or the panel's buttons. The steps share cupLevel,
 * coinGetCounts, getCoin and coinShow, so the order inside Show matters.
 */
#include "game/level/OverScorePane.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/FadeTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analytics/TMAnalyst.h"
#include "game/level/GameText.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelManager.h"
#include "game/level/OverPanel.h"
#include "game/profile/PlayerDataManager.h"
#include "game/services/InterfaceManager.h"
#include "game/ui/MotionScaleUnit.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_COMPONENT(OverScoreCupBar) {
    t.Field("rect", &OverScoreCupBar::rect)
        .Field("bar", &OverScoreCupBar::bar)
        .Field("cups", &OverScoreCupBar::cups)
        .Field("cupTexts", &OverScoreCupBar::cupTexts)
        .Field("posPers", &OverScoreCupBar::posPers);
}
ENGINE_COMPONENT(OverScoreCupPane) {
    t.Field("cupImage", &OverScoreCupPane::cupImage)
        .Field("coinTexts", &OverScoreCupPane::coinTexts)
        .Field("redLine", &OverScoreCupPane::redLine);
}
ENGINE_COMPONENT(OverScorePane) {
    t.Field("cupPane", &OverScorePane::cupPane)
        .Field("cupBar", &OverScorePane::cupBar)
        .Field("currentText", &OverScorePane::currentText)
        .Field("bestText", &OverScorePane::bestText)
        .Field("coinText", &OverScorePane::coinText)
        .Field("failText", &OverScorePane::failText)
        .Field("bestCupMark", &OverScorePane::bestCupMark)
        .Field("bestMark", &OverScorePane::bestMark)
        .Field("coinPane", &OverScorePane::coinPane)
        .Field("doubleButton", &OverScorePane::doubleButton)
        .Field("failPane", &OverScorePane::failPane)
        .Field("scorePane", &OverScorePane::scorePane)
        .Field("unlockPane", &OverScorePane::unlockPane)
        .Field("cupSprites", &OverScorePane::cupSprites)
        .Field("coinAudioSource", &OverScorePane::coinAudioSource)
        .Method("PlayVideoCoin", &OverScorePane::PlayVideoCoin);
}
ENGINE_COMPONENT(LevelCupInfoPane) {
    t.Field("cupText", &LevelCupInfoPane::cupText);
}

namespace {
LevelManager* Manager() {
    return LevelManager::Instance();
}
LevelUnit* CurrentUnit() {
    LevelManager* lm = Manager();
    return lm ? lm->currentUnit.Get() : nullptr;
}
// CupJudge::ForLevel repeats this test. Change both together, or a run would be judged as points
// and recorded as a time, or the reverse.
bool IsScored(const LevelUnit& u) {
    return static_cast<int>(u.levelType) >= 2;
}

// Two yoyo loops go out to the given scale and back again, 0.4 s in total.
void Pop(engine::Transform* t, float to) {
    engine::DOScale(t, to, 0.2f).SetEase(engine::Ease::InOutSine).SetLoops(2, engine::LoopType::Yoyo);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

// ---- judging ----------------------------------------------------------------------------

CupJudge CupJudge::Judge(bool scored, float L, const std::array<CupInfo, 3>& cups,
                         const std::array<float, 3>& p, float timeLimit) {
    // Thresholds are expected from easiest to hardest: rising for scores, falling for times. The
    // loop does not stop at a failed threshold, so the last one passed decides the cup and the
    // bar.
    CupJudge r;
    const float s[3] = {cups[0].score, cups[1].score, cups[2].score};
    // A degenerate pair of thresholds (equal scores) would divide by zero: the bar then sits
    // on the lower mark.
    auto between = [&](int i, float progress, float span) {
        // Places the bar between the mark of cup i and the next one. Scores 100, 200, 400 with
        // marks 0.3, 0.7, 1 and a run of 150 give f = 50 / 100 and a bar at 0.5. Times 60, 45, 30
        // and a run of 50 give f = 10 / 15 and a bar at about 0.57.
        float f = span != 0 ? progress / span : 0.0f;
        return p[i - 1] + f * (p[i] - p[i - 1]);
    };
    for (int i = 1; i <= 3; ++i) {
        bool passed = scored ? L >= s[i - 1] : L <= s[i - 1];
        if (!passed) continue;
        r.cupLevel = i;
        // The third cup has no next mark; between would read past the end of both arrays.
        if (i == 3)
            r.barTargetValue = p[2];
        else if (scored)
            r.barTargetValue = between(i, L - s[i - 1], s[i] - s[i - 1]);
        else
            r.barTargetValue = between(i, s[i - 1] - L, s[i - 1] - s[i]);
    }
    // Without a cup the bar stops short of the first mark. A score of 50 against a first threshold
    // of 100 fills half of 0.3, so 0.15. A time of 75 with a threshold of 60 and a limit of 90
    // gives 15 / 30 and also 0.15. A time beyond the limit turns negative and is held at 0.
    if (r.cupLevel == 0) {
        float span = scored ? s[0] : timeLimit - s[0];
        float progress = scored ? L : timeLimit - L;
        r.barTargetValue = span != 0 ? std::max(0.0f, progress / span * p[0]) : 0.0f;
    }
    return r;
}

CupJudge CupJudge::ForLevel(const LevelUnit& unit, float score, const std::array<float, 3>& posPers) {
    return Judge(static_cast<int>(unit.levelType) >= 2, score, unit.cupInfos, posPers, unit.timeLimit);
}

std::array<int, 3> CupCoins(const std::array<CupInfo, 3>& cups, int bestCupLevel) {
    std::array<int, 3> out{};
    // The tenth is cut to whole coins. Coins of 50, 105 and 200 with two cups won earlier pay 5,
    // 10 and 200.
    for (int i = 0; i < 3; ++i)
        out[i] = i < bestCupLevel ? static_cast<int>(cups[i].coins * 0.1f) : cups[i].coins;
    return out;
}

// ---- the bar ----------------------------------------------------------------------------

void OverScoreCupBar::Init(bool win, float score) {
    LevelUnit* unit = CurrentUnit();
    float width = rect ? rect->Size().x : 0.0f;
    for (size_t i = 0; i < cups.size() && i < 3; ++i) {
        // The mark keeps its height and moves to its share of the bar's width: on a 500 wide bar,
        // 0.3 becomes x = 150.
        if (engine::ui::RectTransform* mark = cups[i].Get())
            mark->anchoredPosition = {width * posPers[i], mark->anchoredPosition().y};
    }
    for (size_t i = 0; i < cupTexts.size() && i < 3; ++i)
        if (cupTexts[i] && unit) cupTexts[i]->text = unit->GetScoreString(unit->cupInfos[i].score);
    // A lost run keeps these zeros, so its bar is finished by the first Update that runs and pops
    // no mark.
    cupLevel = 0;
    barTargetValue = 0;
    if (win && unit) {
        CupJudge j = CupJudge::ForLevel(*unit, score, posPers);
        cupLevel = j.cupLevel;
        barTargetValue = j.barTargetValue;
    }
}

void OverScoreCupBar::Update() {
    // Taken before the fill, so the frame that completes the bar still checks the marks. Without
    // it, a third mark at 1.0, reached exactly at the end, would never pop.
    bool wasFinished = barFinish;
    if (!barFinish) {
        barValue += engine::Time::DeltaTime() * kFillRate;
        // The last step usually overshoots, so the value is set back to the target. barFinish
        // makes the call to the pane happen once.
        if (barValue >= barTargetValue) {
            barFinish = true;
            barValue = barTargetValue;
            if (OverScorePane* pane = GetComponentInParent<OverScorePane>(true)) pane->BarFinish();
        }
    }
    if (!wasFinished) {
        for (size_t i = 0; i < cups.size() && i < 3; ++i) {
            // A bar that stops short of the first mark passes no mark (nothing at 0 pops).
            if (cupScaleFinish[i] || posPers[i] > barValue || barValue <= 0) continue;
            cupScaleFinish[i] = true;
            if (cups[i]) Pop(cups[i]->GetTransform(), 1.2f);
            if (SoundManager* sm = SoundManager::Instance()) SoundManager::PlayOneShot(sm->cupBar);
        }
    }
    if (bar) bar->fillAmount = barValue;
}

// ---- cups and coins ---------------------------------------------------------------------

void OverScoreCupPane::Init(const std::vector<engine::Asset<engine::Sprite>>& cupSprites) {
    LevelUnit* unit = CurrentUnit();
    // Priced by the best cup level from before this run, so this must come before ShowScore raises
    // it; otherwise a cup just won for the first time would pay a tenth.
    if (unit) coinGetCounts = CupCoins(unit->cupInfos, unit->BestCupLevel());
    for (size_t i = 0; i < coinTexts.size() && i < 3; ++i)
        if (coinTexts[i]) coinTexts[i]->text = std::to_string(coinGetCounts[i]);
    if (engine::ui::Image* img = cupImage.Get()) {
        // The sprites are indexed by cups won, with index 0 for none, so the caller has to set
        // cupLevel before Init. The image starts transparent and BarFinish fades it in.
        if (cupLevel >= 0 && cupLevel < static_cast<int>(cupSprites.size()))
            img->sprite = cupSprites[cupLevel];
        img->color = engine::Color{1, 1, 1, 0};
    }
}

int OverScoreCupPane::currentCoinGet() const {
    int sum = 0;
    // Adds up the first cupLevel entries: two cups with 5, 10 and 200 coins give 15.
    for (int i = 0; i < cupLevel && i < 3; ++i) sum += coinGetCounts[i];
    return sum;
}

void OverScoreCupPane::BarFinish() {
    if (engine::ui::Image* img = cupImage.Get()) {
        engine::DOFade(img, 1.0f, 0.5f).SetEase(engine::Ease::InSine);
        // A won cup drops in from five times its size while it fades in; the picture for no cup
        // just fades.
        if (cupLevel > 0) {
            img->GetTransform()->SetLocalScale({5, 5, 5});
            engine::DOScale(img->GetTransform(), 1.0f, 0.5f).SetEase(engine::Ease::InSine);
        }
    }
    if (cupLevel > 0)
        if (SoundManager* sm = SoundManager::Instance()) SoundManager::PlayOneShot(sm->cupFinal);
    for (size_t i = 0; i < redLine.size(); ++i) SetActive(redLine[i], static_cast<int>(i) >= cupLevel);
}

void OverScoreCupPane::LightCoinText(int id) {
    // The range is tested before lightFinish is indexed.
    if (id < 0 || id >= 3 || lightFinish[id]) return;
    lightFinish[id] = true;
    if (id < static_cast<int>(coinTexts.size()) && coinTexts[id]) Pop(coinTexts[id]->GetTransform(), 1.3f);
}

// ---- the score view ---------------------------------------------------------------------

void OverScorePane::Show() {
    OverPanel* panel = GetComponentInParent<OverPanel>(true);
    const bool win = panel && panel->gameWin;
    SetActive(coinPane, false);
    SetActive(doubleButton, false);
    GetGameObject()->SetActive(true);

    LevelManager* lm = Manager();
    LevelUnit* unit = CurrentUnit();
    // The score is read once: a jump's distance follows the car, and the bar, the records and
    // what the run reports must all see the same number.
    const float score = lm ? lm->LevelScore() : 0.0f;
    // Uses the default mark positions where the bar uses its own. Positions affect where the bar
    // stops and not the cup level, so both judgements agree.
    const int cups = win && unit ? CupJudge::ForLevel(*unit, score).cupLevel : 0;
    if (panel) {
        panel->resultScore = score;
        panel->resultCups = cups;
    }
    // The bar goes first because it judges the run, then the cup pane takes its level and prices
    // the coins, and ShowScore below pays out what they worked out.
    if (OverScoreCupBar* b = cupBar.Get()) b->Init(win, score);
    if (OverScoreCupPane* c = cupPane.Get()) {
        c->cupLevel = cupBar ? cupBar->cupLevel : cups;
        c->Init(cupSprites);
    }
    // Without a unit there is nothing to record, and neither the fail nor the score pane is
    // chosen.
    if (!unit) return;
    ShowScore(*unit, score, win);

    const std::string key = unit->LevelKey();
    if (win) {
        SetActive(failPane, false);
        SetActive(scorePane, true);
        using LM = LevelUnit::LevelModel;
        switch (unit->levelModel) {
            case LM::Story:
                // Progress is only ever raised: winning level 3 again with 7 levels passed leaves
                // it at 7.
                if (PlayerDataManager::StoryLevelPassed() < unit->levelID)
                    PlayerDataManager::SetStoryLevelPassed(unit->levelID);
                break;
            case LM::Time:
                if (PlayerDataManager::TimeLevelPassed() < unit->levelID)
                    PlayerDataManager::SetTimeLevelPassed(unit->levelID);
                break;
            case LM::Transportation:
                if (PlayerDataManager::TransportationLevelPassed() < unit->levelID)
                    PlayerDataManager::SetTransportationLevelPassed(unit->levelID);
                break;
            case LM::Free:
                break;
        }
        TMAnalyst::FinishLevel(key);
    } else {
        SetActive(failPane, true);
        SetActive(scorePane, false);
        // The manager needs no check here, since a unit can only have come from it.
        if (failText) failText->text = GameText::Text(lm->failText);
        TMAnalyst::FailLevel(key);
        TrackDefeat(*unit);
    }
}

// Records and coins go to the store here, before any animation: leaving the results early
// loses nothing but the show.
void OverScorePane::ShowScore(LevelUnit& unit, float score, bool win) {
    OverPanel* panel = GetComponentInParent<OverPanel>(true);
    bool isNewScore = false;
    if (currentText) currentText->text = unit.GetScoreString(score);
    if (win) {
        if (IsScored(unit)) {
            // Strict comparisons in both branches: matching the old record is not a new one.
            if (score > unit.BestScore()) {
                unit.SetBestScore(score);
                isNewScore = true;
            }
        } else if (score < unit.BestTime()) {
            unit.SetBestTime(score);
            isNewScore = true;
        }
    }
    // Read after the record is written, so a new best shows at once.
    if (bestText) bestText->text = unit.GetScoreString(IsScored(unit) ? unit.BestScore() : unit.BestTime());
    const int cupLevel = cupBar ? cupBar->cupLevel : (panel ? panel->resultCups : 0);
    if (cupLevel > 0 && cupPane) {
        // The whole reward is stored now. getCoin stays as the number the animation counts
        // towards, while coinShow is just the number on display.
        getCoin = cupPane->currentCoinGet();
        PlayerDataManager::SetCoins(engine::Mathf::AddSaturated(PlayerDataManager::Coins(), getCoin));
    }
    SetCoinText(static_cast<int>(coinShow));
    // Done after the coins are fixed, and a weaker replay leaves the earlier best cup in place.
    if (unit.BestCupLevel() < cupLevel) unit.SetBestCupLevel(cupLevel);
    int best = std::clamp(unit.BestCupLevel(), 0, 3);
    if (bestCupMark && best < static_cast<int>(cupSprites.size())) bestCupMark->sprite = cupSprites[best];
    SetActive(bestMark, isNewScore);
    if (panel) panel->isNewScore = isNewScore;
}

void OverScorePane::TrackDefeat(const LevelUnit& unit) {
    const int model = static_cast<int>(unit.levelModel);
    // A loss on the same level of the same mode raises the count; a loss anywhere else starts
    // again at 1. The unlock pane can therefore appear from the second loss on, if there is a next
    // level to offer.
    if (PlayerDataManager::levelModel == model && PlayerDataManager::defeatId == unit.levelID) {
        PlayerDataManager::defeatCount = engine::Mathf::AddSaturated(PlayerDataManager::defeatCount, 1);
        bool hasNext = unit.levelModel == LevelUnit::LevelModel::Free;
        if (!hasNext) {
            LevelConfig* config = LevelConfig::Instance();
            // levelID counts from 1, so the last level equals the count and has no next. Free
            // levels are taken to have one.
            hasNext = config && unit.levelID < static_cast<int>(config->CountOf(unit.levelModel));
        }
        if (PlayerDataManager::defeatCount > 1 && hasNext) SetActive(unlockPane, true);
        return;
    }
    PlayerDataManager::levelModel = model;
    PlayerDataManager::defeatCount = 1;
    PlayerDataManager::defeatId = unit.levelID;
}

void OverScorePane::BarFinish() {
    if (OverScoreCupPane* c = cupPane.Get()) c->BarFinish();
    // The wait matches the 0.5 s in which the cup fades in and shrinks, so the coins appear once
    // it has settled.
    Invoke("ShowCoinPane", 0.5f, [this] { ShowCoinPane(); });
}

void OverScorePane::ShowCoinPane() {
    SetActive(coinPane, true);
    // With no coins to count, the coroutine that would bring the buttons is skipped, so they are
    // requested here.
    if (getCoin <= 0) {
        SetCoinText(0);
        if (OverPanel* panel = GetComponentInParent<OverPanel>(true)) panel->ShowButton();
        return;
    }
    // A second coroutine would advance the same coinShow and double the counting speed.
    if (countStarted_) return;
    countStarted_ = true;
    StartCoroutine(AddCoinText());
}

void OverScorePane::SetCoinText(int coins) {
    if (coinText) coinText->text = std::to_string(coins);
}

void OverScorePane::CoinSound(bool on) {
    engine::AudioSource* src = coinAudioSource.Get();
    if (!src) return;
    if (on && SoundManager::SoundOpen())
        src->Play();
    else if (!on)
        src->Stop();
}

// Counts up cup by cup, where k is the number of cups begun. With 5 and 10 coins won, cup 1 lights
// up, half a second passes, and 5 frames add 1 each; at 5 cup 2 lights up, and after another pause
// 10 frames lead to 15, where the loop ends.
engine::Routine OverScorePane::AddCoinText() {
    int k = 0;
    while (true) {
        // Tested before the next cup is considered, so a cup that was not won is never lit. The
        // text is set to the exact total because the last step may overshoot it.
        if (coinShow >= getCoin) {
            SetCoinText(getCoin);
            if (getCoin > 0) ShowVideoButton();
            CoinSound(false);
            co_return;
        }
        const std::array<int, 3> counts = cupPane ? cupPane->coinGetCounts : std::array<int, 3>{};
        bool nextTier = false;
        if (k == 0) {
            if (cupPane) cupPane->LightCoinText(0);
            co_await engine::WaitForSeconds{0.5f};
            nextTier = true;
        } else if (k < 3) {
            int counted = 0;
            for (int i = 0; i < k; ++i) counted += counts[i];
            // The next cup starts when the coins of the cups before it have been counted; the
            // sound stops for the pause.
            if (coinShow >= counted) {
                if (cupPane) cupPane->LightCoinText(k);
                CoinSound(false);
                co_await engine::WaitForSeconds{0.5f};
                nextTier = true;
            }
        }
        if (nextTier) {
            CoinSound(true);
            k += 1;
        }
        // The first pass has already raised k to 1 and the test above stops it at 3, so the index
        // stays within 0 to 2. A cup takes about 60 frames: 600 coins go up by 10 a frame, while
        // small amounts go up by at least 1.
        coinShow += std::max(1.0f, counts[k - 1] / 60.0f);
        SetCoinText(static_cast<int>(coinShow));
        co_await engine::NextFrame{};
    }
}

void OverScorePane::ShowVideoButton() {
    OverPanel* panel = GetComponentInParent<OverPanel>(true);
    engine::GameObject* button = doubleButton.Get();
    // Without an offer to show, the panel's buttons come at once. Otherwise they follow 1.5 s
    // later, after the 0.5 s opening and a 1 s wait, which gives the offer a moment alone.
    if (InterfaceManager::IsFakeGame() || !button) {
        if (panel) panel->ShowButton();
        return;
    }
    button->SetActive(true);
    button->GetTransform()->SetLocalScale({0, 0, 0});
    // The callbacks run later, when the panel or button may be gone, so they hold references and
    // test them again.
    engine::Ref<OverPanel> panelRef(panel);
    engine::Ref<engine::GameObject> buttonRef(button);
    engine::DOScale(button->GetTransform(), 1.0f, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([this, panelRef, buttonRef] {
            Invoke("ShowButton", 1.0f, [panelRef] {
                if (OverPanel* p = panelRef.Get()) p->ShowButton();
            });
            if (engine::GameObject* b = buttonRef.Get())
                if (MotionScaleUnit* pulse = b->GetComponent<MotionScaleUnit>()) pulse->SetEnabled(true);
        });
    if (LevelHooks::doubleCoinShown) LevelHooks::doubleCoinShown();
}

void OverScorePane::PlayVideoCoin() {
    StartCoroutine(AddCoinVideo());
}

engine::Routine OverScorePane::AddCoinVideo() {
    const int reward = cupPane ? cupPane->currentCoinGet() : 0;
    // Derived from the reward and not from the old getCoin, so a repeated call aims at the same
    // total. After 120 coins the display climbs from 120 to 240 by 2 a frame, in about 60 frames.
    getCoin = 2 * reward;
    CoinSound(true);
    while (coinShow < getCoin) {
        coinShow += std::max(1.0f, reward / 60.0f);
        SetCoinText(static_cast<int>(coinShow));
        co_await engine::NextFrame{};
    }
    SetCoinText(getCoin);
    CoinSound(false);
}

// ---- the level's cup requirements -------------------------------------------------------

void LevelCupInfoPane::Start() {
    LevelUnit* unit = CurrentUnit();
    if (!unit) return;
    // A free level shows no cup requirements, so the whole object is switched off.
    if (unit->levelModel == LevelUnit::LevelModel::Free) {
        GetGameObject()->SetActive(false);
        return;
    }
    for (size_t i = 0; i < cupText.size() && i < 3; ++i)
        if (cupText[i]) cupText[i]->text = unit->GetScoreUIString(unit->cupInfos[i].score);
}

}  // namespace Crashline
