/*
 * Lets a behaviour run routines, schedule delayed calls and have its methods called by name.
 * Registered methods sit in one table for the whole process, while routines and delayed calls are
 * entries in the current App's state, tagged with their owner; the functions here add, mark and
 * count them. Without a current App, scheduling does nothing and the queries return zero or false.
 * A delayed call by name looks the method up only when it fires, so registration has to come
 * before that moment, not before Invoke.
 */
#include "engine/core/Behaviour.h"

#include <map>
#include <vector>

#include "engine/core/AppState.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// fn casts the object to the registered type and returns false, calling nothing, when the object
// is not of that type.
struct MethodEntry {
    std::type_index type;
    std::function<bool(Behaviour*)> fn;
};
std::map<std::string, std::vector<MethodEntry>, std::less<>>& Methods() {
    // Built on first use, so methods can be registered from static initialisers in other files in
    // whatever order those run. The transparent std::less<> allows lookup by string_view without
    // making a string.
    static std::map<std::string, std::vector<MethodEntry>, std::less<>> m;
    return m;
}
}  // namespace

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() {
    // Off the update lists before the memory goes: a pass reads their pointers unchecked.
    if (App* app = App::TryCurrent()) app->State().Unlist(this);
}

void Behaviour::RegisterMethodImpl(std::type_index type, std::string name,
                                   std::function<bool(Behaviour*)> fn) {
    auto& list = Methods()[name];
    for (auto& e : list)
        if (e.type == type) {
            // Registering the same name and type again replaces the method instead of adding a
            // second entry.
            e.fn = std::move(fn);
            return;
        }
    list.push_back({type, std::move(fn)});
}

bool Behaviour::CallMethod(std::string_view name) {
    auto it = Methods().find(name);
    if (it == Methods().end()) return false;
    // The most derived registration first: exact type, then any base that matches.
    for (auto& e : it->second)
        if (e.type == std::type_index(typeid(*this))) return e.fn(this);
    // Entries are tried in order of registration, and the first whose cast succeeds is called.
    for (auto& e : it->second)
        if (e.fn(this)) return true;
    return false;
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    App* app = App::TryCurrent();
    if (!app) return 0;
    return app->State().StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) {
    App* app = App::TryCurrent();
    // Zero is what StartCoroutine returns without an App, so it can be passed here harmlessly.
    if (!app || id == 0) return;
    // The owner test keeps a behaviour from stopping another's routine by its id.
    for (auto& r : app->State().routines)
        if (r->id == id && r->owner == this) app->State().StopRoutine(*r);
}

void Behaviour::StopAllCoroutines() {
    if (App* app = App::TryCurrent()) app->State().StopRoutinesOf(this);
}

int Behaviour::RoutineCount() const {
    App* app = App::TryCurrent();
    if (!app) return 0;
    int n = 0;
    // Finished and stopped routines can still be in the list, so they are left out of the count.
    for (auto& r : app->State().routines)
        if (r->owner == this && !r->finished && !r->stopped) ++n;
    return n;
}

void Behaviour::Invoke(std::string_view name, float delay) {
    // The lambda outlives this call, so it needs its own copy of the name. It holds a Ref, tested
    // when it fires, because the behaviour may be gone by then.
    std::string n(name);
    Ref<Behaviour> self(this);
    Invoke(name, delay, [self, n] {
        if (Behaviour* b = self.Get(); b && !b->CallMethod(n))
            Log::Warning("core", "Invoke: {} has no method \"{}\"", b->Name(), n);
    });
}

void Behaviour::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    App* app = App::TryCurrent();
    if (!app) return;
    auto& s = app->State();
    // Due times follow the clock of the phase that asks. In a fixed step at fixedTime 2.0, a delay
    // of 0.5 is due at 2.5, whatever scaledNow says.
    double now = s.inFixedStep ? s.fixedTime : s.scaledNow;
    // A negative delay counts as zero, so the call is due at once but still goes through the list
    // and does not run inside Invoke.
    s.invokes.push_back(
        {this, Id(), std::string(name), std::move(fn), now + std::max(0.0f, delay), 0, false});
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float rate) {
    std::string n(name);
    Ref<Behaviour> self(this);
    InvokeRepeating(name, delay, rate, [self, n] {
        if (Behaviour* b = self.Get(); b && !b->CallMethod(n))
            Log::Warning("core", "InvokeRepeating: {} has no method \"{}\"", b->Name(), n);
    });
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
    App* app = App::TryCurrent();
    if (!app) return;
    auto& s = app->State();
    double now = s.inFixedStep ? s.fixedTime : s.scaledNow;
    // The first call is due after delay, not after rate; the final true marks the entry as
    // repeating.
    s.invokes.push_back(
        {this, Id(), std::string(name), std::move(fn), now + std::max(0.0f, delay), rate, true});
}

void Behaviour::CancelInvoke() {
    if (App* app = App::TryCurrent())
        for (auto& r : app->State().invokes)
            if (r.owner == this) r.cancelled = true;
}

void Behaviour::CancelInvoke(std::string_view name) {
    if (App* app = App::TryCurrent())
        for (auto& r : app->State().invokes)
            if (r.owner == this && r.name == name) r.cancelled = true;
}

bool Behaviour::IsInvoking() const {
    if (App* app = App::TryCurrent())
        for (auto& r : app->State().invokes)
            if (r.owner == this && !r.cancelled) return true;
    return false;
}

bool Behaviour::IsInvoking(std::string_view name) const {
    if (App* app = App::TryCurrent())
        for (auto& r : app->State().invokes)
            if (r.owner == this && !r.cancelled && r.name == name) return true;
    return false;
}

}  // namespace engine
