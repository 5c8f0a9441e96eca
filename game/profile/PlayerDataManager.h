#pragma once
// The player's profile in the preference store. Every accessor reads the store (nothing is
// cached) and every write is saved at once, so a value is on disk once it has been set.
#include "engine/core/Behaviour.h"

namespace Crashline {

class PlayerDataManager : public engine::Behaviour {
  public:
    static int SelectCarID();
    static void SetSelectCarID(int v);
    static int Coins();
    static void SetCoins(int v);
    static int Diamonds();
    static void SetDiamonds(int v);
    /// Real-time shadows; on unless the device is a low device.
    static bool ShadowOpen();
    static void SetShadowOpen(bool v);
    static bool CameraEffectOpen();
    static void SetCameraEffectOpen(bool v);
    static int StoryLevelPassed();
    static void SetStoryLevelPassed(int v);
    static int TimeLevelPassed();
    static void SetTimeLevelPassed(int v);
    static int TransportationLevelPassed();
    static void SetTransportationLevelPassed(int v);

    /// The car a level is driven with: launchCarID when set, else SelectCarID.
    static int DrivenCarID();
    /// A car the launch options chose that the player does not own: driven this run, never
    /// stored as the player's choice. -1 when none (in memory only).
    static int launchCarID;

    // Consecutive failures of one level, in memory only (reset when the application starts).
    // levelModel holds the LevelUnit::LevelModel value (0 = Story).
    static int levelModel;
    static int defeatCount;
    static int defeatId;
};

}  // namespace Crashline
