/*
 * Maintains the transform tree and works out world poses on demand. Setters store local values and
 * mark the subtree dirty; world getters go through UpdateWorld, which refreshes stale ancestors
 * before the transform itself. World-space setters convert into the parent's space and end in the
 * local setters. SetParent also moves the object between scene root lists and child lists, and
 * activates or deactivates it when its place in the tree changes that.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/AppState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tracked.h"

namespace engine {
namespace {
// Shared by all transforms, so each recomputation gets a number that no other has had.
uint64_t g_worldVersion = 0;
}

// Only the transform that changed gets hasChanged_ and a new localVersion_; its descendants just
// have their cached world values invalidated.
void Transform::MarkDirty() {
    hasChanged_ = true;
    ++localVersion_;
    if (uiNode_) detail::MarkUiChanged();
    // Invariant: a dirty transform has only dirty descendants, so the walk can stop early.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // With A > B > C clean, moving A marks all three; moving A again stops at B. The starting
        // transform is exempt, so its children are checked even if it was already dirty.
        if (t->worldDirty_ && t != this) continue;
        t->worldDirty_ = true;
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Cleaning the parent first means a clean transform has no dirty ancestor, which the early
        // stop in MarkDirty depends on.
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        // Normalising at each level keeps rounding errors from building up down a deep chain.
        worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldVersion_ = ++g_worldVersion;
    worldDirty_ = false;
}

// Refreshes first, so pending changes are counted. Several setter calls between two reads raise
// the version once.
uint64_t Transform::Version() const {
    UpdateWorld();
    return worldVersion_;
}

// Refers to the cache, whose contents change on a later refresh; copy the matrix to keep an old
// pose.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return world_.GetPosition();
}

// Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// World rotation is parent * local, so the local one is the parent's inverse times r.
void Transform::SetRotation(Quaternion r) {
    r = r.Normalized();
    SetLocalRotation(parent_ ? (Quaternion::Inverse(parent_->Rotation()) * r).Normalized() : r);
}

void Transform::SetLocalRotation(Quaternion r) {
    localRotation_ = r.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

// Multiplied up the chain on every call, not cached: scale 2 under a parent of scale 3 gives 6.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    SetPosition(p);
    SetRotation(r);
}

// Writes both values before a single MarkDirty, so the subtree is walked once.
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion r) {
    localPosition_ = p;
    localRotation_ = r.Normalized();
    MarkDirty();
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        Log::Error("core", "GetChild({}) out of range on {} ({} children)", index, Name(), children_.size());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Takes the first child with a matching name at each level and does not backtrack: with two
// children "A", "A/B" fails if only the second has a "B". An empty path gives nullptr, and a
// trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->Name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Leaves the child's parent_ as it is; the caller has to update it.
void Transform::RemoveChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject* go = GetGameObject();
    if (parent && parent->IsChildOf(this)) {
        Log::Error("core", "cannot parent {} under its own descendant {}", Name(), parent->Name());
        return;
    }
    // Pose, active state and scene are read before the links change; afterwards they would be
    // worked out through the new parent.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    bool wasActive = go->ActiveInHierarchy();
    Scene* scene = go->GetScene();
    App* app = App::TryCurrent();

    if (parent_)
        parent_->RemoveChild(this);
    else if (app)
        app->State().RemoveRoot(go);
    parent_ = parent;
    detail::MarkStructureChanged();
    if (parent) {
        parent->children_.push_back(this);
        go->scene_ = nullptr;
        // An object takes on the template state of its new parent.
        if (parent->GetGameObject()->IsTemplate() != go->IsTemplate())
            go->template_ = parent->GetGameObject()->IsTemplate();
    } else if (!go->IsTemplate()) {
        // An object that had no scene joins the active one. A template without a parent enters no
        // root list.
        if (!scene && app) scene = app->State().activeScene;
        go->scene_ = scene;
        if (scene) scene->roots_.push_back(go);
    }
    // Otherwise the local values stay and the world pose follows the new parent.
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(parent->Rotation()) * wr).Normalized();
            Vector3 ps = parent->LossyScale();
            // World scale 6 under a parent of scale 3 becomes local 2. On an axis where the
            // parent's scale is 0, the world value is kept instead of dividing by zero.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed whichever pose was kept, because the cached world values were computed through the
    // old parent.
    MarkDirty();

    // Comes last so that code run by the activation change sees the final parent and pose. Skipped
    // while the App is constructing objects, and for templates.
    bool nowActive = go->ActiveInHierarchy();
    if (app && !app->Constructing() && !go->IsTemplate() && wasActive != nowActive) {
        if (nowActive)
            app->State().Activate(go);
        else
            app->State().Deactivate(go);
    }
}

// The position among the parent's children, or among the scene's roots. Gives 0 as well when the
// object is in no list.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
    if (list) {
        auto it = std::find(list->begin(), list->end(), this);
        return it == list->end() ? 0 : static_cast<int>(it - list->begin());
    }
    Scene* s = GetGameObject()->GetScene();
    if (!s) return 0;
    auto& roots = s->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), GetGameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

// The index is the final position, counted after removal: in [A, B, C, D], moving A to 2 gives [B,
// C, A, D]. An item not in the list changes nothing. It is passed by value, since a reference into
// the list would see another element after the erase.
template <class T>
static void MoveTo(std::vector<T>& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
    detail::MarkStructureChanged();
    if (parent_) {
        MoveTo(parent_->children_, this, index);
    } else if (Scene* s = GetGameObject()->GetScene()) {
        MoveTo(s->roots_, GetGameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    // Larger than any real list; MoveTo clamps it to the end.
    SetSiblingIndex(1 << 30);
}

void Transform::DetachChildren() {
    // Iterates a copy because SetParent removes each child from children_.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return LocalToWorldMatrix().MultiplyPoint3x4(p);
}

// Inverts the matrix on every call; for many points, fetch WorldToLocalMatrix once.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(Vector3 v) const {
    return LocalToWorldMatrix().MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return LocalToWorldMatrix().Inverse().MultiplyVector(v);
}

// In Self space the delta is rotated but not scaled: (0, 0, 1) moves one world unit forward even
// at scale 2.
void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDeg, axis));
    else
        SetRotation(Quaternion::AngleAxis(angleDeg, axis) * Rotation());
}

// Swings the offset from the point, then turns the object by the same angle: at (1, 0, 0), 180
// degrees about Y around the origin leads to (-1, 0, 0).
void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    Vector3 p = Position();
    SetPosition(point + q * (p - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 d = worldPosition - Position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation is kept.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->Position(), worldUp);
}

}  // namespace engine
