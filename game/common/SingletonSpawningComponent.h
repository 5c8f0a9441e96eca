#pragma once
// SingletonSpawningComponent<T>: Instance() spawns "Singleton <full type name>" on demand,
// kept across scene loads, unless the application is quitting or not playing.
// A T placed in a scene registers itself without setting Exists, so the first Instance()
// call still spawns another object (no game class derives from this base).
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "game/common/TypeName.h"

namespace Orvo::Template {

template <class T>
class SingletonSpawningComponent : public engine::Behaviour {
public:
    static T* Instance() {
        (void)resetHook;
        if (!exists) {
            if (applicationQuitting || !engine::Application::IsPlaying()) return nullptr;
            engine::GameObject* go = engine::GameObject::Create("Singleton " + FullTypeName<T>());
            T* t = go->AddComponent<T>();
            uniqueInstance = t;
            engine::GameObject::DontDestroyOnLoad(go);
            exists = true;
        }
        return uniqueInstance.Get();
    }
    static T* Get() { return Instance(); }
    static bool Exists() { return exists; }

protected:
    void Awake() override {
        (void)resetHook;
        if (!uniqueInstance) uniqueInstance = static_cast<T*>(this);
        else if (uniqueInstance.Get() != static_cast<T*>(this)) engine::Object::Destroy(GetGameObject());
    }
    /// The quit step: nothing is spawned during shutdown.
    void OnApplicationQuit() override { applicationQuitting = true; }
    void OnDestroy() override {
        if (uniqueInstance.Get() == static_cast<T*>(this)) {
            exists = false;
            uniqueInstance = nullptr;
        }
    }

private:
    static inline engine::Ref<T> uniqueInstance;
    static inline bool exists = false;
    static inline bool applicationQuitting = false;
    static inline engine::ProcessStateHook resetHook{[] {
        uniqueInstance = nullptr;
        exists = false;
        applicationQuitting = false;
    }};
};

}  // namespace Orvo::Template
