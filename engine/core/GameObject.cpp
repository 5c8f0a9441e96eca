/*
 * Builds the object tree's behaviour: which objects count as active, how components are attached,
 * how objects are searched for, and how one is kept across scene loads. Active state is worked out
 * by walking up the parents, and the App is told only when the result changes. The searches share
 * one path: they gather the scene roots, walk each tree depth first and stop when the callback
 * returns false. Only a root's scene pointer and its place in a scene's root list say where a tree
 * belongs.
 */
#include "engine/core/GameObject.h"

#include "engine/core/AppState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go newest first; the Transform (first) goes last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
    return App::Current().State().NewObject(std::move(name));
}

bool GameObject::ActiveInHierarchy() const {
    if (template_) return false;
    // One inactive ancestor is enough to make the object inactive, whatever its own flag says.
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (!g->activeSelf_) return false;
    return true;
}

GameObject* GameObject::ParentObject() const {
    Transform* p = transform_ ? transform_->Parent() : nullptr;
    return p ? p->GetGameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag changes, to compare with the state after. Under an inactive parent
    // both are false, so the flag is stored but nothing is activated.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    detail::MarkStructureChanged();
    bool now = ActiveInHierarchy();
    App* app = App::TryCurrent();
    if (!app || app->Constructing() || template_ || was == now) return;
    if (now)
        app->State().Activate(this);
    else
        app->State().Deactivate(this);
}

Scene* GameObject::GetScene() const {
    // The scene is read from the topmost ancestor, so moving a root to another scene needs no
    // change to its descendants.
    const GameObject* g = this;
    while (GameObject* p = g->ParentObject()) g = p;
    return g->scene_;
}

bool GameObject::IsTemplate() const {
    return template_;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    // Each object keeps the one Transform it has. The refused component is destroyed on return, as
    // this function owns it.
    if (dynamic_cast<Transform*>(component.get())) {
        Log::Error("core", "{} already has a Transform", name_);
        return nullptr;
    }
    Component* raw = component.get();
    // Owner and list entry are set before Awake can run below, so Awake can already reach its
    // object and its sibling components.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    ComponentsChanged();
    App* app = App::TryCurrent();
    if (app && !app->Constructing() && !template_ && ActiveInHierarchy()) app->State().AwakeAndEnable(raw);
    return raw;
}

// Lists the active scene's roots first, so searches prefer its objects to same-named ones
// elsewhere. The result is a copy, so a callback may change the scenes' root lists during a
// search.
std::vector<GameObject*> GameObject::SceneRootsForSearch() {
    std::vector<GameObject*> out;
    App* app = App::TryCurrent();
    if (!app) return out;
    auto& s = app->State();
    if (s.activeScene)
        for (GameObject* r : s.activeScene->roots_) out.push_back(r);
    for (auto& sc : s.scenes)
        if (sc.get() != s.activeScene)
            for (GameObject* r : sc->roots_) out.push_back(r);
    return out;
}

void GameObject::VisitDepthFirst(bool includeInactive,
                                 const std::function<bool(const GameObject*)>& fn) const {
    // The full check up the parents is needed only here. Further down, a child's own flag is
    // enough, because its ancestors on the walk are known to be active.
    if (!includeInactive && !ActiveInHierarchy()) return;
    // Pre-order walk with an explicit stack; returns as soon as fn says stop.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (!fn(g)) return;
        auto& ch = g->transform_->Children();
        // Pushed in reverse so that the first child is popped first: for children A and B, B goes
        // on first, then A, and A's whole subtree is visited before B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) {
            const GameObject* c = (*it)->GetGameObject();
            if (includeInactive || c->activeSelf_) stack.push_back(c);
        }
    }
}

void GameObject::VisitSceneObjects(bool includeInactive, const std::function<bool(GameObject*)>& fn) {
    for (GameObject* root : SceneRootsForSearch()) {
        // Carries the callback's answer out of the walk, since stopping one root's walk would not
        // by itself stop the loop over roots.
        bool go = true;
        root->VisitDepthFirst(includeInactive, [&](const GameObject* g) {
            go = fn(const_cast<GameObject*>(g));
            return go;
        });
        if (!go) return;
    }
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        // The leading slash is optional, as a path starts at a root either way. "/Car/Wheel/L"
        // splits into first "Car" and rest "Wheel/L".
        if (path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (GameObject* r : SceneRootsForSearch()) {
            if (r->name_ != first) continue;
            GameObject* g = r;
            if (!rest.empty()) {
                Transform* t = r->transform_->Find(rest);
                g = t ? t->GetGameObject() : nullptr;
            }
            // An inactive or missing match does not end the search; another root of the same name
            // may still hold an active one.
            if (g && g->ActiveInHierarchy()) return g;
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    // A plain name matches at any depth among active objects, and the first in walk order wins.
    VisitSceneObjects(false, [&](GameObject* g) {
        if (g->name_ == nameOrPath) found = g;
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    VisitSceneObjects(false, [&](GameObject* g) {
        if (g->tag_ == tag) found = g;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    VisitSceneObjects(false, [&](GameObject* g) {
        if (g->tag_ == tag) out.push_back(g);
        // Returns true each time so that the walk goes on to collect every match.
        return true;
    });
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj || obj->template_) return;
    // The whole tree is kept, not just the given object: passing a child moves its root and all
    // its siblings too.
    GameObject* root = obj;
    while (GameObject* p = root->ParentObject()) root = p;
    auto& s = App::Current().State();
    // Without this check, a second call would remove the root and add it again at the end of the
    // list.
    if (root->scene_ == s.keptScene) return;
    // Leaves the old scene's root list before joining the new one, so the root is not listed in
    // two scenes.
    s.RemoveRoot(root);
    root->scene_ = s.keptScene;
    s.keptScene->roots_.push_back(root);
}

}  // namespace engine
