#pragma once
// Behaviour: a Component with per-frame hooks, routines, delayed invocation and the
// physics and application messages. Update order is explicit: override UpdateOrder()
// (lower runs first; equal orders run in creation order).
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
  public:
    Behaviour();
    ~Behaviour() override;

    /// Lower runs first in Update, FixedUpdate and LateUpdate. Read once, when it first enables.
    virtual int UpdateOrder() const { return 0; }

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

    // Physics messages, delivered after the physics step to components on both objects
    // (and on the rigid body's object for child colliders).
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnJointBreak(float breakForce) {}
    // Application messages.
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}

    /// Runs the routine at once up to its first wait; it then resumes as its waits say.
    /// It ends when it returns, when stopped, or when this object is deactivated or destroyed.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    /// Live routines started by this behaviour.
    int RoutineCount() const;

    /// Calls the method registered under `name` for this type after `delay` scaled seconds.
    void Invoke(std::string_view name, float delay);
    /// Calls `fn` after `delay` scaled seconds; CancelInvoke(name) cancels it.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float delay, float rate);
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    /// Registers `name` for Invoke by name on objects of type T.
    template <class T>
    static void RegisterMethod(std::string name, void (T::*method)()) {
        RegisterMethodImpl(typeid(T), std::move(name), [method](Behaviour* b) {
            auto* t = dynamic_cast<T*>(b);
            if (t) (t->*method)();
            return t != nullptr;
        });
    }
    /// Runs a method registered for this object's type; false if there is none.
    bool CallMethod(std::string_view name);

  private:
    static void RegisterMethodImpl(std::type_index type, std::string name,
                                   std::function<bool(Behaviour*)> fn);
    friend class App;
    friend struct Lifecycle;
    // Its place in the App's update lists, which are sorted by (order, sequence): set when
    // it is first listed, so it can be found there by a binary search.
    int updateOrder_ = 0;
    uint32_t updateSeq_ = 0;
};

}  // namespace engine
