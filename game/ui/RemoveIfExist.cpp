/*
 * Keeps a process-wide map from object name to object, which each component consults in Start to
 * decide whether its own object stays or is destroyed.
 */
#include "game/ui/RemoveIfExist.h"

#include <map>

#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"

namespace Crashline {
namespace {
std::map<std::string, engine::Ref<engine::GameObject>>& Map() {
    static std::map<std::string, engine::Ref<engine::GameObject>> m;
    // Registered on the first call to Map(), so the hook exists only once the map does.
    static engine::ProcessStateHook reset([] { Map().clear(); });
    return m;
}
}  // namespace

ENGINE_COMPONENT(RemoveIfExist) {}

engine::GameObject* RemoveIfExist::Registered(const std::string& name) {
    auto& m = Map();
    auto it = m.find(name);
    if (it == m.end()) return nullptr;
    engine::GameObject* go = it->second.Get();
    return go && !go->IsDestroying() ? go : nullptr;
}

void RemoveIfExist::Start() {
    engine::GameObject* self = GetGameObject();
    engine::GameObject* other = Registered(self->Name());
    if (other && other != self) {
        engine::Object::Destroy(self);
        return;
    }
    // Also overwrites an entry whose object is gone, letting this one take over the name.
    Map()[self->Name()] = self;
}

}  // namespace Crashline
