/*
 * Empties every level hook when process state is reset, so callbacks set earlier do not carry over
 * into a fresh start.
 */
#include "game/level/LevelHooks.h"

#include "engine/core/ProcessState.h"

namespace Crashline {

void LevelHooks::Reset() {
    ghostExists = nullptr;
    saveReplay = nullptr;
    saveBestHistroy = nullptr;
    anyModelNew = nullptr;
    checkStoryLevelPassPop = nullptr;
    doubleCoinShown = nullptr;
}

namespace {
engine::ProcessStateHook resetHooks{[] { LevelHooks::Reset(); }};
}

}  // namespace Crashline
