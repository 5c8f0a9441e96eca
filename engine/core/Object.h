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
Object* LookupObject(ObjectId id);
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

/// Generation-checked handle. Reads as none once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) id_ = static_cast<const Object*>(p)->Id();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.Get()) {}

    /// The object, or nullptr when none or destroyed.
    T* Get() const {
        Object* o = detail::LookupObject(id_);
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return o;
        } else {
            return dynamic_cast<T*>(o);
        }
    }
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
    void Reset() { id_ = {}; }
    detail::ObjectId Id() const { return id_; }

private:
    detail::ObjectId id_;
};

}  // namespace engine
