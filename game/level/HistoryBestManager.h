#pragma once
// The best-run ghost of the time trials. HistoryBestManager records the player's car every
// frame and keeps the best run's path per level in the preference store, with the car that
// drove it; on the next play CarHistroy turns a copy of that car into a translucent ghost
// that replays the path on the level's replay clock.
//
// The path text: samples in recording order joined by "/", each "time;x,y,z;x,y,z,w" — the
// time with three decimals, every other number in the short general form (at most seven
// significant digits, no trailing zeros, "1E-05" for tiny and huge magnitudes, "." always):
//   12.345;10.5,0.25,-3;0,0.7071068,0,0.7071068
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/common/SingletonComponent.h"

namespace Crashline {

class CarHistroy;
class LevelUnit;

class HistoryBestManager : public Orvo::Template::SingletonComponent<HistoryBestManager> {
  public:
    /// One sample of a run.
    struct HistoryInfoUnit {
        float time = 0;  ///< s on the replay clock when sampled
        engine::Vector3 position;
        engine::Quaternion rotation;
        bool operator==(const HistoryInfoUnit&) const = default;
    };
    using HistoryList = std::vector<HistoryInfoUnit>;

    /// A piece the best run's car lost: a detachable part (its index among the car's parts in
    /// hierarchy order) or a wheel (its index in the car's wheel list).
    struct DamageInfoUnit {
        enum class Piece { Part, Wheel };
        float time = 0;  ///< s on the replay clock
        Piece piece = Piece::Part;
        int index = 0;
        bool operator==(const DamageInfoUnit&) const = default;
    };
    using DamageList = std::vector<DamageInfoUnit>;

    /// Marker shown above the ghost (may be none).
    engine::Ref<engine::GameObject> hudMarkProto;
    /// The level maker's author run, replayed beside the player's best when the setting
    /// "AuthorGhost" is on (off by default); none without it.
    engine::Ref<CarHistroy> authorHistroy;
    /// This run's samples.
    HistoryList currentHistoryList;
    /// The stored best run, or none.
    std::optional<HistoryList> bestHistoryList;
    engine::Ref<CarHistroy> carHistroy;
    /// The pieces this run's car has lost so far, and those of the stored best run.
    DamageList currentDamageList;
    DamageList bestDamageList;

    /// Stores this run's path and car as the level's best (nothing while disabled).
    void SaveBestHistroy();
    /// Stores this run's path only on a time trial that has no best time yet.
    void SaveReplay();

    /// The path text of `list` ("" for an empty list).
    static std::string ListToString(const HistoryList& list);
    /// The readable samples of `data`, or none when not one is readable. Samples that do not
    /// parse or carry a number that is not finite are skipped; a zero rotation reads as the
    /// identity.
    static std::optional<HistoryList> StringToList(std::string_view data);
    /// One number in the path's general form: 0.7071068, -3, 1E-05, 1.234568E+07.
    static void AppendNumber(std::string& out, float value);
    /// A time with three decimals: 12.345.
    static void AppendTime(std::string& out, float value);
    /// The damage text, kept apart from the path: "time;p;index" for a part and "time;w;index"
    /// for a wheel, joined by "/" ("4.250;p;3/6.100;w;0").
    static std::string DamageToString(const DamageList& list);
    /// The readable entries of a damage text, in time order; unreadable entries are skipped.
    static DamageList StringToDamage(std::string_view data);
    /// This run as an author ghost: {"car": key, "path": path text, "damage": damage text}.
    std::string GhostJson() const;

    /// After the level clock has moved this frame.
    int UpdateOrder() const override { return 110; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void RecordDamage(float time);
    CarHistroy* SpawnGhost(const std::string& carKey, const char* name);
    void SpawnAuthorGhost(LevelUnit& unit);
    /// Recording has stopped for good (the results are up).
    bool recordingDone_ = false;
    /// The car whose pieces are watched (a repair brings a new one) and what it has lost.
    engine::Ref<engine::Object> damageCar_;
    std::vector<bool> partGone_;
    std::vector<bool> wheelGone_;
};

}  // namespace Crashline
