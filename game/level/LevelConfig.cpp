/*
 * Reads and writes level references, builds the level behind one when it is asked for, and numbers
 * the catalogue so that a level can be found by key. A reference read from a scene may hold
 * nothing but a template path; Get turns that path into a LevelUnit. A mode and ID given earlier
 * through Number wait in the reference and are written to the unit at that moment. Code that looks
 * at a unit's key therefore has to number the lists first, as FindByKey does.
 */
#include "game/level/LevelConfig.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/Resources.h"

namespace engine {
namespace detail {
template <>
struct HasOwnCodec<Crashline::LevelRef> : std::true_type {};
}  // namespace detail

// A level named by template path is only checked to exist when read; it is built on first use.
template <>
struct Codec<Crashline::LevelRef> {
    static void Read(const Json& j, Crashline::LevelRef& v, LoadContext& ctx) {
        auto comp = j.is_object() ? j.find("component") : j.end();
        // Just an asset, or an asset with component "LevelUnit", can wait as a path. With a third
        // member or another component the object goes through the full Ref codec below.
        const bool unitOnly =
            j.is_object() && (j.size() == 1 || (j.size() == 2 && comp != j.end() && *comp == "LevelUnit"));
        if (unitOnly)
            if (auto asset = j.find("asset"); asset != j.end() && asset->is_string()) {
                const std::string& path = asset->get_ref<const std::string&>();
                // Reported at read time, since a bad path would otherwise show up at the first
                // Get. The reference keeps its former value.
                if (!Resources::Exists(path, ".json")) return ctx.Error("missing template \"" + path + "\"");
                v = Crashline::LevelRef::FromPath(path);
                return;
            }
        Ref<Crashline::LevelUnit> unit;
        Codec<Ref<Crashline::LevelUnit>>::Read(j, unit, ctx);
        // This constructor marks the reference as loaded even when the unit is null, so Get will
        // not look for a path.
        v = Crashline::LevelRef(unit.Get());
    }
    static Json Write(const Crashline::LevelRef& v, SaveContext& ctx) {
        // A level not built yet is saved in the same two-member form that Read accepts, so saving
        // does not build it.
        if (!v.PendingPath().empty()) return Json{{"asset", v.PendingPath()}, {"component", "LevelUnit"}};
        return Codec<Ref<Crashline::LevelUnit>>::Write(v.Loaded(), ctx);
    }
    static void Remap(Crashline::LevelRef& v, const RemapMap& map) {
        Codec<Ref<Crashline::LevelUnit>>::Remap(v.Loaded(), map);
    }
};
}  // namespace engine

namespace Crashline {

LevelRef LevelRef::FromPath(std::string path) {
    LevelRef r;
    r.path_ = std::move(path);
    // An empty path counts as loaded: Get then returns nullptr without a load attempt or an error
    // in the log.
    r.loaded_ = r.path_.empty();
    return r;
}

LevelUnit* LevelRef::Get() const {
    if (!loaded_) {
        // Set before the load, so a template that fails is tried and logged once; later calls just
        // return nullptr.
        loaded_ = true;
        engine::GameObject* root = engine::Resources::LoadTemplate(path_);
        unit_ = root ? root->GetComponent<LevelUnit>() : nullptr;
        if (!unit_)
            engine::Log::Error("level", "level template \"{}\" is missing or holds no LevelUnit", path_);
        // Cleared after the error message has used it. From here on the empty path tells Write and
        // NumberTemplate that the level is built.
        path_.clear();
        Apply();
    }
    return unit_.Get();
}

void LevelRef::Number(LevelUnit::LevelModel model, int id) const {
    numbered_ = true;
    model_ = model;
    id_ = id;
    // The numbers are stored in either case; for a pending level Get applies them after the load.
    // Calling this again overwrites the earlier ones.
    if (loaded_) Apply();
}

void LevelRef::Apply() const {
    if (!numbered_) return;
    if (LevelUnit* u = unit_.Get()) {
        u->levelModel = model_;
        // A negative ID leaves the template's own levelID in place, which is how the free level
        // keeps its number.
        if (id_ >= 0) u->levelID = id_;
    }
}

engine::Ref<LevelUnit> LevelConfig::currentLevelUnit;
static engine::ProcessStateHook g_reset([] { LevelConfig::currentLevelUnit = nullptr; });

ENGINE_COMPONENT(LevelConfig) {
    t.Field("storyLevelList", &LevelConfig::storyLevelList)
        .Field("timeLevelList", &LevelConfig::timeLevelList)
        .Field("transportationLevelList", &LevelConfig::transportationLevelList)
        .Field("freeLevel", &LevelConfig::freeLevel);
}

void LevelConfig::Start() {
    NumberLevels();
}

void LevelConfig::NumberLevels() {
    auto number = [](std::vector<LevelRef>& list, LevelUnit::LevelModel model) {
        // Index 2 of the story list becomes ID 3, hence "Story3". An empty entry still uses up its
        // place, so it does not shift the keys after it.
        for (size_t i = 0; i < list.size(); ++i) list[i].Number(model, static_cast<int>(i) + 1);
    };
    number(storyLevelList, LevelUnit::LevelModel::Story);
    number(timeLevelList, LevelUnit::LevelModel::Time);
    number(transportationLevelList, LevelUnit::LevelModel::Transportation);
    freeLevel.Number(LevelUnit::LevelModel::Free, -1);
}

namespace {
// Returns nullptr for Free, which has no list; CountOf and ListOf take that as the sign to use
// freeLevel instead.
const std::vector<LevelRef>* ListFor(const LevelConfig& c, LevelUnit::LevelModel model) {
    switch (model) {
        case LevelUnit::LevelModel::Story:
            return &c.storyLevelList;
        case LevelUnit::LevelModel::Time:
            return &c.timeLevelList;
        case LevelUnit::LevelModel::Transportation:
            return &c.transportationLevelList;
        case LevelUnit::LevelModel::Free:
            break;
    }
    return nullptr;
}
}  // namespace

void LevelConfig::NumberTemplate(const engine::GameObject* root) {
    const std::string path = root ? engine::Resources::TemplatePath(root) : std::string();
    // Built entries have an empty PendingPath, so an empty path here would match them all.
    if (path.empty()) return;
    for (auto* list : {&storyLevelList, &timeLevelList, &transportationLevelList})
        for (const LevelRef& r : *list)
            if (r.PendingPath() == path) r.Get();  // already loaded: a lookup, then numbered
    if (freeLevel.PendingPath() == path) freeLevel.Get();
}

// Counts names, not loadable levels: a path whose template holds no LevelUnit counts until a Get
// has failed on it, while ListOf leaves it out.
size_t LevelConfig::CountOf(LevelUnit::LevelModel model) const {
    const std::vector<LevelRef>* list = ListFor(*this, model);
    if (!list) return freeLevel.Named() ? 1 : 0;
    size_t n = 0;
    for (const LevelRef& r : *list) n += r.Named() ? 1 : 0;
    return n;
}

std::vector<LevelUnit*> LevelConfig::ListOf(LevelUnit::LevelModel model) const {
    std::vector<LevelUnit*> out;
    const std::vector<LevelRef>* list = ListFor(*this, model);
    if (!list) {
        if (freeLevel) out.push_back(freeLevel.Get());
        return out;
    }
    // The test on r already builds the level through operator bool. Entries that yield no unit are
    // dropped, so a position in the result may differ from the position in the list.
    for (const LevelRef& r : *list)
        if (r) out.push_back(r.Get());
    return out;
}

LevelUnit* LevelConfig::FindByKey(const std::string& key) {
    NumberLevels();
    // A listed level's key is its mode and place, so only the one asked for is built.
    for (auto model :
         {LevelUnit::LevelModel::Story, LevelUnit::LevelModel::Time, LevelUnit::LevelModel::Transportation}) {
        const std::vector<LevelRef>& list = *ListFor(*this, model);
        // "Time3" is compared with "Time1" and "Time2" before it matches index 2. If the matching
        // entry yields no unit, the search goes on and normally ends in nullptr.
        for (size_t i = 0; i < list.size(); ++i)
            if (key == LevelModelName(model) + std::to_string(i + 1))
                if (LevelUnit* u = list[i].Get()) return u;
    }
    // The free level's ID comes from its template, so its full key is known only once it is built.
    // The prefix test spares that work for other keys.
    if (key.rfind(LevelModelName(LevelUnit::LevelModel::Free), 0) == 0)
        if (LevelUnit* u = freeLevel.Get(); u && u->LevelKey() == key) return u;
    return nullptr;
}

}  // namespace Crashline
