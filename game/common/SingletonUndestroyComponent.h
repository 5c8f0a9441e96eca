#pragma once
// SingletonUndestroyComponent<T>: like SingletonComponent, but a second instance stays alive
// and unregistered; SetNew names a newer instance (a freshly spawned car) as the registered one.
#include "engine/core/Behaviour.h"
#include "game/common/SingletonRegistration.h"

namespace Orvo::Template {

template <class T>
class SingletonUndestroyComponent : public engine::Behaviour {
    using Reg = detail::Registration<SingletonUndestroyComponent<T>>;

  public:
    static T* Instance() { return static_cast<T*>(Reg::uniqueInstance.Get()); }
    static bool Exists() { return Reg::exists; }
    /// Registers newInstance whatever was registered before.
    static void SetNew(T* newInstance) { Reg::Set(newInstance, true); }

  protected:
    void Awake() override {
        if (!Reg::uniqueInstance) Reg::Set(this, true);
    }
    void OnDestroy() override { Reg::Clear(this); }
};

}  // namespace Orvo::Template
