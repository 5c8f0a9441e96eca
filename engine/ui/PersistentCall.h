#pragma once
// Calls bound in scene data: a control's event names a component in the same file and a
// method registered for its type (TypeBuilder::Method), e.g. a button's
//   "onClick": [{"target": {"ref": 12}, "method": "StartButton"}]
// They run after the handlers added in code. A target that is gone, is not a behaviour or
// lacks the method is logged and skipped.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {

struct PersistentCall {
    Ref<Component> target;
    std::string method;
};

/// Runs every call; `what` names the event in log lines ("onClick of StartButton").
void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const std::string& what);

}  // namespace engine::ui
