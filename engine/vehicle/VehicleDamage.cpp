#include "engine/vehicle/VehicleDamage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/DetachablePart.h"
#include "engine/vehicle/Effects.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/VehicleParent.h"
#include "engine/vehicle/Wheel.h"

namespace engine::vehicle {

ENGINE_COMPONENT(VehicleDamage) {
    t.Field("damageFactor", &VehicleDamage::damageFactor)
        .Field("collisionIgnoreHeight", &VehicleDamage::collisionIgnoreHeight)
        .Field("damageThreshold", &VehicleDamage::damageThreshold)
        .Field("motorDamage", &VehicleDamage::motorDamage)
        .Field("remoteMotorDamage", &VehicleDamage::remoteMotorDamage)
        .Field("damagePartRadius", &VehicleDamage::damagePartRadius)
        .Field("damageParts", &VehicleDamage::damageParts)
        .Field("deformMeshes", &VehicleDamage::deformMeshes)
        .Field("deformRadius", &VehicleDamage::deformRadius)
        .Field("deformScale", &VehicleDamage::deformScale)
        .Field("maxDeform", &VehicleDamage::maxDeform)
        .Field("displaceParts", &VehicleDamage::displaceParts)
        .Field("displaceScale", &VehicleDamage::displaceScale)
        .Field("maxDisplacement", &VehicleDamage::maxDisplacement)
        .Field("jamStrength", &VehicleDamage::jamStrength)
        .Field("wheelDamageRadius", &VehicleDamage::wheelDamageRadius)
        .Field("sparksStrength", &VehicleDamage::sparksStrength);
}

namespace {
/// Distance from a point to the nearest collider of a part (its origin when it has none).
float DistanceToPart(const DetachablePart* part, Vector3 point) {
    float best = Vector3::Distance(part->GetTransform()->Position(), point);
    for (Collider* c : part->GetComponentsInChildren<Collider>(true))
        best = std::min(best, Vector3::Distance(c->ClosestPoint(point), point));
    return best;
}
}  // namespace

void VehicleDamage::Awake() {
    vehicle_ = GetComponent<VehicleParent>();
    for (DetachablePart* p : GetComponentsInChildren<DetachablePart>(true)) partRefs_.push_back(p);
    if (VehicleParent* vp = vehicle_.Get()) {
        landingHandler_ = vp->onLanded.Add(
            [this](Vector3 point, float speed) {
                VehicleHit hit;
                hit.point = point;
                hit.normal = GetTransform()->Up();
                hit.strength = speed;
                hit.localHeight = GetTransform()->InverseTransformPoint(point).y;
                hit.landing = true;
                // A touchdown on the wheels is news for the game, never damage by itself.
                lastHit = hit;
                ++hitCount;
                collisionEvent.Invoke(hit);
            },
            this);
    }
}

void VehicleDamage::OnDestroy() {
    if (VehicleParent* vp = vehicle_.Get()) vp->onLanded.RemoveOwner(this);
}

std::vector<DetachablePart*> VehicleDamage::Parts() const {
    std::vector<DetachablePart*> out;
    for (auto& r : partRefs_)
        if (DetachablePart* p = r.Get()) out.push_back(p);
    return out;
}

bool VehicleDamage::IsOwnPiece(const Collider* other) const {
    if (!other) return false;
    const VehicleParent* vp = vehicle_.Get();
    for (const Transform* t = other->GetTransform(); t; t = t->Parent()) {
        const GameObject* go = t->GetGameObject();
        for (auto& r : partRefs_)
            if (const DetachablePart* p = r.Get(); p && p->detached && p->GetGameObject() == go) return true;
        if (vp)
            for (auto& w : vp->wheels)
                if (const Wheel* wheel = w.Get(); wheel && wheel->looseWheel.Get() == go) return true;
    }
    return false;
}

void VehicleDamage::OnCollisionEnter(const Collision& collision) {
    if (collision.contacts.empty()) return;
    if (IsOwnPiece(collision.collider)) return;
    // The hit sits in the middle of its contacts (a face against a wall touches at its
    // corners); the deepest contact gives the normal and the part that was struck.
    const ContactPoint* best = &collision.contacts.front();
    Vector3 sum;
    for (const ContactPoint& c : collision.contacts) {
        if (c.separation < best->separation) best = &c;
        sum += c.point;
    }
    VehicleHit hit;
    hit.point = sum / static_cast<float>(collision.contacts.size());
    // A touch of the static world (a kerb, a bump under the nose) keeps the solver's normal; a
    // ram of another body, or a hit so fast that the car is already deep in a wall, needs the
    // face that was struck.
    bool deep = best->separation < -0.1f;
    hit.normal = collision.rigidbody || deep ? StruckFace(*best, collision.relativeVelocity) : best->normal;
    hit.strength =
        std::fabs(Vector3::Dot(collision.relativeVelocity, hit.normal)) * MassShare(collision.rigidbody);
    hit.other = collision.collider;
    ApplyHit(hit, best->thisCollider);
}

Vector3 VehicleDamage::StruckFace(const ContactPoint& contact, Vector3 relativeVelocity) const {
    // At speed two bodies already overlap deeply in the first step they touch, and the contact
    // normal follows the shallowest overlap: a bumper that slides in under another car's body
    // reads as touching it from below, and a 70 km/h ram as a brush. Where the contact point
    // was two steps earlier, seen from the other collider, shows the face it came through.
    const Collider* other = contact.otherCollider;
    if (!other) return contact.normal;
    Vector3 before = contact.point - relativeVelocity * (2.0f * Time::FixedDeltaTime());
    Vector3 away = before - other->ClosestPoint(before);
    float length = away.Magnitude();
    if (length < 1e-3f) return contact.normal;  // it was inside already: keep the solver's
    return away / length;
}

float VehicleDamage::MassShare(const Rigidbody* other) const {
    // A crash is as hard on a car as the speed it loses. Against the ground, a wall or anything
    // as heavy as itself that is the closing speed; a lighter thing that gives way (a brick, a
    // crate, a small car) takes less out of it: 2 m_other / (m_own + m_other), at most 1.
    if (!other || other->isKinematic) return 1.0f;
    const Rigidbody* own = GetComponent<Rigidbody>();
    float mine = own ? own->mass : 0.0f, theirs = other->mass;
    if (!(mine > 0.0f) || !(theirs > 0.0f)) return 1.0f;
    return std::min(1.0f, 2.0f * theirs / (mine + theirs));
}

void VehicleDamage::ApplyHit(VehicleHit hit, const Collider* thisCollider) {
    Transform* t = GetTransform();
    hit.localHeight = t->InverseTransformPoint(hit.point).y;
    float effective = hit.strength * damageFactor;
    hit.damaging = hit.localHeight >= collisionIgnoreHeight && effective > damageThreshold;
    VehicleParent* vp = vehicle_.Get();

    if (hit.damaging) {
        float excess = effective - damageThreshold;
        Log::Debug("vehicle", "{} hit by {} at height {:.2f}: strength {:.1f}", GetGameObject()->Name(),
                   hit.other ? hit.other->GetGameObject()->Name() : std::string("?"), hit.localHeight,
                   effective);
        if (vp) {
            if (GasMotor* motor = vp->engine.Get()) {
                bool near = false;
                for (auto& part : damageParts)
                    if (Transform* pt = part.Get())
                        near = near || Vector3::Distance(pt->Position(), hit.point) <= damagePartRadius;
                motor->Damage(excess * motorDamage * (near ? 1.0f : remoteMotorDamage));
            }
            for (auto& ref : vp->wheels) {
                Wheel* w = ref.Get();
                if (!w || !w->connected) continue;
                if (Vector3::Distance(w->GetTransform()->Position(), hit.point) >
                    wheelDamageRadius + w->radius)
                    continue;
                if (effective >= w->detachStrength)
                    w->Detach();
                else if (effective >= jamStrength)
                    if (Suspension* s = w->GetSuspension()) s->Jam();
            }
            if (effective >= sparksStrength) {
                if (Component* sparks = vp->crashSparks.Get()) {
                    sparks->GetTransform()->SetPosition(hit.point);
                    PlayEffect(sparks);
                }
                PlayEffect(vp->crashSnd.Get());
            }
        }
        for (DetachablePart* part : Parts()) {
            if (part->Free()) continue;
            float distance = 0.0f;
            bool touched = false;
            if (thisCollider)
                for (Collider* c : part->GetComponentsInChildren<Collider>(true))
                    touched = touched || c == thisCollider;
            if (!touched) distance = DistanceToPart(part, hit.point);
            part->TakeHit(effective, distance);
        }
        Deform(hit, excess);
        Displace(hit, excess);
    }
    lastHit = hit;
    ++hitCount;
    collisionEvent.Invoke(hit);
}

void VehicleDamage::Deform(const VehicleHit& hit, float excess) {
    float depth = std::min(maxDeform, excess * deformScale);
    if (depth <= 0.0f || deformRadius <= 0.0f) return;
    for (auto& ref : deformMeshes) {
        MeshFilter* mf = ref.Get();
        if (!mf) continue;
        Transform* mt = mf->GetTransform();
        // Dents push along the contact normal, into the car.
        Vector3 push = mt->InverseTransformVector(hit.normal * depth);
        std::shared_ptr<Mesh>& own = dentedMeshes_[mf];
        if (!own) {
            // The first dent gives this car its own copy; templates and other cars share theirs.
            std::shared_ptr<Mesh> shared = mf->GetMesh();
            if (!shared) continue;
            own = std::make_shared<Mesh>();
            own->name = shared->name + " (dented)";
            own->vertices = shared->vertices;
            own->normals = shared->normals;
            own->uv = shared->uv;
            own->colors = shared->colors;
            own->indices = shared->indices;
            own->subMeshes = shared->subMeshes;
            mf->SetMesh(own);
        }
        bool changed = false;
        // Distances in metres: the meshes are often scaled primitives.
        for (Vector3& v : own->vertices) {
            float d = Vector3::Distance(mt->TransformPoint(v), hit.point);
            if (d >= deformRadius) continue;
            v += push * (1.0f - d / deformRadius);
            changed = true;
        }
        if (changed) {
            if (!own->normals.empty()) own->RecalculateNormals();
            own->MarkChanged();
        }
    }
}

void VehicleDamage::Displace(const VehicleHit& hit, float excess) {
    float amount = excess * displaceScale;
    if (amount <= 0.0f) return;
    for (auto& ref : displaceParts) {
        Transform* pt = ref.Get();
        if (!pt) continue;
        float d = Vector3::Distance(pt->Position(), hit.point);
        if (d >= deformRadius * 2.0f) continue;
        auto [it, fresh] = displaceOrigins_.try_emplace(pt, pt->LocalPosition());
        Vector3 origin = it->second;
        Vector3 delta = hit.normal * (amount * (1.0f - d / (deformRadius * 2.0f)));
        if (Transform* parent = pt->Parent()) delta = parent->InverseTransformVector(delta);
        Vector3 moved = pt->LocalPosition() + delta;
        pt->SetLocalPosition(origin + Vector3::ClampMagnitude(moved - origin, maxDisplacement));
    }
}

}  // namespace engine::vehicle
