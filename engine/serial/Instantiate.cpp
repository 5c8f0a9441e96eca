// Instantiate: deep copies through the reflection field table.
//
// A copy is made in three steps so that every reference can find its target: build the
// objects and empty components (recording original -> copy), copy every registered field,
// then remap the references that pointed into the original to the copy. It all happens in
// a construction batch, so Awake sees the finished fields.
#include "engine/serial/Instantiate.h"

#include <mutex>
#include <set>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/Resources.h"

namespace engine {
namespace {

const std::type_info& DynamicType(const Component* c) {
    return typeid(*c);
}

// One line per type that cannot be copied, not one per copy.
std::set<std::string>& ReportedTypes() {
    static std::set<std::string> reported;
    return reported;
}
const ProcessStateHook resetReported([] { ReportedTypes().clear(); });

struct CopyPair {
    const Component* original;
    Component* copy;
    const TypeInfo* info;
};

// The registered type of exactly this component's class; a registered base is not enough,
// its copy would silently lose the derived part.
const TypeInfo* ExactType(const Component* c) {
    const TypeInfo* info = TypeRegistry::Of(c);
    if (info && info->type == std::type_index(DynamicType(c)) && info->create) return info;
    return nullptr;
}

GameObject* BuildCopy(const GameObject* original, Transform* parent, RemapMap& map,
                      std::vector<CopyPair>& pairs) {
    GameObject* go = GameObject::Create(original->Name());
    Transform* t = go->GetTransform();
    const Transform* ot = original->GetTransform();
    if (parent) t->SetParent(parent, false);
    t->SetLocalPositionAndRotation(ot->LocalPosition(), ot->LocalRotation());
    t->SetLocalScale(ot->LocalScale());
    go->SetLayer(original->Layer());
    go->SetTag(original->Tag());
    map[original] = go;
    map[ot] = t;
    for (auto& c : original->Components()) {
        if (c.get() == ot || c->IsDestroying()) continue;
        const TypeInfo* info = ExactType(c.get());
        if (!info) {
            std::string name = DynamicType(c.get()).name();
            if (const TypeInfo* base = TypeRegistry::Of(c.get())) name = base->name + " (a subclass)";
            if (ReportedTypes().insert(name).second)
                Log::Error("serial",
                           "cannot copy a component of unregistered type {} on \"{}\"; the copy lacks it",
                           name, original->Name());
            continue;
        }
        Component* copy = go->AddComponent(info->create());
        if (!copy) continue;
        map[c.get()] = copy;
        pairs.push_back({c.get(), copy, info});
    }
    for (Transform* child : ot->Children()) {
        const GameObject* cg = child->GetGameObject();
        if (cg->IsDestroying()) continue;
        BuildCopy(cg, t, map, pairs);
    }
    // Activity last: a child set inactive must not stop its parent's copy from being built.
    go->SetActive(original->ActiveSelf());
    return go;
}

}  // namespace

GameObject* detail::CloneTree(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    RemapMap map;
    std::vector<CopyPair> pairs;
    GameObject* root = BuildCopy(original, parent, map, pairs);
    for (auto& p : pairs)
        for (const FieldInfo* f : TypeRegistry::AllFields(*p.info)) f->copy(p.copy, p.original);
    for (auto& p : pairs)
        for (const FieldInfo* f : TypeRegistry::AllFields(*p.info)) f->remap(p.copy, map);
    for (auto& p : pairs) p.copy->SetEnabled(p.original->Enabled());
    return root;
}

namespace {
GameObject* InstantiateImpl(const GameObject* original, Transform* parent, bool worldPositionStays,
                            const Vector3* position, const Quaternion* rotation) {
    if (!original) {
        Log::Error("serial", "Instantiate of a missing object");
        return nullptr;
    }
    App& app = App::Current();
    app.BeginConstruction();
    GameObject* root = detail::CloneTree(original, nullptr);
    Transform* t = root->GetTransform();
    const Transform* ot = original->GetTransform();
    if (parent) {
        if (worldPositionStays) {
            Vector3 wp = ot->Position();
            Quaternion wr = ot->Rotation();
            t->SetParent(parent, false);
            t->SetPositionAndRotation(wp, wr);
        } else {
            t->SetParent(parent, false);
        }
    }
    if (position && rotation) t->SetPositionAndRotation(*position, *rotation);
    app.EndConstruction({root});
    return root;
}
}  // namespace

GameObject* Instantiate(const GameObject* original) {
    return InstantiateImpl(original, nullptr, false, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return InstantiateImpl(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return InstantiateImpl(original, parent, false, &position, &rotation);
}

GameObject* Instantiate(const std::string& templatePath) {
    GameObject* tpl = Resources::LoadTemplate(templatePath);
    if (!tpl) {
        Log::Error("serial", "Instantiate: no template \"{}\"", templatePath);
        return nullptr;
    }
    return Instantiate(tpl);
}

Component* detail::InstantiateComponentImpl(const Component* original, Transform* parent) {
    if (!original || !original->GetGameObject()) {
        Log::Error("serial", "Instantiate of a missing component");
        return nullptr;
    }
    const GameObject* go = original->GetGameObject();
    // The copy's components are in the original's order, minus the ones that cannot be
    // copied, so find it by type and rank among the same type.
    const TypeInfo* info = TypeRegistry::Of(original);
    int rank = 0;
    for (auto& c : go->Components()) {
        if (c.get() == original) break;
        if (DynamicType(c.get()) == typeid(*original)) ++rank;
    }
    GameObject* copy = Instantiate(go, parent, false);
    if (!copy) return nullptr;
    if (dynamic_cast<const Transform*>(original)) return copy->GetTransform();
    for (auto& c : copy->Components())
        if (DynamicType(c.get()) == typeid(*original) && rank-- == 0) return c.get();
    Log::Error("serial", "Instantiate: the copy of \"{}\" has no {}", go->Name(),
               info ? info->name : "component");
    return nullptr;
}

}  // namespace engine
