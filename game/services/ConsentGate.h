#pragma once
// ConsentGate: whether the player's privacy consent is known in this run. Everything that
// records, sends, loads or initialises on the publisher's behalf (the analytics facade, the
// event log, the advert networks and the store-channel bridges) asks here first, whichever
// scene or option started the game, so no caller has to remember it.
//
// A request refused before consent is dropped, not queued: consent given later does not
// send what was asked before it. The first refusal of each module is logged; the rest are
// counted and the totals logged once when the gate opens.
//
//   if (!ConsentGate::Allows("analytics", eventID)) return;
//   ConsentGate::WhenOpen(this, [this] { InitSdk(); });
#include <functional>
#include <string_view>

#include "engine/core/Object.h"

namespace Crashline {

class ConsentGate {
  public:
    /// True once consent is known in this run (the publisher's services started).
    static bool IsOpen();
    /// IsOpen(); otherwise notes that `module` dropped `what` (first drop logged, all counted).
    static bool Allows(std::string_view module, std::string_view what);
    /// Opens the gate (SDKManager::StartServices); runs what waited for it. Later calls do nothing.
    static void Open();
    /// Runs `fn` now when the gate is open, else when it opens, unless `owner` is gone by then.
    static void WhenOpen(const engine::Object* owner, std::function<void()> fn);
    /// Requests dropped before consent in this run, all modules together.
    static int Dropped();
};

}  // namespace Crashline
