#include "game/level/CarHistroy.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/DetachablePart.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleParent.h"
#include "engine/vehicle/Wheel.h"
#include "game/common/GameTool.h"
#include "game/level/LevelManager.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

ENGINE_COMPONENT(CarHistroy) {}

void CarHistroy::Init() {
    engine::GameObject* go = GetGameObject();
    // The ghost is not the player's car: no controller, and nothing of the car runs.
    if (CarController* controller = go->GetComponent<CarController>())
        engine::Object::DestroyImmediate(controller);
    for (engine::Behaviour* b : GetComponentsInChildren<engine::Behaviour>(true))
        if (b != this) b->SetEnabled(false);
    for (engine::ParticleSystem* p : GetComponentsInChildren<engine::ParticleSystem>(true))
        if (p->GetGameObject() != go) p->GetGameObject()->SetActive(false);
    // No colliders: it never touches the player's car and never passes a gate; kinematic
    // bodies: it never falls.
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    for (engine::Rigidbody* r : GetComponentsInChildren<engine::Rigidbody>(true)) r->SetIsKinematic(true);

    meshRenderers.clear();
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true)) {
        meshRenderers.emplace_back(r);
        // The renderer's own copies: the asset, and the player's car of the same model, keep theirs.
        for (engine::Material* m : r->Materials()) m->SetShader("Standard");
    }
    SetMatelAlpha(alpha);

    // The pieces in the order the recording numbered them: the damage component's parts,
    // the vehicle's wheels (their visible rims).
    parts_.clear();
    wheels_.clear();
    if (auto* damage = go->GetComponent<engine::vehicle::VehicleDamage>())
        for (engine::vehicle::DetachablePart* p : damage->Parts()) parts_.emplace_back(p->GetTransform());
    if (auto* vehicle = go->GetComponent<engine::vehicle::VehicleParent>())
        for (auto& w : vehicle->wheels) wheels_.emplace_back(w ? w->rim.Get() : nullptr);

    histroyList.clear();
    histroyDamage.clear();
    historyID = 0;
    damageID = 0;
    if (HistoryBestManager* manager = HistoryBestManager::Instance()) {
        if (manager->bestHistoryList) histroyList = *manager->bestHistoryList;
        histroyDamage = manager->bestDamageList;
    }
    Place();
}

void CarHistroy::Init(const HistoryBestManager::HistoryList& path,
                      const HistoryBestManager::DamageList& damage) {
    Init();
    histroyList = path;
    histroyDamage = damage;
    Place();
}

void CarHistroy::Place() {
    if (!histroyList.empty())
        GetTransform()->SetPositionAndRotation(histroyList.front().position, histroyList.front().rotation);
    lastPosition_ = GetTransform()->Position();
}

void CarHistroy::DropPiece(engine::Transform* piece) {
    if (!piece || !piece->GetGameObject()->ActiveSelf()) return;
    // Away from the car's middle and a little up, with the car's own speed.
    engine::Vector3 out = piece->Position() - GetTransform()->Position();
    out.y = 0;
    out = out.Magnitude() > 1e-3f ? out.Normalized() : GetTransform()->Right();
    piece->SetParent(nullptr, true);
    falling_.push_back({piece, velocity_ + out * 2.0f + engine::Vector3::Up() * 1.5f,
                        engine::Vector3{out.z, 0, -out.x} * 180.0f, 0});
}

void CarHistroy::ReplayDamage(float t) {
    while (damageID < static_cast<int>(histroyDamage.size()) &&
           histroyDamage[static_cast<size_t>(damageID)].time <= t) {
        const HistoryBestManager::DamageInfoUnit& d = histroyDamage[static_cast<size_t>(damageID++)];
        const auto& pieces = d.piece == HistoryBestManager::DamageInfoUnit::Piece::Wheel ? wheels_ : parts_;
        // A text from another car model may name pieces this one lacks: nothing falls then.
        if (d.index >= 0 && d.index < static_cast<int>(pieces.size()))
            DropPiece(pieces[static_cast<size_t>(d.index)].Get());
    }
    const float dt = engine::Time::DeltaTime();
    for (FallingPiece& f : falling_) {
        engine::Transform* piece = f.piece.Get();
        if (!piece || f.age > kPieceFallTime) continue;
        f.age += dt;
        f.velocity += engine::Vector3{0, -9.81f, 0} * dt;
        piece->SetPosition(piece->Position() + f.velocity * dt);
        piece->SetRotation(engine::Quaternion::Euler(f.spin.x * dt, f.spin.y * dt, f.spin.z * dt) *
                           piece->Rotation());
        if (f.age > kPieceFallTime) piece->GetGameObject()->SetActive(false);
    }
}

void CarHistroy::SetMatelAlpha(float a) {
    for (auto& ref : meshRenderers) {
        engine::MeshRenderer* r = ref.Get();
        if (!r) continue;
        for (engine::Material* m : r->Materials()) {
            m->SetColor(engine::Color{1, 1, 1, a});
            GameTool::SetMaterialRenderingMode(*m, GameTool::RenderingMode::Fade);
        }
    }
}

void CarHistroy::Update() {
    if (histroyList.empty()) return;
    LevelManager* lm = LevelManager::Instance();
    const float t = lm ? lm->historyTime : 0.0f;
    if (t > kShowAfter && alpha < 0.1f) {
        alpha = kVisibleAlpha;
        SetMatelAlpha(alpha);
    }
    const int count = static_cast<int>(histroyList.size());
    if (historyID < 0 || historyID >= count) historyID = count - 1;
    // The first sample after the clock; the ghost heads for the one before it. Past the last
    // sample it heads for the last one and rests there.
    for (int i = historyID; i < count; ++i) {
        if (histroyList[static_cast<size_t>(i)].time > t) {
            historyID = i > 0 ? i - 1 : 0;
            break;
        }
        if (i == count - 1) historyID = count - 1;
    }
    const HistoryBestManager::HistoryInfoUnit& target = histroyList[static_cast<size_t>(historyID)];
    const float dt = engine::Time::DeltaTime();
    const float f = dt * 5.0f;
    engine::Transform* me = GetTransform();
    me->SetPositionAndRotation(engine::Vector3::Lerp(me->Position(), target.position, f),
                               engine::Quaternion::Lerp(me->Rotation(), target.rotation, f));
    if (dt > 0) velocity_ = (me->Position() - lastPosition_) / dt;
    lastPosition_ = me->Position();
    ReplayDamage(t);
}

}  // namespace Crashline
