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
#include "game/common/SingletonRegistration.h"
#include "game/common/TypeName.h"

namespace Orvo::Template {

template <class T>
class SingletonSpawningComponent : public engine::Behaviour {
    using Reg = detail::Registration<SingletonSpawningComponent<T>>;

  public:
    static T* Instance() {
        (void)resetHook;
        if (!Reg::exists) {
            if (applicationQuitting || !engine::Application::IsPlaying()) return nullptr;
            engine::GameObject* go = engine::GameObject::Create("Singleton " + FullTypeName<T>());
            T* t = go->AddComponent<T>();
            Reg::Set(t, true);
            engine::GameObject::DontDestroyOnLoad(go);
        }
        return static_cast<T*>(Reg::uniqueInstance.Get());
    }
    static T* Get() { return Instance(); }
    static bool Exists() { return Reg::exists; }

  protected:
    void Awake() override {
        // Registers without setting Exists, as the base always has.
        if (!Reg::uniqueInstance)
            Reg::Set(this, false);
        else if (Reg::uniqueInstance.Get() != this)
            engine::Object::Destroy(GetGameObject());
    }
    /// The quit step: nothing is spawned during shutdown.
    void OnApplicationQuit() override { applicationQuitting = true; }
    void OnDestroy() override { Reg::Clear(this); }

  private:
    static inline bool applicationQuitting = false;
    static inline engine::ProcessStateHook resetHook{[] { applicationQuitting = false; }};
};

}  // namespace Orvo::Template
