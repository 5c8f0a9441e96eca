#include "engine/core/Object.h"

#include <vector>

#include "engine/core/App.h"
#include "engine/core/AppState.h"

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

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

detail::ObjectTableView detail::g_objectTable;
uint64_t detail::g_structureVersion = 1;

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        detail::g_objectTable = {t.slots.data(), static_cast<uint32_t>(t.slots.size())};
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    instanceId_ = t.nextInstanceId++;
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(id_.index);
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    App* app = App::TryCurrent();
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
