#pragma once
// Component: the small base of everything attached to a GameObject. It knows its owner,
// whether it is enabled, and the lifecycle hooks the App calls:
//   Awake      once, when its object is first active (during instantiation or scene load)
//   OnEnable   each time it becomes enabled on an active object
//   Start      once, before its first Update (Behaviour only) or first frame
//   OnDisable  when it or its object is deactivated, and before OnDestroy
//   OnDestroy  when destroyed, if Awake ran
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

namespace detail {
/// The per-frame hooks a component's type overrides; the frame loop calls a hook only on
/// the behaviours whose type has it. A type whose hook cannot be seen from outside (declared
/// protected or private) counts as overriding it.
enum HookBits : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllHooks = 7 };

template <class T>
constexpr uint8_t HooksOf() {
    uint8_t m = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            m |= kFixedUpdateHook;
    } else {
        m |= kFixedUpdateHook;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kUpdateHook;
    } else {
        m |= kUpdateHook;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kLateUpdateHook;
    } else {
        m |= kLateUpdateHook;
    }
    return m;
}
}  // namespace detail

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* GetGameObject() const { return owner_; }
    Transform* GetTransform() const;
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool Enabled() const { return enabled_; }
    /// Enabling or disabling on an active object calls OnEnable or OnDisable at once.
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// The per-frame hooks of its type (detail::HookBits); every hook unless set by whoever
    /// made it knowing the type (AddComponent<T>, the scene reader).
    uint8_t Hooks() const { return hooks_; }
    void SetHooks(uint8_t hooks) { hooks_ = hooks; }

    /// Lifecycle flags, read by the App and by tools.
    bool Awoken() const { return awoken_; }
    bool Started() const { return started_; }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class App;
    friend struct Lifecycle;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
    // started_ && enableCalled_ && !destroying_, kept by the App (App::Impl::SyncRunnable)
    // whenever one of them changes; a behaviour's update-list slots follow it.
    bool runnable_ = false;
    bool startQueued_ = false;
    uint8_t hooks_ = detail::kAllHooks;
    uint8_t listed_ = 0;  // which of the App's update lists hold it (App::Impl::kListed*)
};

}  // namespace engine

#include "engine/core/GameObject.h"
