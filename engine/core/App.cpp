// App: the frame loop and the object lifecycle.
//
// Sections:
//   1. construction and shutdown
//   2. the frame (RunFrame)
//   3. activation, enabling and Start
//   4. destruction
//   5. construction batches and templates
#include "engine/core/App.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/AppState.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// The App that Current() hands out. The constructor, the destructor, RunFrame and the focus and
// pause messages each put their own App here and later restore the earlier one, so several Apps
// can exist in one process.
App* g_current = nullptr;

// Hooks run game code; a throwing hook is logged and the frame goes on. Always inlined: a
// frame pass that calls it out of line pays a call and a spill for every behaviour.
template <class F>
[[gnu::always_inline]] inline void Guard(const char* what, const Object* obj, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("core", "{} of {} threw: {}", what, obj ? obj->Name() : std::string("?"), e.what());
    } catch (...) {
        Log::Error("core", "{} of {} threw", what, obj ? obj->Name() : std::string("?"));
    }
}
}  // namespace

// ---- 1. construction and shutdown -------------------------------------------------------

App::App(AppConfig config) : config_(std::move(config)), impl_(std::make_unique<Impl>(*this)) {
    // Apps nest like a stack: each remembers the one it displaced and its destructor puts that one
    // back, so they have to be destroyed in the reverse order of their making.
    previous_ = g_current;
    g_current = this;
    impl_->rng.seed(config_.seed);
    impl_->targetFrameRate = config_.targetFrameRate;
    impl_->keptScene = impl_->NewScene("DontDestroyOnLoad", -1);
    // Neither of these two scenes goes through a scene load, so the flag is set by hand. NewObject
    // files new objects under activeScene, which gives objects made before the first load a scene
    // to belong to.
    impl_->keptScene->loaded_ = true;
    impl_->activeScene = impl_->NewScene("Untitled", -1);
    impl_->activeScene->loaded_ = true;
}

// The order matters: behaviours hear of the quit while everything still exists, services quit
// next, then objects go, then routines, and the services themselves last. This App is made current
// first, since the hooks may ask for App::Current().
App::~App() {
    g_current = this;
    Impl& s = *impl_;
    s.quitting = true;
    s.ForEachUpdatable(Impl::kAllBehaviours,
                       [](Behaviour* b) { Guard("OnApplicationQuit", b, [&] { b->OnApplicationQuit(); }); });
    for (auto& svc : services_) svc->Quit();
    // Destroy every scene's objects (lifecycle callbacks included), then the templates.
    for (auto& sc : s.scenes) {
        // A copy, because DestroyGameObjectNow takes each root out of roots_ through RemoveRoot
        // while this loop runs.
        auto roots = sc->roots_;
        for (GameObject* r : roots) s.DestroyGameObjectNow(r);
    }
    // What is left hangs under no scene root; templates are the usual case, as MakeTemplate
    // removes them from their scene. Climbing to the topmost parent first destroys a whole tree in
    // hierarchy order instead of starting in its middle.
    while (!s.objects.empty()) {
        GameObject* go = s.objects.back().get();
        while (go->GetTransform()->Parent()) go = go->GetTransform()->Parent()->GetGameObject();
        s.DestroyGameObjectNow(go);
    }
    for (auto& r : s.routines) s.StopRoutine(*r);
    s.routines.clear();
    // Services go newest first, after every object that might still call them.
    while (!services_.empty()) services_.pop_back();
    serviceIndex_.clear();
    g_current = previous_;
}

App& App::Current() {
    // The assert vanishes in NDEBUG builds, so code that may run without an App has to use
    // TryCurrent and test for null.
    assert(g_current && "no App is running");
    return *g_current;
}

App* App::TryCurrent() {
    return g_current;
}

double App::Impl::RealNow() const {
    // With a fixed frame delta this is the simulated clock, which moves only when a frame begins;
    // otherwise it also advances within a frame.
    if (app.config_.fixedFrameDelta > 0) return unscaledNow;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startClock).count();
}

// ---- 2. the frame ----------------------------------------------------------------------

void App::RunFrame() {
    App* saved = g_current;
    g_current = this;
    RunFrameSteps();
    g_current = saved;
}

void App::RunFrameSteps() {
    Impl& s = *impl_;

    // Clocks: real delta (or the fixed frame delta), scaled and clamped for game time.
    double realDelta;
    if (config_.fixedFrameDelta > 0) {
        realDelta = config_.fixedFrameDelta;
    } else {
        auto now = std::chrono::steady_clock::now();
        realDelta = std::chrono::duration<double>(now - s.lastFrameClock).count();
        s.lastFrameClock = now;
        // On the first frame the measured time would be the set-up time since construction, so one
        // nominal frame is used instead, such as 1/60 s at a target of 60. The max keeps a target
        // of zero or less from dividing by zero or giving a negative delta.
        if (s.frameCount == 0) realDelta = 1.0 / std::max(1, s.targetFrameRate);
    }
    s.unscaledDelta = static_cast<float>(realDelta);
    s.unscaledNow += realDelta;
    // A paused application (minimised, or behind a full-screen advert) keeps drawing and its
    // real-time clocks run, but game time stands still, as a phone's game stops behind another
    // activity.
    s.delta = paused_
                  ? 0.0f
                  : static_cast<float>(std::min(realDelta, static_cast<double>(s.maxDelta)) * s.timeScale);
    // The clamp comes before the scale. With maxDelta 1/3 and timeScale 1, a 2 s stall moves
    // unscaledNow by 2 s but scaledNow by only 0.333 s, which limits the catch-up below to about
    // 17 fixed steps of 0.02 s.
    s.scaledNow += s.delta;
    ++s.frameCount;

    // Input: devices, then the web (both services).
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->Input();

    // Start for everything enabled since the last frame.
    s.RunStarts();

    // Fixed-step loop: FixedUpdate, the physics step, then the events recorded during it.
    while (s.fixedTime + s.fixedDelta <= s.scaledNow + 1e-9) {
        // Time left over carries to the next frame: with fixedTime 0 and scaledNow 0.05, two steps
        // of 0.02 run and about 0.01 s waits. The 1e-9 in the condition keeps rounding from
        // putting off a step that is due now.
        s.fixedTime += s.fixedDelta;
        s.inFixedStep = true;
        s.ForEachUpdatable(Impl::kFixedUpdateList,
                           [](Behaviour* b) { Guard("FixedUpdate", b, [&] { b->FixedUpdate(); }); });
        // Every service finishes its step before any service delivers events. The loops go by
        // index because a hook can call Get() for a new service, which appends to services_ and
        // may move the array.
        for (size_t i = 0; i < services_.size(); ++i) services_[i]->PhysicsStep();
        for (size_t i = 0; i < services_.size(); ++i) services_[i]->PhysicsEvents();
        s.ResumeRoutines(Impl::RoutinePhase::AfterFixedStep);
        s.inFixedStep = false;
        // Runs inside the loop, after inFixedStep is cleared, so that what this step enabled has
        // started before the next fixed step or Update reaches it.
        s.RunStarts();
    }

    // UI pointer events: clicks, presses, drags.
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->UiEvents();

    // Update.
    s.ForEachUpdatable(Impl::kUpdateList, [](Behaviour* b) { Guard("Update", b, [&] { b->Update(); }); });

    // Routines waiting for a frame, seconds, a condition or a nested routine.
    s.ResumeRoutines(Impl::RoutinePhase::AfterUpdate);

    // Delayed invocations (scaled time).
    s.RunInvokes();

    // Tweens.
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->Tweens();

    // LateUpdate.
    s.ForEachUpdatable(Impl::kLateUpdateList,
                       [](Behaviour* b) { Guard("LateUpdate", b, [&] { b->LateUpdate(); }); });

    // Deferred destroys: gone before anything is drawn.
    s.RunDeferredDestroys();

    // UI layout.
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->Layout();

    // Render.
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->Render();

    // End-of-frame routines.
    s.ResumeRoutines(Impl::RoutinePhase::EndOfFrame);
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->EndOfFrame();
    s.CompactRoutines();

    // Pending scene load.
    if (s.hasPendingScene) {
        // Flag and name are taken before the load begins, so a request made while the scene loads
        // is not wiped out; it waits for the end of the next frame. Loading here also means that
        // none of this frame's passes is still walking the lists.
        s.hasPendingScene = false;
        std::string name = std::move(s.pendingScene);
        s.LoadSceneImmediate(name);
    }
    // Passed on only here, so the frame in which the game asks to quit still runs to its end
    // before RunFrames, RunSeconds or RunUntil stops.
    if (s.quitting) quitRequested_ = true;
}

void App::SendApplicationFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    Log::Info("core", "application focus {}", focused ? "gained" : "lost");
    // These messages can arrive between frames, when another App or none is current, so the hooks
    // need this one set for the call.
    App* saved = g_current;
    g_current = this;
    impl_->ForEachUpdatable(Impl::kAllBehaviours, [focused](Behaviour* b) {
        Guard("OnApplicationFocus", b, [&] { b->OnApplicationFocus(focused); });
    });
    g_current = saved;
}

void App::SendApplicationPause(bool paused) {
    if (paused == paused_) return;
    // Set before the hooks run, so Paused() already gives the new state inside OnApplicationPause.
    // Game time reacts when the next frame computes its delta.
    paused_ = paused;
    Log::Info("core", "application {}", paused ? "paused" : "resumed");
    App* saved = g_current;
    g_current = this;
    impl_->ForEachUpdatable(Impl::kAllBehaviours, [paused](Behaviour* b) {
        Guard("OnApplicationPause", b, [&] { b->OnApplicationPause(paused); });
    });
    g_current = saved;
}

void App::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) RunFrame();
}

void App::RunSeconds(float seconds) {
    // With a fixed frame delta, unscaledNow is a sum of many small steps; the 1e-9 keeps a sum
    // that lands a hair short of the end from costing one more frame.
    double end = impl_->unscaledNow + seconds - 1e-9;
    if (config_.fixedFrameDelta <= 0) end = impl_->RealNow() + seconds;
    while (!quitRequested_) {
        double now = config_.fixedFrameDelta > 0 ? impl_->unscaledNow : impl_->RealNow();
        if (now >= end) break;
        RunFrame();
    }
}

bool App::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    double end = impl_->unscaledNow + maxSeconds;
    while (!quitRequested_) {
        // Tested before each frame, so a condition that already holds runs no frame at all.
        if (condition()) return true;
        double now = config_.fixedFrameDelta > 0 ? impl_->unscaledNow : impl_->RealNow();
        if (now >= end) break;
        RunFrame();
    }
    // Needed for a quit: the frame that ends the loop through quitRequested_ may also have made
    // the condition true, and the loop did not test it after that frame.
    return condition();
}

// ---- 3. activation, enabling and Start -------------------------------------------------

// Out of line, so the loop keeps its cursor in registers across the calls (inlined into the
// frame, it had to keep it on the stack).
template <class F>
void App::Impl::ForEachUpdatable(UpdateListId list, F&& fn) {
    // Compacting and listing move array elements, so only the outermost pass may do it; a nested
    // pass would pull the arrays from under the one that is still walking them.
    if (passDepth == 0) TidyUpdateLists();
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        // The destructor lowers the depth even if fn throws. A depth stuck above zero would leave
        // new behaviours in pendingUpdates for good.
        ~Depth() { --d; }
    } depth(passDepth);
    // Neither moves nor shifts until the pass ends (see pendingUpdates); a hook that disables
    // or destroys a later behaviour clears its slot, which is read afresh after every call.
    Behaviour* const* at = updateLists[list].run.data();
    Behaviour* const* end = at + updateLists[list].run.size();
    // The behaviours lie wherever the heap put them; asking for one a few calls ahead hides
    // most of the wait for its first cache line.
    constexpr ptrdiff_t kAhead = 8;
    for (; at != end; ++at) {
        // The strict comparison keeps the look-ahead inside the array: with exactly 8 slots left,
        // at[8] would be one past the last. A slot may hold nullptr, which a prefetch tolerates.
        if (end - at > kAhead) __builtin_prefetch(at[kAhead]);
        if (Behaviour* b = *at) fn(b);
    }
}

size_t App::Impl::UpdateList::Find(const Behaviour* b) const {
    // Binary search on the order and sequence stored in the behaviour when it was listed. Changing
    // either without rewriting the keys would make its entry impossible to find. Dead entries keep
    // both numbers, so the array stays sorted around them.
    auto it = std::lower_bound(keys.begin(), keys.end(), b, [](const Key& k, const Behaviour* x) {
        return k.order != x->updateOrder_ ? k.order < x->updateOrder_ : k.seq < x->updateSeq_;
    });
    return it != keys.end() && it->behaviour == b ? static_cast<size_t>(it - keys.begin()) : npos;
}

void App::Impl::UpdateList::Insert(Behaviour* b) {
    // After every entry of the same order: b has the newest sequence.
    auto it = std::upper_bound(keys.begin(), keys.end(), b->updateOrder_,
                               [](int order, const Key& k) { return order < k.order; });
    // The index is taken before the insert invalidates the iterator, and is used for both arrays
    // so they stay parallel. With orders 0, 0, 5 in the list, a new behaviour of order 0 goes to
    // index 2.
    auto at = it - keys.begin();
    keys.insert(it, Key{b->updateOrder_, b->updateSeq_, b});
    run.insert(run.begin() + at, b->runnable_ ? b : nullptr);
}

void App::Impl::UpdateList::Compact() {
    // Shifts the live entries down in place and keeps their order, so no sorting is needed. It
    // must not run during a pass, because the slots move.
    size_t out = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i].behaviour) continue;
        keys[out] = keys[i];
        run[out] = run[i];
        ++out;
    }
    keys.resize(out);
    run.resize(out);
}

void App::Impl::RegisterForUpdate(Behaviour* b) {
    // Listing happens once, so enabling again keeps the old place, and UpdateOrder() is not asked
    // again.
    if (b->listed_) return;
    b->updateOrder_ = b->UpdateOrder();
    if (passDepth > 0) {
        // The pending bit makes listed_ nonzero, so disabling and enabling again within the same
        // pass does not queue the behaviour twice.
        b->listed_ = kListedPending;
        pendingUpdates.push_back(b);
        return;
    }
    ListForUpdate(b);
}

void App::Impl::ListForUpdate(Behaviour* b) {
    // Must come before a number is taken. If the counter wrapped to 0, a new behaviour would sort
    // ahead of older ones of the same order and upset the binary search.
    if (nextUpdateSeq == UINT32_MAX) RenumberUpdateLists();
    b->updateSeq_ = nextUpdateSeq++;
    uint8_t hooks = b->Hooks();
    // Plain assignment, which also drops the pending bit. A behaviour that overrides only Update
    // ends up with bits 0 and 2, the value 5.
    b->listed_ = 1u << kAllBehaviours;
    if (hooks & detail::kFixedUpdateHook) b->listed_ |= 1u << kFixedUpdateList;
    if (hooks & detail::kUpdateHook) b->listed_ |= 1u << kUpdateList;
    if (hooks & detail::kLateUpdateHook) b->listed_ |= 1u << kLateUpdateList;
    for (int l = 0; l < kUpdateListCount; ++l)
        if (b->listed_ & (1u << l)) updateLists[l].Insert(b);
}

void App::Impl::Unlist(Behaviour* b) {
    if (!b->listed_) return;
    if (b->listed_ & kListedPending) {
        std::erase(pendingUpdates, b);
    } else {
        for (int l = 0; l < kUpdateListCount; ++l) {
            if (!(b->listed_ & (1u << l))) continue;
            UpdateList& list = updateLists[l];
            size_t i = list.Find(b);
            if (i == UpdateList::npos) continue;
            // Emptied rather than erased, since this can happen in the middle of a pass and
            // erasing would shift the slots behind it. TidyUpdateLists removes the entry later.
            list.run[i] = nullptr;
            list.keys[i].behaviour = nullptr;
            // Every listed behaviour has exactly one entry in the list of all behaviours, so
            // counting there alone counts each dead behaviour once.
            if (l == kAllBehaviours) ++deadUpdateEntries;
        }
    }
    b->listed_ = 0;
}

void App::Impl::SyncRunnable(Component* c) {
    // Has to be called after a change to any of these three flags, or the slots go stale and a
    // pass calls a hook it should skip, or skips one it should call.
    bool runnable = c->started_ && c->enableCalled_ && !c->destroying_;
    if (runnable == c->runnable_) return;
    c->runnable_ = runnable;
    // Only behaviours are ever listed; a pending one takes its slot value when it is listed.
    if (!c->listed_ || (c->listed_ & kListedPending)) return;
    auto* b = static_cast<Behaviour*>(c);
    for (int l = 0; l < kUpdateListCount; ++l) {
        if (!(b->listed_ & (1u << l))) continue;
        UpdateList& list = updateLists[l];
        size_t i = list.Find(b);
        // A running pass sees this at once: a behaviour further down the list that gets disabled
        // now is skipped in this same pass.
        if (i != UpdateList::npos) list.run[i] = runnable ? b : nullptr;
    }
}

void App::Impl::TidyUpdateLists() {
    UpdateList& all = updateLists[kAllBehaviours];
    // Waiting until over half the entries are dead spreads the cost of compacting over many
    // destroys. With 65 dead, a list of 129 is compacted and a list of 130 is not.
    if (deadUpdateEntries > 64 && deadUpdateEntries * 2 > all.keys.size()) {
        for (auto& l : updateLists) l.Compact();
        deadUpdateEntries = 0;
    }
    if (pendingUpdates.empty()) return;
    std::vector<Behaviour*> pending = std::move(pendingUpdates);
    // A moved-from vector has unspecified contents, so it is emptied explicitly. The local copy
    // keeps the order of enabling, which becomes the order of the sequence numbers.
    pendingUpdates.clear();
    for (Behaviour* b : pending) ListForUpdate(b);
}

void App::Impl::RenumberUpdateLists() {
    // Sequences restart from 1 in the order of the list of all behaviours, which keeps the
    // order of equal-order entries in every list.
    for (auto& l : updateLists) l.Compact();
    deadUpdateEntries = 0;
    UpdateList& all = updateLists[kAllBehaviours];
    uint32_t seq = 1;
    // Relies on the compaction above, as a dead entry has no behaviour to write to. The new
    // numbers go into the behaviours first and are then copied to the keys of each list, so Find
    // keeps matching.
    for (auto& k : all.keys) k.behaviour->updateSeq_ = seq++;
    for (auto& l : updateLists)
        for (auto& k : l.keys) k.seq = k.behaviour->updateSeq_;
    nextUpdateSeq = seq;
}

void App::Impl::AwakeAndEnable(Component* c) {
    GameObject* go = c->owner_;
    if (!c->awoken_) {
        // Set before the call, so an Awake that leads back here, or one that throws, is not run a
        // second time.
        c->awoken_ = true;
        Guard("Awake", c, [&] { c->Awake(); });
    }
    // Tested after Awake, which may have deactivated the object or disabled or destroyed the
    // component.
    if (go->ActiveInHierarchy() && c->enabled_ && !c->IsDestroying()) EnableComponent(c);
}

void App::Impl::EnableComponent(Component* c) {
    if (c->enableCalled_) return;
    c->enableCalled_ = true;
    SyncRunnable(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) RegisterForUpdate(b);
    // A component disabled and enabled again before its Start is still queued, so startQueued_
    // prevents a second entry. The id is stored with the pointer so RunStarts can tell whether the
    // component still exists.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart.emplace_back(c, c->Id());
    }
    // Comes last, when all the bookkeeping is done, so an OnEnable that disables its own component
    // finds a consistent state to undo.
    Guard("OnEnable", c, [&] { c->OnEnable(); });
}

void App::Impl::DisableComponent(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    SyncRunnable(c);
    Guard("OnDisable", c, [&] { c->OnDisable(); });
}

void App::Impl::Activate(GameObject* go) {
    // Index loops: Awake may add components or children.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        // Checked for every component, because the previous one's Awake or OnEnable may have
        // switched the object off; the rest then wait for the next activation.
        if (!go->ActiveInHierarchy()) return;
        Component* c = go->components_[i].get();
        if (c->IsDestroying()) continue;
        AwakeAndEnable(c);
    }
    auto children = go->transform_->children_;
    for (Transform* t : children) {
        GameObject* child = t->owner_;
        // The loop walks a copy of the child list, so each child is checked again: a hook may have
        // moved it to another parent or switched off this object in the meantime.
        if (child->activeSelf_ && go->ActiveInHierarchy() && child->transform_->parent_ == go->transform_)
            Activate(child);
    }
}

void App::Impl::Deactivate(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        DisableComponent(c);
        // Routines stop when the object goes inactive, even for a behaviour that was already
        // disabled. DisableComponent by itself leaves them running.
        if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutinesOf(b);
    }
    auto children = go->transform_->children_;
    for (Transform* t : children)
        if (t->owner_->activeSelf_) Deactivate(t->owner_);
}

void App::Impl::RunStarts() {
    // Components enabled by a Start get theirs in the same pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i].first;
        // The pointer is only compared, not followed, until the id proves that it still names the
        // same live component.
        if (detail::LookupObject(pendingStart[i].second) != c) continue;
        // Cleared even if the component is skipped just below, so that one disabled before its
        // Start can be queued again by its next enable.
        c->startQueued_ = false;
        if (c->started_ || !c->enableCalled_ || c->IsDestroying()) continue;
        // Set before Start, so a Start that throws is not repeated, and the behaviour already
        // joins the passes from here on.
        c->started_ = true;
        SyncRunnable(c);
        Guard("Start", c, [&] { c->Start(); });
    }
    pendingStart.clear();
}

// ---- 4. destruction -------------------------------------------------------------------

void App::Impl::RequestDestroy(Object* obj, float delay) {
    if (delay <= 0) {
        obj->destroying_ = true;
        if (auto* c = dynamic_cast<Component*>(obj)) {
            SyncRunnable(c);
            if (c->owner_) c->owner_->ComponentsChanged();
        }
        detail::MarkStructureChanged();
    }
    // The Ref reads as null if the object is gone by then, for instance with its parent. The time
    // is game time, so a delayed destroy waits while the application is paused; a negative delay
    // counts as zero.
    pendingDestroys.push_back({Ref<Object>(obj), scaledNow + std::max(0.0f, delay)});
}

void App::Impl::RunDeferredDestroys() {
    if (pendingDestroys.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroys) (p.at <= scaledNow + 1e-9 ? due : later).push_back(p);
    // Replaced before any hook runs, so a destroy requested from an OnDestroy joins the new list
    // without disturbing the loop below, and is carried out in the next frame at the earliest.
    pendingDestroys = std::move(later);
    for (auto& p : due)
        if (Object* o = p.object.Get()) DestroyNow(o);
}

void App::Impl::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) return DestroyGameObjectNow(go);
    if (auto* c = dynamic_cast<Component*>(obj)) {
        // Refused because a GameObject follows its transform_ without a null check throughout this
        // code.
        if (dynamic_cast<Transform*>(c)) {
            Log::Warning("core", "a Transform cannot be destroyed; destroy its GameObject ({})", c->Name());
            return;
        }
        return DestroyComponentNow(c);
    }
    delete obj;  // a plain Object made by a module
}

void App::Impl::DestroyComponentNow(Component* c) {
    GameObject* go = c->owner_;
    // OnDisable and OnDestroy run game code that may destroy this very component, so the Ref is
    // tested after each before c is touched again.
    Ref<Component> ref(c);
    DisableComponent(c);
    if (!ref) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        StopRoutinesOf(b);
        std::erase_if(invokes, [b](const InvokeRecord& r) { return r.owner == b; });
    }
    if (c->awoken_) Guard("OnDestroy", c, [&] { c->OnDestroy(); });
    if (!ref) return;
    auto& comps = go->components_;
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == c) {
            // Moved out first, so the component's destructor runs only after the list has closed
            // the gap and the object has been told of the change.
            std::unique_ptr<Component> dead = std::move(comps[i]);
            comps.erase(comps.begin() + static_cast<long>(i));
            go->ComponentsChanged();
            break;
        }
}

void App::Impl::DestroyGameObjectNow(GameObject* root) {
    detail::MarkStructureChanged();
    Ref<GameObject> rootRef(root);
    // The subtree in hierarchy order.
    std::vector<Ref<GameObject>> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.emplace_back(g);
        g->destroying_ = true;
        auto& ch = g->transform_->children_;
        // Pushed in reverse so the first child is popped first: for children A and B, the order is
        // parent, A with its subtree, then B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->owner_);
    }
    // Two separate rounds: the whole subtree is disabled before the first OnDestroy runs. Each
    // object is looked up again through its Ref, as a hook may have freed it.
    for (auto& r : subtree) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            DisableComponent(c);
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                StopRoutinesOf(b);
                std::erase_if(invokes, [b](const InvokeRecord& x) { return x.owner == b; });
            }
        }
    }
    for (auto& r : subtree) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_ && !c->destroying_) {
                // Marked before the hook, so a destroy of the same tree from inside OnDestroy does
                // not call it twice.
                c->destroying_ = true;
                SyncRunnable(c);
                g->ComponentsChanged();
                Guard("OnDestroy", c, [&] { c->OnDestroy(); });
            }
        }
    }
    GameObject* live = rootRef.Get();
    if (!live) return;
    // Detach the root, then free bottom-up.
    if (Transform* p = live->transform_->parent_) {
        // The parent's child list, or else the scene's root list, must let go of the root before
        // its memory is freed.
        p->RemoveChild(live->transform_);
        live->transform_->parent_ = nullptr;
    } else {
        RemoveRoot(live);
    }
    // The reverse of hierarchy order frees children before their parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = it->Get();
        if (!g) continue;
        g->transform_->children_.clear();
        size_t idx = g->worldIndex_;
        if (idx < objects.size() && objects[idx].get() == g) {
            std::unique_ptr<GameObject> dead = std::move(objects[idx]);
            // The last object fills the gap, so removal needs no shifting: taking B out of A, B,
            // C, D gives A, D, C, and D's worldIndex_ becomes 1. The order of objects therefore
            // means nothing.
            if (idx != objects.size() - 1) {
                objects[idx] = std::move(objects.back());
                objects[idx]->worldIndex_ = idx;
            }
            objects.pop_back();
        }
    }
}

// ---- 5. construction batches and templates --------------------------------------------

void App::BeginConstruction() {
    ++constructionDepth_;
}

void App::EndConstruction(const std::vector<GameObject*>& roots) {
    // Only the outermost call activates anything, and the roots given to an inner call are not
    // kept, so the outermost call has to pass roots that cover them.
    if (constructionDepth_ > 0) --constructionDepth_;
    // A nested batch's objects wake with the outermost one.
    if (constructionDepth_ > 0) return;
    // Refs, because the Awake of one root may destroy another that is still waiting in this list.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (g && !g->template_ && g->ActiveInHierarchy()) impl_->Activate(g);
    }
}

void App::MakeTemplate(GameObject* root) {
    if (!root) return;
    if (root->transform_->parent_) {
        root->transform_->parent_->RemoveChild(root->transform_);
        root->transform_->parent_ = nullptr;
    } else {
        impl_->RemoveRoot(root);
    }
    // RemoveRoot has already cleared this for a scene root; the line is for an object that was
    // somebody's child.
    root->scene_ = nullptr;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->template_ = true;
        for (Transform* t : g->transform_->children_) stack.push_back(t->owner_);
    }
}

GameObject* App::Impl::NewObject(std::string name) {
    detail::MarkStructureChanged();
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    // Must equal the object's slot in objects, since DestroyGameObjectNow finds it there by this
    // index; hence it is read just before the push.
    raw->worldIndex_ = objects.size();
    objects.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    raw->transform_ = t.get();
    t->owner_ = raw;
    // Marked as awake from the start, so AwakeAndEnable does not call Awake on it.
    t->awoken_ = true;
    raw->components_.push_back(std::move(t));
    raw->scene_ = activeScene;
    if (activeScene) activeScene->roots_.push_back(raw);
    return raw;
}

void App::Impl::RemoveRoot(GameObject* go) {
    if (!go->scene_) return;
    auto& roots = go->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    go->scene_ = nullptr;
}

}  // namespace engine
