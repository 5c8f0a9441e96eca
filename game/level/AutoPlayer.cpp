/*
 * Drives a level without a player, or records and replays a drive, and reports how it ended.
 * FixedUpdate works per physics step: it feeds the car's input relay from the tape or from the
 * brain, whose route Plan sets, and records what the relay holds. Update works per frame: it
 * presses buttons, watches for the end and calls Finish, which builds the result, writes the
 * files, prints and quits. Start must pick the mode first, and g_last.done stops both loops once a
 * result exists.
 */
#include "game/level/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/DetachablePart.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/VehicleParent.h"
#include "game/level/CheckPointManager.h"
#include "game/level/DiamondCreater.h"
#include "game/level/GameCanvas.h"
#include "game/level/GameText.h"
#include "game/level/HistoryBestManager.h"
#include "game/level/JumpObjectives.h"
#include "game/level/LevelManager.h"
#include "game/level/OverScorePane.h"
#include "game/level/RepairOffer.h"
#include "game/level/TextFields.h"
#include "game/profile/PlayerDataManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarInput.h"

namespace Crashline {

// These four limits are the only reflected fields; the remaining members are state of the run.
ENGINE_COMPONENT(AutoPlayer) {
    t.Field("globalTimeLimit", &AutoPlayer::globalTimeLimit)
        .Field("freeDiamondGoal", &AutoPlayer::freeDiamondGoal)
        .Field("freeTimeLimit", &AutoPlayer::freeTimeLimit)
        .Field("resultWait", &AutoPlayer::resultWait);
}

using engine::Vector3;
using LT = LevelUnit::LevelType;

namespace {
// Its done flag doubles as the stop signal for FixedUpdate and Update, so it has to be cleared
// before another run in the same process can start.
AutoPlayResult g_last;
AutoPlayer* g_recorder = nullptr;  // the running recorder, for presses noted elsewhere
engine::ProcessStateHook g_reset([] {
    g_last = {};
    g_recorder = nullptr;
});

/// FNV-1a, 64 bits, over the bytes of each value in turn.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        // Each byte is folded into the running value, so the order in which values are fed matters
        // as much as the values. The multiplication wraps at 64 bits, which is defined for
        // unsigned integers.
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Float(float v) {
        if (v == 0) v = 0;  // -0 and 0 end the same
        Bytes(&v, sizeof v);
    }
    void Vec(engine::Vector3 v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
};

// Drops the height, so distances and headings are measured on the ground plane.
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

/// A gate's centre at ground height and the way through it.
Vector3 GatePoint(const engine::Behaviour* gate) {
    return gate->GetTransform()->Position();
}
Vector3 GateForward(const engine::Behaviour* gate) {
    Vector3 f = Flat(gate->GetTransform()->Forward());
    // A gate facing almost straight up or down has no usable ground direction, so it falls back to
    // +Z rather than normalizing a vector near zero.
    return f.Magnitude() > 1e-3f ? f.Normalized() : Vector3{0, 0, 1};
}

/// Whether a diamond hangs low over the open ground; the ones on rooftops and over ramp lips
/// take a climb or a jump, which are for players.
bool OnTheGround(Vector3 p) {
    engine::RaycastHit hit;
    // Looks at most 2.5 m down and takes the first solid hit: terrain 2 m below passes, terrain 3
    // m below does not, and a roof in between fails the cast below.
    if (!engine::Physics::Raycast(p, {0, -1, 0}, hit, 2.5f, engine::Physics::AllLayers,
                                  engine::QueryTriggerInteraction::Ignore))
        return false;
    return dynamic_cast<engine::TerrainCollider*>(hit.collider) != nullptr;
}

/// The nearest diamond still to take that a car on the ground can reach.
DiamondObjectUnit* NearestDiamond(DiamondCreater& creater, Vector3 from) {
    DiamondObjectUnit* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (auto& d : creater.diamondList) {
        DiamondObjectUnit* u = d.Get();
        // An inactive diamond counts as taken.
        if (!u || !u->GetGameObject()->ActiveSelf()) continue;
        Vector3 p = u->GetTransform()->Position();
        if (!OnTheGround(p)) continue;
        float dist = Vector3::Distance(Flat(p), Flat(from));
        if (dist < bestDist) {
            bestDist = dist;
            best = u;
        }
    }
    return best;
}

// Picks by list order, not by distance, so the target stays the same until it is destroyed. Empty
// references are skipped.
template <class Target>
engine::Behaviour* FirstStanding(std::vector<engine::Ref<Target>>& targets) {
    for (auto& t : targets)
        if (t && !t->isDestroy) return t.Get();
    return nullptr;
}
}  // namespace

const AutoPlayResult& AutoPlayer::LastResult() {
    return g_last;
}

std::string AutoPlayer::ResultJson(const AutoPlayResult& r) {
    engine::Json j;
    j["level"] = r.level;
    j["type"] = r.type;
    j["outcome"] = r.outcome;
    j["failText"] = r.failText;
    j["score"] = r.score;
    j["scoreText"] = r.scoreText;
    j["cups"] = r.cups;
    j["levelTime"] = r.levelTime;
    j["diamonds"] = r.diamonds;
    // Gates and the state hash are left out of the JSON when there is nothing to report, so a
    // reader has to treat both keys as optional.
    if (r.gates > 0) j["gates"] = r.gates;
    if (!r.stateHash.empty()) j["stateHash"] = r.stateHash;
    return j.dump();
}

// All or nothing: the first bad item discards everything parsed before it. Empty text gives the
// neutral parameters, empty items between commas are skipped, and a repeated name keeps its last
// value.
std::optional<AutoPlayParams> AutoPlayParams::Parse(std::string_view text, std::string* error) {
    AutoPlayParams p;
    auto fail = [&](std::string why) -> std::optional<AutoPlayParams> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (std::string_view item : SplitAt(text, ',')) {
        if (item.empty()) continue;
        size_t eq = item.find('=');
        if (eq == std::string_view::npos) return fail("\"" + std::string(item) + "\" is not name=value");
        std::string_view name = item.substr(0, eq), value = item.substr(eq + 1);
        float v = 0;
        if (!ParseWhole(value, v)) return fail("\"" + std::string(item) + "\": not a number");
        auto scale = [&](float& field) -> bool {
            // Both bounds are excluded, and the negated test also rejects NaN, for which each
            // comparison is false.
            if (!(v > 0.05f && v < 20.0f)) return false;
            field = v;
            return true;
        };
        bool ok = true;
        if (name == "cruise")
            ok = scale(p.cruise);
        else if (name == "corner")
            ok = scale(p.corner);
        else if (name == "brake")
            ok = scale(p.brake);
        else if (name == "steer")
            ok = scale(p.steer);
        else if (name == "look")
            ok = scale(p.look);
        else if (name.size() > 3 && name.substr(0, 3) == "off") {
            int index = -1;
            if (!ParseWhole(name.substr(3), index) || index < 0 || index >= 64 || std::fabs(v) > 20)
                return fail("\"" + std::string(item) + "\": offsets are off0..off63, at most 20 m");
            // Grows to the highest index named and fills the gaps with 0, so off2=1.5 alone gives
            // {0, 0, 1.5}. A smaller index given later must not shrink the list.
            if (p.offsets.size() <= static_cast<size_t>(index))
                p.offsets.resize(static_cast<size_t>(index) + 1, 0.0f);
            p.offsets[static_cast<size_t>(index)] = v;
        } else {
            return fail("unknown driver parameter \"" + std::string(name) + "\"");
        }
        if (!ok) return fail("\"" + std::string(item) + "\": a scale between 0.05 and 20");
    }
    return p;
}

// Two hashes can be compared only if both runs feed the same values in the same order, so adding,
// removing or moving a line here changes the hash of each run. A missing car, body or level
// manager is skipped, not replaced by a filler value.
std::string AutoPlayer::StateHash(float score) {
    Fnv f;
    if (CarController* car = CarController::Instance()) {
        engine::Transform* t = car->GetTransform();
        f.Vec(t->Position());
        engine::Quaternion q = t->Rotation();
        f.Float(q.x);
        f.Float(q.y);
        f.Float(q.z);
        f.Float(q.w);
        if (engine::Rigidbody* rb = car->rig.Get()) {
            f.Vec(rb->Velocity());
            f.Vec(rb->AngularVelocity());
        }
        for (auto* part : car->GetComponentsInChildren<engine::vehicle::DetachablePart>(true))
            f.Float(part->health);
        for (auto* motor : car->GetComponentsInChildren<engine::vehicle::GasMotor>(true))
            f.Float(motor->health);
    }
    if (LevelManager* lm = LevelManager::Instance()) {
        if (LevelUnit* unit = lm->currentUnit.Get())
            for (auto* rb : unit->GetComponentsInChildren<engine::Rigidbody>(true)) {
                f.Vec(rb->GetTransform()->Position());
                f.Vec(rb->Velocity());
            }
        f.Float(lm->gameTime);
    }
    f.Float(score);
    // 16 hex digits and the terminating zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(f.h));
    return buf;
}

void AutoPlayer::NotePress(const char* name) {
    AutoPlayer* self = g_recorder;
    // Presses are ignored when no recorder runs, and a replay does not note the ones it makes
    // itself. The frame number stored here is what ReplayPresses later waits for.
    if (!self || !self->recording_ || !self->tape_ || self->replaying_) return;
    self->tape_->presses.push_back({self->frame_, name});
}

void AutoPlayer::Start() {
    const engine::LaunchOptions& options = engine::App::Current().Options();
    const std::string replay = options.replay;
    const std::string record = options.recordInputs;
    // Replay takes precedence over recording and counts as active. With recording alone active_
    // stays false, so the player drives and this component only listens.
    replaying_ = !replay.empty();
    recording_ = !record.empty() && !replaying_;
    active_ = options.autoplay || replaying_;
    if (!active_ && !recording_) {
        SetEnabled(false);
        return;
    }
    if (replaying_) {
        std::ifstream in(replay, std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        std::string error = in ? "" : "cannot be read";
        std::optional<InputTape> tape = in ? InputTape::Read(text.str(), &error) : std::nullopt;
        if (!tape) {
            engine::Log::Error("level", "replay {}: {}", replay, error);
            // Finish sets the shared done flag, so FixedUpdate returns before it would read the
            // tape that could not be loaded.
            Finish(false, "replay unreadable");
            return;
        }
        tape_ = std::make_unique<InputTape>(std::move(*tape));
        const float dt = engine::App::Current().Config().fixedFrameDelta;
        // Tape inputs are looked up by step number, not by time, so another step length plays the
        // same inputs over a different stretch of time. That is only warned about; the replay goes
        // on.
        if (std::fabs(tape_->fixedDt - dt) > 1e-9)
            engine::Log::Warning("level",
                                 "replay {}: recorded at a frame delta of {} s, played at {} s: it may "
                                 "not end the same",
                                 replay, tape_->fixedDt, dt);
    }
    if (recording_) {
        tape_ = std::make_unique<InputTape>();
        tape_->level = options.level;
        // The car actually driven (the launcher has chosen it by now): a replay names it with --car.
        tape_->car = options.car >= 0 ? options.car : PlayerDataManager::SelectCarID();
        tape_->fixedDt = engine::App::Current().Config().fixedFrameDelta;
        // Lets the static NotePress find this instance; WriteTape takes it back.
        g_recorder = this;
    }
    if (const std::string& text = options.autoplayParams; !text.empty()) {
        std::string error;
        // A bad text leaves params_ neutral, and the run goes ahead.
        if (auto p = AutoPlayParams::Parse(text, &error))
            params_ = *p;
        else
            engine::Log::Error("level", "autoplay-params: {}; driving with the driver's own choices", error);
    }
    // Real time, so the limits measured from here do not depend on the game's time scale.
    startAt_ = engine::Time::UnscaledNow();
    diamondsAtStart_ = PlayerDataManager::Diamonds();
    brain_.settings.timeLimit = std::numeric_limits<float>::max();  // the run has its own limit
    engine::Log::Info("level", "autoplay on");
}

void AutoPlayer::SetSettings(float cruise, float corner, float brakeDecel) {
    // The autoplay speed makes a slower (or bolder) driver, for trying a level's limits.
    float speed = static_cast<float>(engine::App::Current().Options().autoplaySpeed);
    // Zero, negative and NaN speeds all mean normal speed.
    if (!(speed > 0)) speed = 1;
    // For example, a level's cruise of 20 with an autoplay speed of 1.5 and cruise=1.1 gives 20 *
    // 1.5 * 1.1 = 33.
    brain_.settings.cruiseSpeed = cruise * speed * params_.cruise;
    brain_.settings.cornerSpeed = corner * speed * params_.corner;
    brain_.settings.brakeDecel = brakeDecel * params_.brake;
    // This line and the next scale the brain's current values in place, so a second call would
    // apply the factors twice; planned_ in Plan keeps it to one call. Steering is inverted:
    // steer=2 halves fullSteerAngle.
    brain_.settings.fullSteerAngle *= 1.0f / params_.steer;
    brain_.settings.rampLookAhead *= params_.look;
}

// Without a canvas there are no controls to wait for, so driving is allowed. Otherwise the HUD
// decides if there is one, and the game panel if not.
bool AutoPlayer::DrivingAllowed() const {
    if (!GameCanvas::Instance()) return true;
    if (HudPane* hud = GameCanvas::Hud()) return hud->GetGameObject()->ActiveInHierarchy();
    return GameCanvas::GamePanelActive();
}

// Runs on each step the automatic driver controls, but sets the speeds once and gives the brain a
// new route only when the target changes. It uses the car unchecked, relying on the test in
// FixedUpdate.
void AutoPlayer::Plan(LevelUnit& unit) {
    CarController* car = CarController::Instance();
    Vector3 carPos = car->GetTransform()->Position();
    if (!planned_) {
        planned_ = true;
        // The model is tested before the type, so a cargo level drives slowly whatever its type.
        if (unit.levelModel == LevelUnit::LevelModel::Transportation)
            SetSettings(5.5f, 4.0f, 2.5f);
        else if (unit.levelType == LT::CheckPointJumpDistence)
            SetSettings(32.0f, 8.0f, 5.0f);
        else if (unit.levelType == LT::JumpDamage)
            // The wall or tower past the ramp is built for a jump at about 90 km/h: a quick car
            // going flat out would sail over it.
            SetSettings(25.0f, 8.0f, 5.0f);
        else if (unit.levelType == LT::OtherDamage || unit.levelType == LT::OtherDestroyCount)
            SetSettings(24.0f, 8.0f, 5.0f);
        else if (unit.levelType == LT::Other)
            SetSettings(14.0f, 6.0f, 4.0f);
        else
            SetSettings(20.0f, 8.0f, 5.0f);
    }
    // Through a gate and on past it, so the car never brakes for the gate itself.
    auto through = [&](engine::Behaviour* gate, int step) {
        // goal_ and goalStep_ together name the route already given.
        if (goal_.Get() == gate && goalStep_ == step) return;
        goal_ = gate;
        goalStep_ = step;
        Vector3 p = GatePoint(gate);
        brain_.Follow({p, p + GateForward(gate) * 80.0f});
    };
    switch (unit.levelType) {
        case LT::CheckPoint:
        case LT::CheckPointTimeLimit:
        case LT::CheckPointJumpDistence: {
            CheckPointManager* course = unit.checkPointManager.Get();
            CheckPoint* gate = course ? course->ActiveGate() : nullptr;
            // With no active gate the last route stays in force. The point number is compared
            // along with the gate, so a change in either rebuilds the route.
            if (!gate || (goal_.Get() == gate && goalStep_ == course->currentPointID)) return;
            goal_ = gate;
            goalStep_ = course->currentPointID;
            std::vector<Vector3> points;
            // The route starts at the active gate and drops those already passed. With five gates
            // and pointID 2 it holds gates 2, 3 and 4, then a point 80 m beyond the last, so the
            // car does not slow down for the finish.
            for (int i = gate->pointID; i < course->GateCount(); ++i)
                if (CheckPoint* g = course->checkPointList[static_cast<size_t>(i)].Get()) {
                    // The line through a gate may run to one side of its centre (a wider curve).
                    float off = static_cast<size_t>(i) < params_.offsets.size()
                                    ? params_.offsets[static_cast<size_t>(i)]
                                    : 0.0f;
                    // Up crossed with forward points right: for a gate facing +Z it is +X, so
                    // off0=1.5 moves the line through gate 0 by 1.5 m towards +X.
                    Vector3 right = Vector3::Cross(Vector3{0, 1, 0}, GateForward(g));
                    points.push_back(GatePoint(g) + right * off);
                }
            CheckPoint* last = course->checkPointList.back().Get();
            points.push_back(GatePoint(last) + GateForward(last) * 80.0f);
            brain_.Follow(std::move(points));
            return;
        }
        case LT::JumpDamage: {
            if (CheckPointJump* gate = unit.GetComponentInChildren<CheckPointJump>()) through(gate, 0);
            return;
        }
        case LT::OtherDamage:
        case LT::OtherDestroyCount: {
            if (CheckPointDestroy* gate = unit.GetComponentInChildren<CheckPointDestroy>()) {
                through(gate, 0);
                return;
            }
            // Past the gate (only reached when nothing takes the controls away): ram what stands.
            engine::Behaviour* target = nullptr;
            // The second list is consulted only when nothing in the first still stands.
            if (auto* m = unit.checkPointManagerDestroyCount.Get()) target = FirstStanding(m->destroyList);
            if (auto* m = unit.checkPointManagerOtherDestroy.Get(); m && !target)
                target = FirstStanding(m->destroyList);
            if (target && goal_.Get() != target) {
                goal_ = target;
                Vector3 p = target->GetTransform()->Position();
                // Aims 20 m beyond the target along the car's line of approach, so it drives
                // through rather than up to it.
                brain_.Follow({p, p + (Flat(p - carPos)).Normalized() * 20.0f});
            }
            return;
        }
        case LT::Other: {
            DiamondCreater* creater = unit.diamondCreater.Get();
            DiamondObjectUnit* d = creater ? NearestDiamond(*creater, carPos) : nullptr;
            // When no diamond is left the old route is kept; Update is what ends the run.
            if (!d || goal_.Get() == d) return;
            goal_ = d;
            Vector3 p = d->GetTransform()->Position();
            Vector3 dir = Flat(p - carPos);
            // A car right at the diamond has no direction to it, so any fixed heading will do.
            dir = dir.Magnitude() > 1e-3f ? dir.Normalized() : Vector3{0, 0, 1};
            brain_.Follow({p, p + dir * 15.0f});
            return;
        }
    }
}

void AutoPlayer::FixedUpdate() {
    if (g_last.done) return;
    // Counted before the checks below, so steps without a car or level use up numbers too.
    // Recording and replay share this count; moving it past a return would shift the tape against
    // the drive.
    const int step = step_++;
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    CarController* car = CarController::Instance();
    // The unit comes from lm, so lm is not null by the time isOver is read.
    if (!unit || !car || !car->carInput || !car->vehicleParent || lm->isOver) return;
    CarInput* relay = car->carInput.Get();
    if (replaying_) {
        // A replay bypasses both the brain and the DrivingAllowed test: the tape already holds
        // what the relay had on each step.
        InputStep in = tape_->At(step);
        relay->accelValue = in.accel;
        relay->brakeValue = in.brake;
        relay->steerValue = in.steer;
        return;
    }
    // What this step hands to the car, whoever set it: the automatic driver below, or the
    // player's controls during the frame.
    struct Keep {
        AutoPlayer& self;
        CarInput& relay;
        int step;
        ~Keep() {
            if (self.recording_ && self.tape_)
                self.tape_->Record({step, relay.accelValue, relay.brakeValue, relay.steerValue, false});
        }
    } keep{*this, *relay, step};
    // Leaving here keeps the relay's values as they are.
    if (!active_ || !DrivingAllowed()) return;
    Plan(*unit);
    engine::vehicle::VehicleParent* vp = car->vehicleParent.Get();
    engine::Transform* t = car->GetTransform();
    engine::vehicle::DriverSense sense;
    sense.position = t->Position();
    sense.forward = t->Forward();
    sense.right = t->Right();
    sense.forwardSpeed = vp->forwardSpeed;
    sense.groundedWheels = vp->groundedWheels;
    sense.wheelCount = static_cast<int>(vp->wheels.size());
    engine::vehicle::DriveCommand cmd = brain_.Step(sense, engine::Time::DeltaTime());
    relay->accelValue = cmd.accel;
    relay->brakeValue = cmd.brake;
    relay->steerValue = cmd.steer;
}

// Presses are taken in tape order, and a late frame catches up on those already due.
void AutoPlayer::ReplayPresses() {
    while (tape_ && nextPress_ < tape_->presses.size() && tape_->presses[nextPress_].frame <= frame_) {
        // The index moves on before the press is carried out, so a press with nothing to receive
        // it is dropped instead of holding up the later ones.
        const InputPress& p = tape_->presses[nextPress_++];
        if (p.name == "start") {
            if (GameCanvas* canvas = GameCanvas::Instance())
                if (GameStartPanel* start = canvas->gameStartPanel.Get()) start->StartButton();
        } else if (p.name == "repair") {
            // As it was pressed: through the HUD's offer where there is one (it hides itself).
            if (RepairOffer* offer = engine::GameObject::FindObjectOfType<RepairOffer>())
                offer->Repair();
            else if (LevelManager* lm = LevelManager::Instance())
                lm->RepairCar();
        }
    }
}

void AutoPlayer::WriteGhost() {
    const std::string& path = engine::App::Current().Options().writeGhost;
    HistoryBestManager* ghost = HistoryBestManager::Instance();
    if (path.empty() || !ghost || !ghost->Enabled()) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ghost->GhostJson();
    // Closing flushes the buffer, so the test below also sees an error that occurs only at that
    // point.
    out.close();
    if (!out) engine::Log::Error("level", "write-ghost: {} could not be written", path);
}

void AutoPlayer::WriteTape() {
    if (!recording_ || !tape_) return;
    // Cleared first so that the tape is written once: Update gets here on each frame after a
    // recorded player's level is over.
    recording_ = false;
    if (g_recorder == this) g_recorder = nullptr;
    // Includes the steps on which nothing was recorded, because step_ counts them all.
    tape_->endStep = step_;
    const std::string path = engine::App::Current().Options().recordInputs;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << tape_->Write();
    out.close();
    if (!out)
        engine::Log::Error("level", "record-inputs: {} could not be written", path);
    else
        engine::Log::Info("level", "the drive's inputs are in {} ({} changes over {} steps)", path,
                          tape_->steps.size(), tape_->endStep);
}

void AutoPlayer::Update() {
    // Has to come before the done test, since a delayed quit is scheduled by Finish, after which
    // done is already set.
    if (quitAt_ >= 0 && engine::Time::UnscaledNow() >= quitAt_) {
        quitAt_ = -1;
        engine::Application::Quit();
    }
    if (g_last.done) return;
    // Raised before any press is made or replayed, so the first frame is number 1.
    ++frame_;
    if (!active_) {
        // Recording a player's drive: it ends where the results come up.
        LevelManager* lm = LevelManager::Instance();
        // A player's drive ends with the tape alone: no result is printed and the app keeps
        // running.
        if (lm && lm->isOver) WriteTape();
        return;
    }
    if (replaying_) {
        ReplayPresses();
    } else if (GameCanvas* canvas = GameCanvas::Instance()) {
        // Start is pressed as a player would, as soon as the button works (the panel ignores
        // presses before that and after the first).
        if (GameStartPanel* start = canvas->gameStartPanel.Get();
            start && start->IsActiveAndEnabled() && start->canStart)
            start->StartButton();
    }
    double now = engine::Time::UnscaledNow();
    double elapsed = now - startAt_;
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    if (!unit) {
        // Allows five seconds for a level to appear, then gives up rather than wait forever.
        if (elapsed > 5) Finish(Outcome::GaveUp, "");
        return;
    }
    if (lm->isOver) {
        // The results read the score when they come up (a jump's distance follows the car
        // until then), so the autoplayer reads it at the same moment.
        if (overAt_ < 0) overAt_ = now;
        OverPanel* over = GameCanvas::Over();
        // Finishes at once if there is no results panel; otherwise it waits until the panel is
        // shown or resultWait has passed.
        if (!over || over->shown || now - overAt_ >= resultWait) Finish(lm->isWin, lm->failText);
        return;
    }
    // A car on its roof on a level without a clock: the HUD offers a fresh car, and the
    // driver takes it as a player would.
    RepairOffer* offer = replaying_ ? nullptr : engine::GameObject::FindObjectOfType<RepairOffer>();
    if (offer && offer->Offered()) {
        engine::Log::Info("level", "autoplay takes the repair");
        offer->Repair();
        // Forgetting the goal makes Plan build a new route from where the repaired car stands.
        goal_ = nullptr;
        goalStep_ = -1;
    }
    if (unit->levelType == LT::Other) {
        int got = PlayerDataManager::Diamonds() - diamondsAtStart_;
        DiamondCreater* creater = unit->diamondCreater.Get();
        CarController* car = CarController::Instance();
        // A level without a creater counts as having none left, while a missing car proves
        // nothing. The result is acted on only after one second, so a list still empty at the
        // start does not end the run.
        bool noneLeft = !creater || (car && !NearestDiamond(*creater, car->GetTransform()->Position()));
        // The free level never ends by itself: the driver ends it, with what it collected.
        if (got >= freeDiamondGoal || (noneLeft && elapsed > 1.0) || elapsed > freeTimeLimit)
            Finish(Outcome::Ended, "");
        return;
    }
    // With no time limit this gives 60 * 1.5 + 60 = 150 s; a 40 s level gets 120 s, and a 10 s
    // level would get 75 s but is raised to 90 s.
    float limit = globalTimeLimit > 0
                      ? globalTimeLimit
                      : std::max(90.0f, (unit->isTimeLimit ? unit->timeLimit : 60.0f) * 1.5f + 60.0f);
    // The level goes on undecided: the driver leaves it, which is no verdict of the level's.
    if (elapsed > limit) Finish(Outcome::GaveUp, "");
}

const char* AutoPlayer::OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::Win:
            return "win";
        case Outcome::Fail:
            return "fail";
        case Outcome::Ended:
            return "ended";
        case Outcome::GaveUp:
            return "gaveup";
    }
    // Reached only by a value outside the enum.
    return "fail";
}

void AutoPlayer::Finish(bool win, const std::string& failText) {
    Finish(win ? Outcome::Win : Outcome::Fail, failText);
}

// The steps here depend on their order: the score is settled before it is hashed, the step count
// is closed with the tape, and quitting comes last.
void AutoPlayer::Finish(Outcome outcome, const std::string& failText) {
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    const bool win = outcome == Outcome::Win;
    AutoPlayResult r;
    r.done = true;
    // With no unit loaded, the level asked for at launch is reported, so the result can still be
    // matched to its run.
    r.level = unit ? unit->LevelKey() : engine::App::Current().Options().level;
    r.type = unit ? engine::EnumToString(unit->levelType) : "";
    r.outcome = OutcomeName(outcome);
    r.failText = outcome == Outcome::Fail ? failText : "";
    r.diamonds = PlayerDataManager::Diamonds() - diamondsAtStart_;
    OverPanel* over = GameCanvas::Over();
    if (outcome == Outcome::Ended) {
        // What the free level's HUD counts: the diamonds taken in this run.
        r.score = static_cast<float>(r.diamonds);
        r.scoreText = GameText::Format(GameText::DiamondsTaken, r.diamonds);
    } else if (win) {
        // What the results judged and stored, when they came up; else the same rule on the score now.
        if (over && over->shown) {
            r.score = over->resultScore;
            r.cups = over->resultCups;
        } else {
            // The panel may not have come up in time, so score and cups are worked out from the
            // level itself.
            r.score = lm ? lm->LevelScore() : 0.0f;
            r.cups = unit ? CupJudge::ForLevel(*unit, r.score).cupLevel : 0;
        }
        r.scoreText = unit ? unit->GetScoreString(r.score) : "";
    }
    // A failure's results show the reason and no score, and a run given up has none: both
    // report a score of 0 and no score text.
    r.levelTime = lm ? lm->gameTime : 0.0f;
    if (unit && unit->checkPointManager) r.gates = unit->checkPointManager->GateCount();
    // Uses the reported score, so a failed run is hashed with 0 whatever was scored on the way.
    r.stateHash = StateHash(r.score);
    WriteTape();
    WriteGhost();
    // From here on FixedUpdate does nothing, and Update only watches for a delayed quit.
    g_last = r;
    // The run is left as a player leaves the results: the ghost keeps what a button would keep.
    if (over && over->shown) over->SaveHistoy();
    std::printf("%s\n", ResultJson(r).c_str());
    // Output to a pipe is normally buffered, so the line is pushed out before the app is told to
    // quit.
    std::fflush(stdout);
    engine::Log::Info("level", "autoplay over: {} {} ({})", r.level, r.outcome, r.scoreText);
    // A picture of the results wanted later than now: let them play on until it is taken.
    const engine::LaunchOptions& options = engine::App::Current().Options();
    double shotAt = options.screenshotAt;
    double now = engine::Time::UnscaledNow();
    // Both times are on the unscaled clock. A picture wanted at 12 s when the run ends at 10 s
    // sets the quit to 12.5 s, which Update carries out; one whose moment has passed does not
    // delay it.
    if (!options.screenshot.empty() && shotAt > now)
        quitAt_ = shotAt + 0.5;
    else
        engine::Application::Quit();
}

}  // namespace Crashline
