#pragma once
// Seams through which the libraries above the level (the menu's unlock announcements, the
// video buttons) and the best-run ghost reach into a run. Each hook is empty until its feature
// sets it; the panels call them through the helpers below, which do nothing then. The advert
// library sits below the level, so the level end calls its front door (AdManager) directly.
#include <functional>

namespace Crashline {

struct LevelHooks {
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
