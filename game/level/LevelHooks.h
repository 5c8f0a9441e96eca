#pragma once
// Seams for the parts of a run that other features plug in later: the end-of-level
// interstitial, the best-run ghost and the unlock announcements. Each hook is empty until its
// feature sets it; the panels call them through the helpers below, which do nothing then.
#include <functional>

namespace Crashline {

struct LevelHooks {
    /// The end-of-level interstitial (the advert facade's ShowOverAD).
    static inline std::function<void()> showOverAD;
    /// True while a best-run ghost manager exists in the scene.
    static inline std::function<bool()> ghostExists;
    /// The ghost stores this run's path when the level has no best time yet.
    static inline std::function<void()> saveReplay;
    /// The ghost stores this run as the new best.
    static inline std::function<void()> saveBestHistroy;
    /// Whether one of the modes time trial, free or cargo is newly unlocked (menu badge).
    static inline std::function<bool()> anyModelNew;
    /// Announces modes newly unlocked by story progress.
    static inline std::function<void()> checkStoryLevelPassPop;
    /// The double-coins video button was shown (its video logic attaches here).
    static inline std::function<void()> doubleCoinShown;

    static void ShowOverAD() {
        if (showOverAD) showOverAD();
    }
    static bool GhostExists() { return ghostExists && ghostExists(); }
    static void SaveReplay() {
        if (GhostExists() && saveReplay) saveReplay();
    }
    static void SaveBestHistroy() {
        if (GhostExists() && saveBestHistroy) saveBestHistroy();
    }
    static bool AnyModelNew() { return anyModelNew && anyModelNew(); }
    static void CheckStoryLevelPassPop() {
        if (checkStoryLevelPassPop) checkStoryLevelPassPop();
    }
    /// Clears every hook (a fresh process).
    static void Reset();
};

}  // namespace Crashline
