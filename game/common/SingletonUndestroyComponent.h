#pragma once
// SingletonUndestroyComponent<T>: like SingletonComponent, but a second instance stays alive
// and unregistered; SetNew names a newer instance (a freshly spawned car) as the registered one.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

namespace Orvo::Template {

template <class T>
class SingletonUndestroyComponent : public engine::Behaviour {
public:
    static T* Instance() { return uniqueInstance.Get(); }
    static bool Exists() { return exists; }
    /// Registers newInstance whatever was registered before.
    static void SetNew(T* newInstance) {
        (void)resetHook;
        uniqueInstance = newInstance;
        exists = true;
    }

protected:
    void Awake() override {
        (void)resetHook;
        if (!uniqueInstance) {
            uniqueInstance = static_cast<T*>(this);
            exists = true;
        }
    }
    void OnDestroy() override {
        if (uniqueInstance.Get() == static_cast<T*>(this)) {
            exists = false;
            uniqueInstance = nullptr;
        }
    }

private:
    static inline engine::Ref<T> uniqueInstance;
    static inline bool exists = false;
    static inline engine::ProcessStateHook resetHook{[] {
        uniqueInstance = nullptr;
        exists = false;
    }};
};

}  // namespace Orvo::Template
