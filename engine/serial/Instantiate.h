#pragma once
// Instantiate: live copies of templates or of live objects. Every reference inside the
// copy that pointed into the original (objects, components) is remapped to the copy;
// references outside it are kept. The copy wakes up (Awake, OnEnable) once it is built.
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;
class GameObject;
class Transform;

/// Copy of `original` (a template root or a live object) as a root of the active scene.
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
/// Loads the template at `templatePath` and instantiates it; nullptr (logged) when missing.
GameObject* Instantiate(const std::string& templatePath);

/// A component's typed copy: `Instantiate(carPrefab.Get())` for a component on a template.
/// Copies the component's object (with its children) and returns the same component of the copy.
template <class T>
T* InstantiateComponent(const T* original, Transform* parent = nullptr);

namespace detail {
/// Copies `original`'s tree under `parent` (a root of the active scene when null) without
/// waking it: the caller holds the construction batch. Internal references are remapped.
GameObject* CloneTree(const GameObject* original, Transform* parent);
/// Instantiates the component's object; the copy's component at the same index.
Component* InstantiateComponentImpl(const Component* original, Transform* parent);
}  // namespace detail

template <class T>
T* InstantiateComponent(const T* original, Transform* parent) {
    return dynamic_cast<T*>(detail::InstantiateComponentImpl(original, parent));
}

}  // namespace engine
