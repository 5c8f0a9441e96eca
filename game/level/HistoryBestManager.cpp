/*
 * Records the player's run on the replay clock and replays stored runs as ghost cars. Start reads
 * the level's stored path and damage text and spawns the ghosts; Update then appends one sample a
 * frame to currentHistoryList and lets RecordDamage add lost pieces to currentDamageList.
 * SaveBestHistroy turns both lists into text and hands them to the level unit, where a later Start
 * looks for them. The writers and the parsers share one text format and must change together.
 * LevelHooks carries the save calls; Awake fills it and OnDestroy empties it.
 */
#include "game/level/HistoryBestManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/serial/BoundedJson.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/Resources.h"
#include "engine/vehicle/DetachablePart.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleParent.h"
#include "engine/vehicle/Wheel.h"
#include "game/common/BuildSettings.h"
#include "game/level/CarHistroy.h"
#include "game/level/GameCanvas.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelManager.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

ENGINE_COMPONENT(HistoryBestManager) {
    t.Field("hudMarkProto", &HistoryBestManager::hudMarkProto);
}

namespace {
LevelUnit* CurrentUnit() {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->currentUnit.Get() : nullptr;
}

/// Splits at every `sep`, keeping empty pieces.
template <class F>
void ForEachPiece(std::string_view text, char sep, F&& f) {
    size_t from = 0;
    while (true) {
        size_t at = text.find(sep, from);
        // f returns false to stop early. Text with two separators gives three pieces, and empty
        // text still gives one empty piece.
        if (!f(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from))) return;
        if (at == std::string_view::npos) return;
        from = at + 1;
    }
}

/// A finite number, with the surrounding blanks and a leading "+" that a number reader of
/// the general form accepts.
bool ParseNumber(std::string_view s, float& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so the plus is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The whole piece has to be a number, so "12abc" fails. from_chars also reads "inf" and "nan",
    // which the finite check turns down; out is touched only on success.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

/// The first `n` numbers of a ","-list into `out`; missing ones stay zero, further ones are
/// ignored, but every number read must be readable.
bool ParseNumbers(std::string_view part, float* out, int n) {
    // An empty part counts as valid and leaves the caller's zeros in place.
    if (part.empty()) return true;
    int i = 0;
    bool ok = true;
    ForEachPiece(part, ',', [&](std::string_view piece) {
        // Stopping here leaves ok true, so extra numbers do no harm. With n = 3, "1,2" gives 1, 2,
        // 0, while "1,,3" fails on its empty piece.
        if (i >= n) return false;
        ok = ParseNumber(piece, out[i++]);
        return ok;
    });
    return ok;
}

bool ParseSample(std::string_view piece, HistoryBestManager::HistoryInfoUnit& sample) {
    std::string_view parts[3];
    int count = 0;
    ForEachPiece(piece, ';', [&](std::string_view p) {
        // Counting goes on to a fourth part but stores only three, so "1;2;3;4" ends with count 4
        // and is rejected instead of being cut short.
        if (count < 3) parts[count] = p;
        ++count;
        return count <= 3;
    });
    if (count != 3) return false;
    float time = 0;
    float pos[3] = {0, 0, 0};
    float rot[4] = {0, 0, 0, 0};
    if (!ParseNumber(parts[0], time) || !ParseNumbers(parts[1], pos, 3) || !ParseNumbers(parts[2], rot, 4))
        return false;
    sample.time = time;
    sample.position = {pos[0], pos[1], pos[2]};
    // No rotation at all is no rotation: the identity, not a degenerate quaternion.
    if (rot[0] == 0 && rot[1] == 0 && rot[2] == 0 && rot[3] == 0)
        sample.rotation = engine::Quaternion::Identity();
    else
        sample.rotation = {rot[0], rot[1], rot[2], rot[3]};
    return true;
}
}  // namespace

// ---- the path text --------------------------------------------------------------------------

void HistoryBestManager::AppendNumber(std::string& out, float value) {
    // Values that are not finite are written as words. ParseNumber refuses them, so StringToList
    // drops a sample that holds one.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    if (value == 0) value = 0;  // no "-0"
    char buf[32];
    // The general form with seven significant digits: fixed from 1E-04 up to 9999999, the
    // exponent form outside, trailing zeros dropped.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (ec != std::errc()) return;
    // to_chars writes a small "e"; the path format uses a capital, as in 1E-05, and from_chars
    // reads both.
    for (char* c = buf; c != end; ++c)
        if (*c == 'e') *c = 'E';
    out.append(buf, end);
}

void HistoryBestManager::AppendTime(std::string& out, float value) {
    if (!std::isfinite(value)) {
        AppendNumber(out, value);
        return;
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    if (ec != std::errc()) return;
    out.append(buf, end);
}

std::string HistoryBestManager::ListToString(const HistoryList& list) {
    std::string out;
    out.reserve(list.size() * 64);
    for (size_t i = 0; i < list.size(); ++i) {
        const HistoryInfoUnit& s = list[i];
        if (i) out += '/';
        AppendTime(out, s.time);
        out += ';';
        AppendNumber(out, s.position.x);
        out += ',';
        AppendNumber(out, s.position.y);
        out += ',';
        AppendNumber(out, s.position.z);
        out += ';';
        AppendNumber(out, s.rotation.x);
        out += ',';
        AppendNumber(out, s.rotation.y);
        out += ',';
        AppendNumber(out, s.rotation.z);
        out += ',';
        AppendNumber(out, s.rotation.w);
    }
    return out;
}

std::optional<HistoryBestManager::HistoryList> HistoryBestManager::StringToList(std::string_view data) {
    std::optional<HistoryList> out;
    ForEachPiece(data, '/', [&](std::string_view piece) {
        HistoryInfoUnit sample;
        if (ParseSample(piece, sample)) {
            // The list is created by the first readable sample, so a text with none gives nullopt
            // and Start makes no ghost from it.
            if (!out) out.emplace();
            out->push_back(sample);
        }
        return true;
    });
    return out;
}

std::string HistoryBestManager::DamageToString(const DamageList& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += '/';
        AppendTime(out, list[i].time);
        out += list[i].piece == DamageInfoUnit::Piece::Wheel ? ";w;" : ";p;";
        out += std::to_string(list[i].index);
    }
    return out;
}

HistoryBestManager::DamageList HistoryBestManager::StringToDamage(std::string_view data) {
    DamageList out;
    ForEachPiece(data, '/', [&](std::string_view piece) {
        std::string_view parts[3];
        int count = 0;
        ForEachPiece(piece, ';', [&](std::string_view p) {
            if (count < 3) parts[count] = p;
            return ++count <= 3;
        });
        DamageInfoUnit d;
        int index = -1;
        if (count == 3 && ParseNumber(parts[0], d.time) && (parts[1] == "p" || parts[1] == "w")) {
            auto [end, ec] = std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), index);
            // The index must use up its whole part and lie in 0 to 4095; "4.250;p;-1" or
            // "4.250;p;3x" is skipped while the other entries are kept.
            if (ec == std::errc() && end == parts[2].data() + parts[2].size() && index >= 0 && index < 4096) {
                d.piece = parts[1] == "w" ? DamageInfoUnit::Piece::Wheel : DamageInfoUnit::Piece::Part;
                d.index = index;
                out.push_back(d);
            }
        }
        return true;
    });
    // Stable, so pieces lost at the same time keep the order in which they were written.
    std::stable_sort(out.begin(), out.end(),
                     [](const DamageInfoUnit& a, const DamageInfoUnit& b) { return a.time < b.time; });
    return out;
}

// ---- the manager ---------------------------------------------------------------------------

void HistoryBestManager::Awake() {
    SingletonComponent<HistoryBestManager>::Awake();
    // The base class settles which component is the instance, so it runs first; a component that
    // is not the instance leaves the hooks alone.
    if (Instance() != this) return;
    // Each hook looks the instance up when it is called, so it holds no pointer to a manager that
    // may be gone.
    LevelHooks::ghostExists = [] { return Instance() != nullptr; };
    LevelHooks::saveReplay = [] {
        if (HistoryBestManager* m = Instance()) m->SaveReplay();
    };
    LevelHooks::saveBestHistroy = [] {
        if (HistoryBestManager* m = Instance()) m->SaveBestHistroy();
    };
}

void HistoryBestManager::OnDestroy() {
    // Only the instance clears the hooks, so destroying a spare copy does not cut off the live
    // one.
    if (Instance() == this) {
        LevelHooks::ghostExists = nullptr;
        LevelHooks::saveReplay = nullptr;
        LevelHooks::saveBestHistroy = nullptr;
    }
    SingletonComponent<HistoryBestManager>::OnDestroy();
}

void HistoryBestManager::Start() {
    LevelUnit* unit = CurrentUnit();
    CarConfig* catalogue = CarConfig::Instance();
    if (!unit || unit->levelModel != LevelUnit::LevelModel::Time || !catalogue) {
        // Disabling also makes SaveBestHistroy do nothing, so other kinds of level store no path.
        SetEnabled(false);
        return;
    }
    // Runs before the check on the stored best, so the author's ghost can appear on a level that
    // has no player run yet.
    SpawnAuthorGhost(*unit);
    bestHistoryList = StringToList(unit->HistoryBestPath());
    // With no stored run the component stays enabled, and Update records the first one.
    if (!bestHistoryList) return;
    bestDamageList = StringToDamage(unit->HistoryBestDamage());
    const std::string carKey = unit->HistoryBestCarKey();
    CarHistroy* replay = SpawnGhost(carKey, "历史赛车");
    if (!replay) {
        // The car of the stored run has left the catalogue: no ghost this time, but this run
        // is recorded, so the level can get a ghost again.
        engine::Log::Warning("ghost", "{}: the best run's car \"{}\" is not in the catalogue; no ghost",
                             unit->LevelKey(), carKey);
        return;
    }
    carHistroy = replay;
    replay->Init();
}

CarHistroy* HistoryBestManager::SpawnGhost(const std::string& carKey, const char* name) {
    CarConfig* catalogue = CarConfig::Instance();
    engine::GameObject* proto = catalogue ? catalogue->GetCarProto(carKey) : nullptr;
    engine::GameObject* ghost = proto ? engine::Instantiate(proto) : nullptr;
    // Null covers a missing catalogue, an unknown car and a failed copy. The caller still has to
    // call Init on a ghost it gets.
    if (!ghost) return nullptr;
    ghost->SetName(name);
    CarHistroy* replay = ghost->AddComponent<CarHistroy>();
    if (engine::GameObject* mark = hudMarkProto.Get()) {
        engine::GameObject* m = engine::Instantiate(mark, ghost->GetTransform(), false);
        if (m) m->GetTransform()->SetLocalPositionAndRotation({0, 1, 0}, engine::Quaternion::Identity());
    }
    return replay;
}

void HistoryBestManager::SpawnAuthorGhost(LevelUnit& unit) {
    if (!BuildSettings::GetBool("AuthorGhost", false)) return;
    const std::string file = engine::Resources::FilePath("AuthorRuns/" + unit.LevelKey(), ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Info("ghost", "{}: no author run; no author ghost", unit.LevelKey());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    engine::Json run;
    // The checks run left to right: contains and the lookup are reached only once run is known to
    // be an object.
    if (!engine::ReadBoundedJson(text.str(), run, {"ghost", "author run"}, engine::JsonLimits::File()) ||
        !run.is_object() || !run.contains("ghost") || !run["ghost"].is_object()) {
        engine::Log::Warning("ghost", "{}: the author run {} holds no ghost; no author ghost",
                             unit.LevelKey(), file);
        return;
    }
    const engine::Json& g = run["ghost"];
    auto text_of = [&](const char* key) {
        return g.contains(key) && g[key].is_string() ? g[key].get<std::string>() : "";
    };
    std::optional<HistoryList> path = StringToList(text_of("path"));
    // The path is checked first, so no car is spawned for a run that cannot be replayed; a missing
    // or non-text "path" reaches StringToList as an empty string.
    CarHistroy* replay = path ? SpawnGhost(text_of("car"), "作者赛车") : nullptr;
    if (!replay) {
        engine::Log::Warning("ghost", "{}: the author run's ghost cannot be shown (car \"{}\")",
                             unit.LevelKey(), text_of("car"));
        return;
    }
    authorHistroy = replay;
    replay->Init(*path, StringToDamage(text_of("damage")));
}

std::string HistoryBestManager::GhostJson() const {
    engine::Json j;
    CarConfig* catalogue = CarConfig::Instance();
    j["car"] = catalogue ? catalogue->CurrentCarKey() : "";
    // Path and damage use the same writers as the stored best, so SpawnAuthorGhost can read this
    // object when it sits under a "ghost" key.
    j["path"] = ListToString(currentHistoryList);
    j["damage"] = DamageToString(currentDamageList);
    return j.dump();
}

void HistoryBestManager::Update() {
    if (recordingDone_) return;
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    // The ghost replays the run and its roll-out to the results; what follows while the
    // player reads them is not part of the run and would only grow the text.
    if (lm->isOver) {
        OverPanel* over = GameCanvas::Over();
        // Without a results panel recording ends at once; with one that is not yet shown, control
        // falls through and sampling goes on.
        if (!over || over->shown) {
            recordingDone_ = true;
            return;
        }
    }
    CarController* car = CarController::Instance();
    if (!car) return;
    engine::Transform* t = car->GetTransform();
    // One sample a frame means the spacing follows the frame rate, so the stored time, not the
    // index, tells when a pose was reached.
    currentHistoryList.push_back({lm->historyTime, t->Position(), t->Rotation()});
    RecordDamage(lm->historyTime);
}

void HistoryBestManager::RecordDamage(float time) {
    CarController* car = CarController::Instance();
    engine::vehicle::VehicleDamage* damage = car ? car->vehicleDamage.Get() : nullptr;
    engine::vehicle::VehicleParent* vehicle = car ? car->vehicleParent.Get() : nullptr;
    if (!damage) return;
    if (damageCar_.Get() != car) {
        // A repaired car starts whole; what the wreck lost stays lost on the ghost.
        damageCar_ = car;
        // The flags start afresh while currentDamageList is kept, so the same index can be
        // recorded again for the new car.
        partGone_.assign(damage->Parts().size(), false);
        wheelGone_.assign(vehicle ? vehicle->wheels.size() : 0, false);
    }
    const std::vector<engine::vehicle::DetachablePart*> parts = damage->Parts();
    for (size_t i = 0; i < parts.size() && i < partGone_.size(); ++i)
        if (!partGone_[i] && parts[i]->detached) {
            // The flag makes each loss count once, at the first frame it is seen: part 3 found
            // detached at 4.25 s is later written as "4.250;p;3".
            partGone_[i] = true;
            currentDamageList.push_back({time, DamageInfoUnit::Piece::Part, static_cast<int>(i)});
        }
    if (!vehicle) return;
    for (size_t i = 0; i < vehicle->wheels.size() && i < wheelGone_.size(); ++i)
        if (engine::vehicle::Wheel* w = vehicle->wheels[i].Get(); w && !wheelGone_[i] && !w->connected) {
            wheelGone_[i] = true;
            currentDamageList.push_back({time, DamageInfoUnit::Piece::Wheel, static_cast<int>(i)});
        }
}

void HistoryBestManager::SaveBestHistroy() {
    if (!Enabled()) return;
    LevelUnit* unit = CurrentUnit();
    if (!unit) return;
    // Car, path and damage belong together: Start needs the car key to spawn the ghost, and the
    // damage indices refer to that car's own parts and wheels.
    if (CarConfig* catalogue = CarConfig::Instance()) unit->SetHistoryBestCarKey(catalogue->CurrentCarKey());
    unit->SetHistoryBestPath(ListToString(currentHistoryList));
    unit->SetHistoryBestDamage(DamageToString(currentDamageList));
}

void HistoryBestManager::SaveReplay() {
    LevelUnit* unit = CurrentUnit();
    // A best time under 100000, say 83.2, means the level already has a record, so its stored path
    // is left alone.
    if (!unit || unit->levelModel != LevelUnit::LevelModel::Time || unit->BestTime() < 100000.0f) return;
    SaveBestHistroy();
}

}  // namespace Crashline
