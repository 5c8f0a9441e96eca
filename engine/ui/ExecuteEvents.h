#pragma once
// Sending pointer events to objects: the handler lookup shared by the UI service, the
// selectables and the test helpers.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

/// The components of `go` implementing I that can receive events (enabled, object active).
template <class I>
std::vector<I*> EventTargets(GameObject* go) {
    std::vector<I*> out;
    if (!go || !go->ActiveInHierarchy()) return out;
    for (auto& c : go->Components()) {
        if (c->IsDestroying() || !c->Enabled()) continue;
        if (auto* i = dynamic_cast<I*>(c.get())) out.push_back(i);
    }
    return out;
}

template <class I>
bool CanHandle(GameObject* go) {
    return !EventTargets<I>(go).empty();
}

/// The first object from `go` up through its ancestors that handles I, or nullptr.
template <class I>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->ParentObject())
        if (CanHandle<I>(g)) return g;
    return nullptr;
}

/// Calls fn on every handler component of `go`; true if there was one.
template <class I, class F>
bool Execute(GameObject* go, F&& fn) {
    auto targets = EventTargets<I>(go);
    for (I* t : targets) fn(*t);
    return !targets.empty();
}

/// Sends to the first handler up the hierarchy; returns that object (or nullptr).
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* h = GetEventHandler<I>(go);
    if (h) Execute<I>(h, fn);
    return h;
}

}  // namespace engine::ui
