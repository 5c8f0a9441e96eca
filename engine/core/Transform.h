#pragma once
// Transform: position, rotation and scale relative to the parent, in the engine's
// left-handed frame (Y up, Z forward). World values are cached and recomputed lazily.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
  public:
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion r);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r);
    /// Degrees in [0, 360).
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    /// World scale, ignoring skew from rotated non-uniform parents.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion r);
    void SetLocalPositionAndRotation(Vector3 p, Quaternion r);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Transform* Parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    /// nullptr makes it a root of its current scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    /// Child by name, or by path "A/B/C" below this transform; inactive children included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    /// Rotation only.
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    /// Rotation and scale.
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angleDeg, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::Up());

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    /// Bumped on every change of this transform or an ancestor; for caches (physics, render).
    uint64_t Version() const;
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool v) { hasChanged_ = v; }
    /// Set on every object the UI lays out: its moves (and its descendants') then mark the UI
    /// for layout. Other objects move every frame without touching the UI.
    void SetUiNode(bool v) { uiNode_ = v; }
    bool IsUiNode() const { return uiNode_; }

  private:
    friend class GameObject;
    friend class App;
    void MarkDirty();
    void UpdateWorld() const;
    void RemoveChild(Transform* child);

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    bool hasChanged_ = false;
    bool uiNode_ = false;
    uint64_t localVersion_ = 0;

    mutable bool worldDirty_ = true;
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    mutable uint64_t worldVersion_ = 0;
};

}  // namespace engine
