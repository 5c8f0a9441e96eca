/*
 * Gives every Object a slot in a process-wide table and a generation that tells successive users
 * of that slot apart. Construction takes a freed slot or grows the table, and destruction retires
 * the slot's generation. Destroy requests go to the current App's state and do nothing when there
 * is no App.
 */
#include "engine/core/Object.h"

#include "engine/core/Tracked.h"

#include <vector>

#include "engine/core/App.h"
#include "engine/core/AppState.h"

namespace engine {
namespace {

struct ObjectTable {
    std::vector<Object*> objects{nullptr};  // slot 0 is "none"
    std::vector<uint32_t> generations{1};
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
uint64_t detail::g_uiVersion = 1;

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.objects.size());
        t.objects.push_back(nullptr);
        t.generations.push_back(1);
        // Growing may move both arrays, so the view that inline handle checks read must be
        // refreshed here; reusing a slot moves nothing.
        detail::g_objectTable = {t.objects.data(), t.generations.data(),
                                 static_cast<uint32_t>(t.objects.size())};
    }
    t.objects[index] = this;
    id_ = {index, t.generations[index]};
    instanceId_ = t.nextInstanceId++;
}

Object::~Object() {
    ObjectTable& t = Table();
    t.objects[id_.index] = nullptr;
    // Handles to the old object go stale here: one holding slot 5, generation 1 no longer matches
    // once the slot is at generation 2.
    ++t.generations[id_.index];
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
