#pragma once
// The results' score view: OverScoreCupBar fills up to the run's score and pops the cup marks
// it passes, OverScoreCupPane shows the cup won and the coins of each cup, and OverScorePane
// runs them in order, writes the records and coins (before any animation) and counts the
// coins up. CupJudge is the scoring itself, kept apart so it can be checked on its own.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "game/level/LevelUnit.h"

namespace engine::ui {
class Text;
class Image;
class RectTransform;
}  // namespace engine::ui
namespace engine {
class AudioSource;
}

namespace Crashline {

/// Cups won and where the bar stops. `scored`: higher is better (score types); otherwise the
/// score is a time (lower is better) and `timeLimit` places a run without a cup.
struct CupJudge {
    int cupLevel = 0;
    float barTargetValue = 0;
    static CupJudge Judge(bool scored, float score, const std::array<CupInfo, 3>& cups,
                          const std::array<float, 3>& posPers, float timeLimit);
    /// The same for a run of `unit` (its type, cups and time limit).
    static CupJudge ForLevel(const LevelUnit& unit, float score,
                             const std::array<float, 3>& posPers = {0.3f, 0.7f, 1.0f});
};

/// Coins each cup pays this run: in full, or a tenth for a cup won in an earlier run.
std::array<int, 3> CupCoins(const std::array<CupInfo, 3>& cups, int bestCupLevel);

class OverScoreCupBar : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Ref<engine::ui::Image> bar;
    std::vector<engine::Ref<engine::ui::RectTransform>> cups;
    std::vector<engine::Ref<engine::ui::Text>> cupTexts;
    std::array<float, 3> posPers{0.3f, 0.7f, 1.0f};
    float barTargetValue = 0;
    float barValue = 0;
    int cupLevel = 0;
    bool barFinish = false;
    std::array<bool, 3> cupScaleFinish{};

    /// Places the marks and their labels; on a win, judges the run's `score`.
    void Init(bool win, float score);
    /// Bar fill per second of scaled time (a full bar takes about 3.3 s).
    static constexpr float kFillRate = 0.3f;

  protected:
    void Update() override;
};

class OverScoreCupPane : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> cupImage;
    std::vector<engine::Ref<engine::ui::Text>> coinTexts;
    std::vector<engine::Ref<engine::GameObject>> redLine;
    std::array<int, 3> coinGetCounts{};
    std::array<bool, 3> lightFinish{};
    /// Set by the score pane: cups won this run.
    int cupLevel = 0;

    void Init(const std::vector<engine::Asset<engine::Sprite>>& cupSprites);
    /// Shows the cup won and crosses out the cups not won.
    void BarFinish();
    /// Highlights one coin text, once.
    void LightCoinText(int coinTextID);
    /// The coin reward of the run: the coins of the cups won.
    int currentCoinGet() const;
};

class OverScorePane : public engine::Behaviour {
  public:
    engine::Ref<OverScoreCupPane> cupPane;
    engine::Ref<OverScoreCupBar> cupBar;
    engine::Ref<engine::ui::Text> currentText;
    engine::Ref<engine::ui::Text> bestText;
    engine::Ref<engine::ui::Text> coinText;
    engine::Ref<engine::ui::Text> failText;
    engine::Ref<engine::ui::Image> bestCupMark;
    engine::Ref<engine::GameObject> bestMark;
    engine::Ref<engine::GameObject> coinPane;
    engine::Ref<engine::GameObject> doubleButton;
    engine::Ref<engine::GameObject> failPane;
    engine::Ref<engine::GameObject> scorePane;
    engine::Ref<engine::GameObject> unlockPane;
    std::vector<engine::Asset<engine::Sprite>> cupSprites;
    engine::Ref<engine::AudioSource> coinAudioSource;
    int getCoin = 0;
    float coinShow = 0;

    /// Runs the score view for the outcome of the results panel.
    void Show();
    void BarFinish();
    /// Counts the coins up again to double (after a watched video).
    void PlayVideoCoin();

  private:
    void ShowScore(LevelUnit& unit, float score, bool win);
    void TrackDefeat(const LevelUnit& unit);
    void ShowCoinPane();
    void ShowVideoButton();
    void SetCoinText(int coins);
    void CoinSound(bool on);
    engine::Routine AddCoinText();
    engine::Routine AddCoinVideo();
    bool countStarted_ = false;
};

class LevelCupInfoPane : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::ui::Text>> cupText;

  protected:
    void Start() override;
};

}  // namespace Crashline
