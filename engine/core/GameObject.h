#pragma once
// GameObject: a named node of a scene with a Transform and components.
// Objects are owned by the App; game code holds Ref<GameObject> handles.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
class Scene;

class GameObject final : public Object {
  public:
    /// A new active object at the origin, a root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    Transform* GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active (templates are never active in the hierarchy).
    bool ActiveInHierarchy() const;
    /// Activation cascades: children that become active in the hierarchy get Awake (first time)
    /// and OnEnable; those that stop being active get OnDisable and lose their routines.
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    /// The scene of its root; nullptr for templates.
    Scene* GetScene() const;
    /// True for objects held by the resource store as templates (never awake, never updated).
    bool IsTemplate() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->SetHooks(detail::HooksOf<T>());
        T* raw = c.get();
        AddComponent(std::unique_ptr<Component>(std::move(c)));
        return raw;
    }
    /// Attaches a component; Awake and OnEnable run at once when the object is active.
    Component* AddComponent(std::unique_ptr<Component> component);

    /// The first live component of type T. Answers are kept per type until the object's
    /// components change, so a lookup per frame costs a short scan of pointers, not a cast walk.
    template <class T>
    T* GetComponent() const {
        const std::type_info* key = &typeid(T);
        for (const TypeCacheEntry& e : typeCache_)
            if (e.type == key) return static_cast<T*>(const_cast<void*>(e.found));
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) {
                found = t;
                break;
            }
        typeCache_.push_back({key, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    /// Depth first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const GameObject* g) {
            found = g->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive, [&](const GameObject* g) {
            for (T* t : g->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// This object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->ParentObject())
            if (includeInactive || g->ActiveInHierarchy())
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* g = this; g; g = g->ParentObject())
            if (includeInactive || g->ActiveInHierarchy())
                for (T* t : g->GetComponents<T>()) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    /// Changes whenever a component is added, marked for destruction or removed; caches of
    /// what an object holds compare it.
    uint64_t ComponentsVersion() const { return componentsVersion_; }
    GameObject* ParentObject() const;

    /// Active object by name, or by path "Root/Child/Leaf" from a scene root. nullptr if none.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// First component of type T on any object of the loaded scenes (active objects unless asked).
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitSceneObjects(includeInactive, [&](GameObject* g) {
            found = g->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitSceneObjects(includeInactive, [&](GameObject* g) {
            for (T* t : g->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// Moves a root object (or the root of the given object) to the scene kept across loads.
    static void DontDestroyOnLoad(GameObject* obj);

  private:
    friend class App;
    friend class Transform;
    friend struct Lifecycle;
    GameObject(std::string name);

    void VisitDepthFirst(bool includeInactive, const std::function<bool(const GameObject*)>& fn) const;
    static void VisitSceneObjects(bool includeInactive, const std::function<bool(GameObject*)>& fn);
    static std::vector<GameObject*> SceneRootsForSearch();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool template_ = false;
    Scene* scene_ = nullptr;  // set on roots
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t worldIndex_ = 0;

    // GetComponent's answers by type; cleared whenever a component is added, marked for
    // destruction or removed.
    struct TypeCacheEntry {
        const std::type_info* type;
        const void* found;
    };
    mutable std::vector<TypeCacheEntry> typeCache_;
    uint64_t componentsVersion_ = 1;
    void ComponentsChanged() {
        typeCache_.clear();
        ++componentsVersion_;
        detail::MarkStructureChanged();
    }
};

}  // namespace engine

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInParent<T>(includeInactive) : nullptr;
}
}  // namespace engine

#include "engine/core/Transform.h"
