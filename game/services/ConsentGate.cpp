/*
 * Keeps one open flag for the run, a count of refused requests per module and a list of callbacks
 * held back. Until the flag is set, Allows refuses and counts while WhenOpen queues. Open sets the
 * flag, logs the counts and runs the queue in the order it was filled.
 */
#include "game/services/ConsentGate.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace Crashline {
namespace {
struct Waiting {
    engine::Ref<engine::Object> owner;
    // Tells a callback queued without an owner, which runs regardless, from one whose owner has
    // since gone, which is skipped; the owner reference alone is empty in both cases.
    bool owned = false;
    std::function<void()> fn;
};
struct GateState {
    bool open = false;
    std::map<std::string, int, std::less<>> dropped;
    std::vector<Waiting> waiting;
};
GateState& S() {
    static GateState s;
    static engine::ProcessStateHook hook([] { S() = GateState{}; });
    return s;
}
}  // namespace

bool ConsentGate::IsOpen() {
    return S().open;
}

bool ConsentGate::Allows(std::string_view module, std::string_view what) {
    if (S().open) return true;
    auto it = S().dropped.find(module);
    if (it == S().dropped.end()) {
        S().dropped.emplace(std::string(module), 1);
        engine::Log::Info(module, "privacy consent not known yet: \"{}\" dropped (later ones are counted)",
                          what);
    } else {
        ++it->second;
    }
    return false;
}

void ConsentGate::Open() {
    if (S().open) return;
    S().open = true;
    for (const auto& [module, n] : S().dropped)
        engine::Log::Info(module, "{} request(s) made before privacy consent were dropped", n);
    // The open flag is already set here, so a callback that calls WhenOpen has its function run at
    // once and adds nothing to the list being walked.
    std::vector<Waiting> run = std::move(S().waiting);
    S().waiting.clear();
    for (Waiting& w : run)
        if (!w.owned || w.owner) w.fn();
}

void ConsentGate::WhenOpen(const engine::Object* owner, std::function<void()> fn) {
    if (!fn) return;
    if (S().open) {
        fn();
        return;
    }
    Waiting w;
    w.owned = owner != nullptr;
    w.owner = const_cast<engine::Object*>(owner);
    w.fn = std::move(fn);
    S().waiting.push_back(std::move(w));
}

int ConsentGate::Dropped() {
    int n = 0;
    for (const auto& [module, count] : S().dropped) n += count;
    return n;
}

}  // namespace Crashline
