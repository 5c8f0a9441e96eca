#pragma once
// Base of everything that lives in a scene (GameObject, Component) and of loaded assets
// that game code refers to. Every Object owns a slot in a process-wide table; a Ref<T>
// names the slot and its generation, so it reads as none once the object is destroyed.
#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct ObjectId {
    uint32_t index = 0;  // 0 = none
    uint32_t generation = 0;
};
/// The process-wide object table as the handles read it (inline, on every access). A
/// destroyed object's slot gets a new generation, so every handle that names the old one reads
/// as none. Generations sit in an array of their own, so the checks of a pass over many
/// handles read a few dense cache lines. Updated whenever the table grows; slot 0 is "none".
struct ObjectTableView {
    Object* const* objects = nullptr;
    const uint32_t* generations = nullptr;
    uint32_t count = 0;
};
extern ObjectTableView g_objectTable;

inline bool IsLive(ObjectId id) {
    return id.index != 0 && id.index < g_objectTable.count &&
           g_objectTable.generations[id.index] == id.generation;
}
inline Object* LookupObject(ObjectId id) {
    return IsLive(id) ? g_objectTable.objects[id.index] : nullptr;
}

/// Bumped whenever the shape of any scene changes: an object is created, destroyed,
/// activated, deactivated or re-parented, a component is added, destroyed, enabled or
/// disabled. Caches of the hierarchy (the UI's layout) compare it to know they are stale.
extern uint64_t g_structureVersion;
inline void MarkStructureChanged() {
    ++g_structureVersion;
}
}  // namespace detail

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the life of the process; never reused.
    int64_t InstanceId() const { return instanceId_; }
    detail::ObjectId Id() const { return id_; }
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;

    /// Destroys the object at the end of the frame, or after `delay` seconds of scaled time.
    static void Destroy(Object* obj, float delay = 0.0f);
    /// Destroys the object now. For tools and tests; game code uses Destroy.
    static void DestroyImmediate(Object* obj);
    /// True once Destroy has been called (the object is gone at the end of the frame).
    bool IsDestroying() const { return destroying_; }

  protected:
    friend class App;
    friend class GameObject;
    bool destroying_ = false;

  private:
    detail::ObjectId id_;
    int64_t instanceId_;
};

/// Generation-checked handle. Reads as none once its object is destroyed. It keeps the
/// pointer beside the generation, so reading it is one inline compare (no lookup, no cast).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) id_ = static_cast<const Object*>(p)->Id();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.Get()) {}

    /// The object, or nullptr when none or destroyed.
    T* Get() const { return detail::IsLive(id_) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing a none or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() {
        id_ = {};
        ptr_ = nullptr;
    }
    detail::ObjectId Id() const { return id_; }

  private:
    T* ptr_ = nullptr;
    detail::ObjectId id_;
};

}  // namespace engine
