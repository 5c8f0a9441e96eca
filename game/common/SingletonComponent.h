#pragma once
// SingletonComponent<T>: one registered component of type T per scene. The first created
// registers; a later duplicate destroys its own scene object while it is created. The
// registration is cleared when the registered component is destroyed. Instance() never
// creates anything; it is none in scenes without a T.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/common/SingletonRegistration.h"

namespace Orvo::Template {

template <class T>
class SingletonComponent : public engine::Behaviour {
    using Reg = detail::Registration<SingletonComponent<T>>;

  public:
    static T* Instance() { return static_cast<T*>(Reg::uniqueInstance.Get()); }
    static bool Exists() { return Reg::exists; }

  protected:
    /// The creation step; a derived class that overrides it calls this first.
    void Awake() override {
        if (!Reg::uniqueInstance)
            Reg::Set(this, true);
        else if (Reg::uniqueInstance.Get() != this)
            engine::Object::Destroy(GetGameObject());
    }
    /// The destruction step.
    void OnDestroy() override { Reg::Clear(this); }
};

}  // namespace Orvo::Template
