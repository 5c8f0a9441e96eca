#include "engine/ui/PersistentCall.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/serial/Reflect.h"

namespace engine::ui {

ENGINE_RECORD(PersistentCall) {
    t.Field("target", &PersistentCall::target).Field("method", &PersistentCall::method);
}

void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const std::string& what) {
    // A copy: a call may load a scene or destroy the control that holds the list.
    std::vector<PersistentCall> copy = calls;
    for (const PersistentCall& c : copy) {
        Component* target = c.target.Get();
        if (!target) {
            Log::Warning("ui", "{}: the bound target of \"{}\" is gone", what, c.method);
            continue;
        }
        auto* b = dynamic_cast<Behaviour*>(target);
        if (!b || !b->CallMethod(c.method))
            Log::Warning("ui", "{}: \"{}\" has no method \"{}\"", what, target->GetGameObject()->Name(),
                         c.method);
    }
}

}  // namespace engine::ui
