#pragma once
// Registry of class-wide state. Every holder of static game state registers a reset here,
// so a test can start "a fresh process" in memory with ProcessState::ResetAll().
#include <functional>

namespace engine {

class ProcessState {
  public:
    /// Registers a reset run by ResetAll, in registration order. Returns an id.
    static int Register(std::function<void()> reset);
    static void Unregister(int id);
    static void ResetAll();
};

/// Static helper: `static engine::ProcessStateHook hook([] { counter = 0; });`
struct ProcessStateHook {
    explicit ProcessStateHook(std::function<void()> reset) { ProcessState::Register(std::move(reset)); }
};

}  // namespace engine
