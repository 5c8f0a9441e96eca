#pragma once
// Component: the small base of everything attached to a GameObject. It knows its owner,
// whether it is enabled, and the lifecycle hooks the App calls:
//   Awake      once, when its object is first active (during instantiation or scene load)
//   OnEnable   each time it becomes enabled on an active object
//   Start      once, before its first Update (Behaviour only) or first frame
//   OnDisable  when it or its object is deactivated, and before OnDestroy
//   OnDestroy  when destroyed, if Awake ran
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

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
    bool startQueued_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"
