#pragma once
// Internal state of an App, shared by the core's own files. Not for use outside engine/core.
#include <chrono>
#include <coroutine>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

struct App::Impl {
    explicit Impl(App& a) : app(a) {}
    App& app;

    // ---- clocks
    std::chrono::steady_clock::time_point startClock = std::chrono::steady_clock::now();
    // Takes its value from startClock, and members initialise in declaration order, so startClock
    // has to stay above it.
    std::chrono::steady_clock::time_point lastFrameClock = startClock;
    // Running totals are double: near 100,000 seconds a float can only move in steps of about
    // 0.008, half a frame at 60 fps.
    double unscaledNow = 0;  // at the start of this frame
    double scaledNow = 0;    // at the start of this frame
    double fixedTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float fixedDelta = 0.02f;
    float timeScale = 1.0f;
    float maxDelta = 1.0f / 3.0f;
    bool inFixedStep = false;
    int64_t frameCount = 0;
    double RealNow() const;

    // ---- objects and scenes
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* keptScene = nullptr;  // DontDestroyOnLoad
    std::string pendingScene;
    bool hasPendingScene = false;

    GameObject* NewObject(std::string name);
    Scene* NewScene(const std::string& name, int buildIndex);
    void RemoveRoot(GameObject* go);
    bool LoadSceneImmediate(const std::string& name);
    void UnloadScene(Scene* scene);

    // ---- lifecycle
    // A behaviour is listed once, when it first enables, in the list of every behaviour (for
    // the application messages) and in the list of each per-frame hook its type overrides
    // (Component::Hooks), so a pass never visits what would do nothing. A pass reads one
    // array of pointers: a slot holds the behaviour while it is runnable (started, enabled,
    // not being destroyed) and nullptr otherwise, kept so by SyncRunnable and by Unlist,
    // which runs before a behaviour's memory goes. Hence no generation check in a pass.
    struct UpdateList {
        struct Key {
            int order;
            uint32_t seq;
            Behaviour* behaviour;  // nullptr once destroyed (removed in batches)
        };
        std::vector<Behaviour*> run;  // what a pass reads
        std::vector<Key> keys;        // beside run, sorted by (order, seq)
        static constexpr size_t npos = static_cast<size_t>(-1);
        size_t Find(const Behaviour* b) const;
        void Insert(Behaviour* b);
        void Compact();
    };
    enum UpdateListId { kAllBehaviours, kFixedUpdateList, kUpdateList, kLateUpdateList, kUpdateListCount };
    // Component::listed_: bit n for list n, and kListedPending while it waits in pendingUpdates.
    static constexpr uint8_t kListedPending = 1u << kUpdateListCount;
    UpdateList updateLists[kUpdateListCount];
    // Behaviours enabled during a pass: listed once no pass runs, so the arrays a pass walks
    // never move or shift under it. None of them has started yet, so none would have run.
    std::vector<Behaviour*> pendingUpdates;
    int passDepth = 0;             // passes running (a hook may start another, e.g. a focus change)
    uint32_t nextUpdateSeq = 1;    // renumbered before it wraps
    size_t deadUpdateEntries = 0;  // dead entries in the list of all behaviours; removed in batches
    std::vector<std::pair<Component*, detail::ObjectId>> pendingStart;

    void Activate(GameObject* go);    // became active in the hierarchy
    void Deactivate(GameObject* go);  // stopped being active in the hierarchy
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AwakeAndEnable(Component* c);
    void RegisterForUpdate(Behaviour* b);
    void ListForUpdate(Behaviour* b);
    void Unlist(Behaviour* b);
    void SyncRunnable(Component* c);
    void TidyUpdateLists();
    void RenumberUpdateLists();
    void RunStarts();
    template <class F>
    [[gnu::noinline]] void ForEachUpdatable(UpdateListId list, F&& fn);

    // ---- destruction
    struct PendingDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroys;
    void RequestDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RunDeferredDestroys();

    // ---- routines
    struct RoutineRecord {
        RoutineId id;
        Behaviour* owner;
        detail::ObjectId ownerId;
        std::vector<Routine::Handle> stack;
        bool stopped = false;
        bool running = false;
        bool finished = false;
        int64_t suspendFrame = 0;
        uint64_t waitSeq = 0;
        bool OwnerAlive() const { return detail::LookupObject(ownerId) == owner; }
    };
    // Held by pointer so a record keeps its address when the vector grows; the reference in
    // StepRoutine then survives a routine that starts another one.
    std::vector<std::unique_ptr<RoutineRecord>> routines;
    RoutineId nextRoutineId = 1;
    uint64_t routineSeq = 0;
    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StepRoutine(RoutineRecord& r);
    void StopRoutine(RoutineRecord& r);
    void StopRoutinesOf(const Behaviour* owner);
    enum class RoutinePhase { AfterUpdate, AfterFixedStep, EndOfFrame };
    void ResumeRoutines(RoutinePhase phase);
    void CompactRoutines();

    // ---- delayed invocation
    struct InvokeRecord {
        Behaviour* owner;
        detail::ObjectId ownerId;
        std::string name;
        std::function<void()> fn;
        double at;
        float rate;
        bool repeating;
        bool cancelled = false;
    };
    // Held by value, unlike routines: an fn that adds an invoke can move the elements, so a
    // reference to one must not be used after the call.
    std::vector<InvokeRecord> invokes;
    void RunInvokes();

    // ---- application
    std::vector<std::string> openedUrls;
    std::mt19937_64 rng;
    bool quitting = false;
    // Application reads and sets this value, not the field of the same name in AppConfig.
    int targetFrameRate = 60;
};

}  // namespace engine
