/*
 * Keeps reset callbacks in a map keyed by increasing id, so running them in key order is running
 * them in registration order.
 */
#include "engine/core/ProcessState.h"

#include <map>
#include <vector>

namespace engine {
namespace {
std::map<int, std::function<void()>>& Resets() {
    static std::map<int, std::function<void()>> r;
    return r;
}
int nextId = 1;
}  // namespace

int ProcessState::Register(std::function<void()> reset) {
    int id = nextId++;
    Resets()[id] = std::move(reset);
    return id;
}

void ProcessState::Unregister(int id) {
    Resets().erase(id);
}

void ProcessState::ResetAll() {
    // Copy first: a reset may register further state.
    std::vector<std::function<void()>> all;
    for (auto& [id, fn] : Resets()) all.push_back(fn);
    // Runs the copies, so a reset registered during this loop first runs at the next ResetAll.
    for (auto& fn : all) fn();
}

}  // namespace engine
