#pragma once
// AutoPlayer: plays the running level with the automatic driver when the launch options say
// "autoplay". It drives the player's car through its input relay, the way the touch controls
// do, and only while the driving controls are up (when a level takes them away, the car runs
// on by itself for the autoplayer too):
//   checkpoint, time-trial and cargo courses   the active gate, then the ones after it
//   jump-distance courses and jump-and-wreck   the same at full speed into the ramp
//   destruction levels                         the destruction gate, then the targets
//   the free level                             the nearest diamond not yet taken
// When the run is over it prints one JSON line with the result and quits the app (when a
// screenshot is wanted at a later moment, it lets the results play on until then). The
// outcome is the level's verdict ("win", "fail") or the driver's own: the free level never
// ends by itself, so the autoplayer ends it ("ended", with the diamonds collected) once it has
// freeDiamondGoal diamonds, every diamond within reach is taken, or after freeTimeLimit
// seconds; every other run has a global limit of real time, past which the driver leaves the
// level undecided ("gaveup"), so nothing hangs. A car stuck on its roof takes the HUD's repair.
//
// The same component records and replays drives: with "record-inputs" it writes the inputs of
// every physics step and the presses of the run (whoever drove: the automatic driver or the
// player) to a tape (InputTape) when the run ends; with "replay" it drives from a tape instead
// of the automatic driver. "autoplay-params" (cruise=1.1,corner=0.9,off0=1.5,...) moves the
// automatic driver's choices: speed scales, braking, steering, look-ahead and a sideways
// offset through each gate, so an optimiser can search for a better drive.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/vehicle/AutoDriver.h"
#include "game/level/InputTape.h"

namespace Crashline {

class LevelUnit;

struct AutoPlayResult {
    bool done = false;
    std::string level;     ///< level key, "Story3"
    std::string type;      ///< LevelType name
    std::string outcome;   ///< "win", "fail", "ended" (free level) or "gaveup"
    std::string failText;  ///< the results' failure text; empty unless "fail"
    float score = 0;       ///< what the results showed (0 on a failure); diamonds when "ended"
    std::string scoreText;
    int cups = 0;           ///< cups won; 0 unless "win"
    float levelTime = 0;    ///< s on the level clock
    int diamonds = 0;       ///< diamonds taken during the run
    int gates = 0;          ///< gates of a checkpoint course (0 elsewhere)
    std::string stateHash;  ///< 16 hex digits over the car and the level at the end
};

/// Parameters of the automatic driver for one run (1 and 0 leave its own choice).
struct AutoPlayParams {
    float cruise = 1, corner = 1, brake = 1, steer = 1, look = 1;
    std::vector<float> offsets;  ///< m to the right of each gate's centre, by gate index

    /// "cruise=1.2,off0=-1.5"; none with a message when a name or a number is wrong.
    static std::optional<AutoPlayParams> Parse(std::string_view text, std::string* error = nullptr);
};

class AutoPlayer : public engine::Behaviour {
  public:
    enum class Outcome { Win, Fail, Ended, GaveUp };
    static const char* OutcomeName(Outcome o);

    /// s of real time before a run is ended as "autoplay timeout"; 0 = from the level
    /// (its time limit plus a margin, at least 90 s).
    float globalTimeLimit = 0;
    int freeDiamondGoal = 5;
    float freeTimeLimit = 120;
    /// s of real time the result waits for the results panel after the run is over.
    float resultWait = 8;

    /// The last result of this process (cleared with the process state).
    static const AutoPlayResult& LastResult();
    static std::string ResultJson(const AutoPlayResult& r);
    /// FNV-1a over the car (position, rotation, velocities, part and motor health) and every
    /// body of the level, the score and the level clock: equal for two runs that ended the same.
    static std::string StateHash(float score);
    /// The run's presses that a tape keeps ("start", "repair"), called where they happen.
    static void NotePress(const char* name);

    /// Before the car's input relay copies its values into the vehicle in the same step.
    int UpdateOrder() const override { return -200; }
    void FixedUpdate() override;
    void Update() override;

  protected:
    void Start() override;

  private:
    void Plan(LevelUnit& unit);
    void Finish(bool win, const std::string& failText);
    void Finish(Outcome outcome, const std::string& failText);
    void SetSettings(float cruise, float corner, float brakeDecel);
    bool DrivingAllowed() const;
    void ReplayPresses();
    void WriteTape();
    void WriteGhost();
    std::unique_ptr<InputTape> tape_;  ///< the tape recorded or replayed
    AutoPlayParams params_;
    bool replaying_ = false;
    bool recording_ = false;
    int step_ = 0;   ///< physics steps since the run started
    int frame_ = 0;  ///< frames since the run started
    size_t nextPress_ = 0;
    engine::vehicle::AutoDriverBrain brain_;
    engine::Ref<engine::Object> goal_;
    int goalStep_ = -1;
    double startAt_ = 0;
    double overAt_ = -1;
    double quitAt_ = -1;
    int diamondsAtStart_ = 0;
    bool active_ = false;
    bool planned_ = false;
};

}  // namespace Crashline
