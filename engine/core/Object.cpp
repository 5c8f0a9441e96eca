/*
 * Backs Ref handles with one process-wide slot table. The constructor claims a slot and stores its
 * index and generation as the id; the destructor empties the slot and raises the generation, so
 * ids handed out earlier stop matching in LookupObject. Destroy and DestroyImmediate do no work
 * here and only forward to the current App's state.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/App.h"
#include "engine/core/AppState.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
    std::vector<uint32_t> free;
    int64_t nextInstanceId = 1;
};

ObjectTable& Table() {
    static ObjectTable t;
    return t;
}

}  // namespace

Object* detail::LookupObject(ObjectId id) {
    if (id.index == 0) return nullptr;
    ObjectTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    instanceId_ = t.nextInstanceId++;
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    // An id {5, 1} fails the lookup once slot 5 is at generation 2, even after a new object moves
    // into the slot.
    ++s.generation;
    t.free.push_back(id_.index);
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    App* app = App::TryCurrent();
    // Without a current App the request is dropped and the object stays alive.
    if (!app) return;
    app->State().RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    App* app = App::TryCurrent();
    if (!app) return;
    app->State().DestroyNow(obj);
}

}  // namespace engine
