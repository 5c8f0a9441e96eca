#pragma once
// SingletonComponent<T>: one registered component of type T per scene. The first created
// registers; a later duplicate destroys its own scene object while it is created. The
// registration is cleared when the registered component is destroyed. Instance() never
// creates anything; it is none in scenes without a T.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

namespace Orvo::Template {

template <class T>
class SingletonComponent : public engine::Behaviour {
public:
    static T* Instance() { return uniqueInstance.Get(); }
    static bool Exists() { return exists; }

protected:
    /// The creation step; a derived class that overrides it calls this first.
    void Awake() override {
        (void)resetHook;
        if (!uniqueInstance) {
            uniqueInstance = static_cast<T*>(this);
            exists = true;
        } else if (uniqueInstance.Get() != static_cast<T*>(this)) {
            engine::Object::Destroy(GetGameObject());
        }
    }
    /// The destruction step.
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
