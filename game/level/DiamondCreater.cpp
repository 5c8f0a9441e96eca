/*
 * Places a level's diamonds, keeps count of them and watches the cargo on a truck. When the
 * creater starts it swaps placeholder meshes for diamond objects, and each diamond asks it whether
 * a stored flag already marks it as taken. A car touching a diamond hides it, and the creater then
 * raises the player's total and stores the flag. Cargo works separately: the truck takes over the
 * level's stack, and each item then measures its own distance from its parent until one strays too
 * far and the loss goes to the LevelManager.
 */
#include "game/level/DiamondCreater.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/CameraControl.h"
#include "game/level/GameCanvas.h"
#include "game/level/LevelManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/ui/SoundManager.h"
#include "game/vehicle/CameraManager.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

// diamondList is not registered, because CreateDiamond fills it at run time.
ENGINE_COMPONENT(DiamondCreater) {
    t.Field("diamondProto", &DiamondCreater::diamondProto)
        .Field("diamondBreakProto", &DiamondCreater::diamondBreakProto)
        .Field("createrKey", &DiamondCreater::createrKey);
}
ENGINE_COMPONENT(DiamondObjectUnit) {
    t.Field("diamondID", &DiamondObjectUnit::diamondID);
}
ENGINE_COMPONENT(LevelTransportationPoint) {}
ENGINE_COMPONENT(TransportationGoodsUnit) {}
ENGINE_COMPONENT(CarTransportationController) {}
ENGINE_COMPONENT(ObjectStartHide) {}

void DiamondCreater::Start() {
    CreateDiamond();
}

void DiamondCreater::CreateDiamond() {
    // The list is gathered before anything is spawned, so the new diamonds' own renderers are not
    // taken for placeholders.
    std::vector<engine::MeshRenderer*> placeholders = GetComponentsInChildren<engine::MeshRenderer>();
    int id = 0;
    for (engine::MeshRenderer* r : placeholders) {
        engine::Transform* spot = r->GetTransform();
        engine::Vector3 pos = spot->Position();
        engine::Quaternion rot = spot->Rotation();
        r->GetGameObject()->SetActive(false);
        engine::GameObject* proto = diamondProto.Get();
        if (!proto) continue;
        engine::GameObject* d = engine::Instantiate(proto, GetTransform(), false);
        if (!d) continue;
        d->GetTransform()->SetLocalScale({1, 1, 1});
        d->GetTransform()->SetPositionAndRotation(pos, rot);
        auto* unit = d->AddComponent<DiamondObjectUnit>();
        // Set before Init, which reads the stored flag through this creater and otherwise falls
        // back to the running level's one.
        unit->creater_ = this;
        // Ids follow the order of the placeholders and count only diamonds really spawned. Since
        // the stored flags are keyed by id, reordering, adding or removing placeholders shifts
        // which diamonds count as taken.
        unit->Init(id++);
        diamondList.emplace_back(unit);
    }
}

void DiamondCreater::SetDiamondIsGet(int diamondID, bool value) const {
    // The key is createrKey followed by the id, so diamond 3 under "Gobi" is stored as "Gobi3".
    // Two levels sharing a createrKey would share their flags.
    engine::PlayerPrefs::SetInt(createrKey + std::to_string(diamondID), value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

bool DiamondCreater::GetDiamondIsGet(int diamondID) const {
    return engine::PlayerPrefs::GetInt(createrKey + std::to_string(diamondID), 0) != 0;
}

void DiamondCreater::GetDiamond(int diamondID) {
    PlayerDataManager::SetDiamonds(engine::Mathf::AddSaturated(PlayerDataManager::Diamonds(), 1));
    SetDiamondIsGet(diamondID, true);
}

int DiamondCreater::GotDiamondCount() const {
    int n = 0;
    // An inactive diamond is a taken one: Init hides those from earlier plays and GetDiamond those
    // picked up now. Hiding a diamond for another reason would raise this count.
    for (auto& d : diamondList)
        if (d && !d->GetGameObject()->ActiveSelf()) ++n;
    return n;
}

DiamondCreater* DiamondCreater::Current() {
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* u = lm ? lm->currentUnit.Get() : nullptr;
    return u ? u->diamondCreater.Get() : nullptr;
}

void DiamondObjectUnit::Init(int id) {
    diamondID = id;
    DiamondCreater* c = creater_ ? creater_.Get() : DiamondCreater::Current();
    if (c && c->GetDiamondIsGet(id)) GetGameObject()->SetActive(false);
}

void DiamondObjectUnit::OnTriggerEnter(engine::Collider* other) {
    if (other && CarController::OfObject(other->GetGameObject())) GetDiamond();
}

void DiamondObjectUnit::GetDiamond() {
    // A car can touch the trigger with several colliders. The object is switched off before
    // anything is credited, so a repeated call stops here and the diamond pays once.
    if (!GetGameObject()->ActiveSelf()) return;
    GetGameObject()->SetActive(false);
    DiamondCreater* c = creater_ ? creater_.Get() : DiamondCreater::Current();
    if (!c) return;
    c->GetDiamond(diamondID);
    if (engine::GameObject* proto = c->diamondBreakProto.Get()) {
        engine::GameObject* fx =
            engine::Instantiate(proto, GetTransform()->Position(), engine::Quaternion::Identity());
        if (fx) engine::Object::Destroy(fx, 5.0f);
    }
    SoundManager::PlayCheckPoint();
}

void CarTransportationController::Start() {
    GetGoods();
}

void CarTransportationController::GetGoods() {
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* u = lm ? lm->currentUnit.Get() : nullptr;
    if (!u) return;
    LevelTransportationPoint* point = u->GetComponentInChildren<LevelTransportationPoint>();
    if (!point) return;
    // The stack keeps its local pose when reparented, and the next call then zeroes it, so it sits
    // exactly at this object's origin and turns with it.
    point->GetTransform()->SetParent(GetTransform(), false);
    point->GetTransform()->SetLocalPositionAndRotation({}, engine::Quaternion::Identity());
    for (engine::Rigidbody* rb : point->GetComponentsInChildren<engine::Rigidbody>())
        goodsList.emplace_back(rb->GetGameObject()->AddComponent<TransportationGoodsUnit>());
}

void TransportationGoodsUnit::Update() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || !GameCanvas::Instance() || lm->isOver) return;
    engine::Transform* parent = GetTransform()->Parent();
    if (!parent) return;
    engine::Vector3 a = GetTransform()->Position(), b = parent->Position();
    // Height is ignored, so bouncing straight up loses nothing. An item 2 m off in x and 2 m in z
    // is 2.83 m away and stays; at 3 m and 1 m it is 3.16 m away and lost.
    if (engine::Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}) <= kLostDistance) return;
    // The longer delay and the camera on the lost item are set up before GoodsLost reports the
    // loss.
    if (OverPanel* over = GameCanvas::Over()) over->showDelayTime = 5;
    if (CameraManager* cm = CameraManager::Instance()) {
        if (TargetCamera* cam = cm->CreateTargetCamera(GetTransform())) {
            if (cm->cameraControl) cam->SetCameraPoint(cm->cameraControl->GetTransform());
            cam->roundDis = 5;
        }
    }
    lm->GoodsLost();
}

void ObjectStartHide::Awake() {
    GetGameObject()->SetActive(false);
}

}  // namespace Crashline
