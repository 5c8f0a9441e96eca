/*
 * Runs the assembly steps on the model's root and records their results in the vehicle root and
 * damage components. The creators do the copying of wheels, motor and steering; the steps here
 * find them, call them and then rebuild the lists that refer to the new parts. The steps share
 * their state through the tool's fields: vehicleParent and vehicleDamage from the first step,
 * carSoundAndEffect from the sound step, and hulls_, which gathers the collider meshes for the
 * caller to save. Those fields may be null, so later steps test them before writing.
 */
#include "tools/carcreater/CarCreaterTool.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/GearboxTransmission.h"
#include "engine/vehicle/SteeringControl.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/Wheel.h"
#include "game/vehicle/CarDamageController.h"
#include "game/vehicle/CarInput.h"
#include "tools/carcreater/CarCreaterHelpers.h"

namespace Crashline {

// hulls_ is left out of the registered fields; callers get it through Hulls().
ENGINE_COMPONENT(CarCreaterTool) {
    t.Field("copyCar", &CarCreaterTool::copyCar)
        .Field("carBodyPhysicMaterial", &CarCreaterTool::carBodyPhysicMaterial)
        .Field("hasCarBodyPhysicMaterial", &CarCreaterTool::hasCarBodyPhysicMaterial)
        .Field("glassParticle", &CarCreaterTool::glassParticle)
        .Field("lightGlassParticle", &CarCreaterTool::lightGlassParticle)
        .Field("carSoundAndEffect", &CarCreaterTool::carSoundAndEffect)
        .Field("vehicleParent", &CarCreaterTool::vehicleParent)
        .Field("vehicleDamage", &CarCreaterTool::vehicleDamage)
        .Field("hullFolder", &CarCreaterTool::hullFolder);
}

namespace {
constexpr const char* kLog = "carcreater";

// Yields false for null. The search starts at the object itself and includes inactive ones.
template <class T>
bool OnSelfOrAncestor(const engine::GameObject* go) {
    return go && go->GetComponentInParent<T>(true) != nullptr;
}
}  // namespace

bool CarCreaterTool::BelongsToWheel(const engine::GameObject* go) {
    return OnSelfOrAncestor<engine::vehicle::Wheel>(go);
}

// Looks on the tool's own object only. A missing component is logged but does not stop the run;
// later steps then skip what they would have written there.
void CarCreaterTool::GetAllComponents() {
    vehicleParent = GetComponent<engine::vehicle::VehicleParent>();
    vehicleDamage = GetComponent<engine::vehicle::VehicleDamage>();
    if (!vehicleParent) engine::Log::Error(kLog, "no VehicleParent on the model's root");
    if (!vehicleDamage) engine::Log::Error(kLog, "no VehicleDamage on the model's root");
}

// Belongs before the copying steps: run later, it would also remove mesh colliders that came with
// copied parts or were made by CreateMeshCollider.
void CarCreaterTool::CleanMeshCollider() {
    for (engine::MeshCollider* mc : GetComponentsInChildren<engine::MeshCollider>(true))
        engine::Object::DestroyImmediate(mc);
}

void CarCreaterTool::CopySoundAndEffect() {
    // A second run must not leave two sets behind.
    for (CarSoundAndEffect* old : GetComponentsInChildren<CarSoundAndEffect>(true))
        engine::Object::DestroyImmediate(old->GetGameObject());
    // Cleared before the search, so a failed lookup leaves null and not a reference to the set
    // just destroyed.
    carSoundAndEffect = nullptr;
    engine::GameObject* ref = copyCar.Get();
    CarSoundAndEffect* source = ref ? ref->GetComponentInChildren<CarSoundAndEffect>(true) : nullptr;
    if (!source) {
        engine::Log::Error(kLog, "未找到CarSoundAndEffect");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(source->GetGameObject(), GetTransform(), false);
    copy->SetName(source->GetGameObject()->Name());
    copy->GetTransform()->SetLocalPositionAndRotation(engine::Vector3::Zero(),
                                                      engine::Quaternion::Identity());
    copy->GetTransform()->SetLocalScale(engine::Vector3::One());
    CarSoundAndEffect* set = copy->GetComponent<CarSoundAndEffect>();
    carSoundAndEffect = set;
    // The crash sound and sparks go to the vehicle root here; the wheel and motor creators fetch
    // their shares from carSoundAndEffect themselves.
    if (auto* vp = vehicleParent.Get()) {
        vp->crashSnd = set->crashsnd.Get();
        vp->crashSparks = set->crashsparks.Get();
    }
}

void CarCreaterTool::CreateWheel() {
    auto* creator = GetComponentInChildren<CarWheelCreaterHelper>(true);
    if (!creator) {
        engine::Log::Error(kLog, "未找到NewCarWheelCreater脚本");
        return;
    }
    creator->CreateWheels(*this);
    if (auto* vp = vehicleParent.Get()) {
        // Rebuilt from the tree, so the list follows hierarchy order and a repeated step adds no
        // duplicates.
        vp->wheels.clear();
        for (engine::vehicle::Wheel* w : GetComponentsInChildren<engine::vehicle::Wheel>(true))
            vp->wheels.emplace_back(w);
    }
}

void CarCreaterTool::CreateEngine() {
    auto* creator = GetComponentInChildren<CarEngineCreaterHelper>(true);
    if (!creator) {
        engine::Log::Error(kLog, "未找到CarEngineCreaterHelper脚本");
        return;
    }
    creator->CreateEngine(*this);
    // Searched for again from the root, because a successful creator has destroyed itself and its
    // gasMotor field with it. Both results can be null if the creator gave up.
    auto* motor = GetComponentInChildren<engine::vehicle::GasMotor>(true);
    auto* gearbox = GetComponentInChildren<engine::vehicle::GearboxTransmission>(true);
    if (auto* vp = vehicleParent.Get()) vp->engine = motor;
    if (auto* vd = vehicleDamage.Get()) {
        // Motor first, gearbox second; a part that was not found leaves no empty entry.
        vd->damageParts.clear();
        if (motor) vd->damageParts.emplace_back(motor->GetTransform());
        if (gearbox) vd->damageParts.emplace_back(gearbox->GetTransform());
    }
}

void CarCreaterTool::CreateSteeringWheel() {
    auto* creator = GetComponentInChildren<CarStreeringWheelCreaterHelper>(true);
    if (!creator) {
        engine::Log::Error(kLog, "未找到CarStreeringWheelCreaterHelper脚本");
        return;
    }
    // The creator is gone after a successful call, so the steering control is looked up in the
    // tree and not through it.
    creator->CreateStreeringWheel(*this);
    if (auto* vp = vehicleParent.Get())
        vp->steeringControl = GetComponentInChildren<engine::vehicle::SteeringControl>(true);
}

// Names the hull after the mesh path, else the primitive, else the object. Characters other than
// letters and digits become underscores: "Cars/Suv.body" gives "Protos/Car/Hulls/Cars_Suv_body"
// with the default folder. `path` is filled in even when nullptr is returned.
std::shared_ptr<engine::PhysicsMesh> CarCreaterTool::HullFor(const engine::MeshFilter& filter,
                                                             std::string& path) {
    std::string key = !filter.mesh.path.empty() ? filter.mesh.path : filter.primitive;
    if (key.empty()) key = filter.GetGameObject()->Name();
    for (char& c : key)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    path = hullFolder + "/" + key;
    // Filters that use the same mesh share one hull, so it is stored and written once.
    for (const Hull& h : hulls_)
        if (h.path == path) return h.mesh;
    auto mesh = filter.GetMesh();
    if (!mesh) return nullptr;
    auto hull = std::make_shared<engine::PhysicsMesh>();
    // The full render geometry is copied, without simplification; the convex flag is set on the
    // collider, not here.
    hull->vertices = mesh->vertices;
    hull->indices = mesh->indices;
    hulls_.push_back({path, hull});
    return hull;
}

// Gives each mesh outside the wheels a child object with a convex collider. It must follow
// CreateWheel, when rims and tires already hang below a Wheel and can be told from the body.
void CarCreaterTool::CreateMeshCollider() {
    const int vehicles = engine::Layers::NameToLayer("Vehicles");
    // Collect first: the step adds objects below the meshes it walks.
    std::vector<engine::MeshFilter*> meshes;
    for (engine::MeshFilter* mf : GetComponentsInChildren<engine::MeshFilter>(true))
        if (!BelongsToWheel(mf->GetGameObject())) meshes.push_back(mf);
    for (engine::MeshFilter* mf : meshes) {
        engine::GameObject* meshObject = mf->GetGameObject();
        // A negative number means the project has no such layer; the mesh then keeps its own.
        if (vehicles >= 0) meshObject->SetLayer(vehicles);
        engine::GameObject* holder = engine::GameObject::Create(meshObject->Name() + "_Collider");
        holder->GetTransform()->SetParent(meshObject->GetTransform(), false);
        holder->GetTransform()->SetLocalPositionAndRotation(engine::Vector3::Zero(),
                                                            engine::Quaternion::Identity());
        holder->GetTransform()->SetLocalScale(engine::Vector3::One());
        holder->GetTransform()->SetAsFirstSibling();
        // Reads the layer back from the mesh object, so both agree whether or not it was changed
        // above.
        holder->SetLayer(meshObject->Layer());
        auto* collider = holder->AddComponent<engine::MeshCollider>();
        collider->convex = true;
        std::string path;
        // A filter without a mesh still gets its holder and collider, only without a shape.
        if (auto hull = HullFor(*mf, path)) {
            collider->sharedMesh = engine::Asset<engine::PhysicsMesh>(path, hull);
            // Comes after convex and sharedMesh are set, so the refresh sees both.
            collider->Refresh();
        }
        // Tested inside the loop, after the collider is built: with five meshes and no material,
        // the first gets its collider and the other four are not touched.
        if (!hasCarBodyPhysicMaterial) {
            engine::Log::Error(kLog, "未设置车体物理材质");
            return;
        }
        collider->material = carBodyPhysicMaterial;
    }
}

// Lists the meshes that may be dented: body and motor count, wheels and steering wheel do not. It
// therefore needs the finished wheels and steering control.
void CarCreaterTool::GetDeformMeshes() {
    auto* vd = vehicleDamage.Get();
    if (!vd) {
        engine::Log::Error(kLog, "GetDeformMeshes: no VehicleDamage (run GetAllComponents first)");
        return;
    }
    vd->deformMeshes.clear();
    for (engine::MeshFilter* mf : GetComponentsInChildren<engine::MeshFilter>(true)) {
        const engine::GameObject* go = mf->GetGameObject();
        if (BelongsToWheel(go) || OnSelfOrAncestor<engine::vehicle::SteeringControl>(go)) continue;
        vd->deformMeshes.emplace_back(mf);
    }
}

void CarCreaterTool::GetDisplaceParts() {
    auto* vd = vehicleDamage.Get();
    if (!vd) {
        engine::Log::Error(kLog, "GetDisplaceParts: no VehicleDamage (run GetAllComponents first)");
        return;
    }
    vd->displaceParts.clear();
    // Includes the holders from CreateMeshCollider, which is why this step comes after it.
    // Suspensions are added separately, as they need not carry a collider.
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true))
        vd->displaceParts.emplace_back(c->GetTransform());
    for (engine::vehicle::Suspension* s : GetComponentsInChildren<engine::vehicle::Suspension>(true))
        vd->displaceParts.emplace_back(s->GetTransform());
}

// The order carries the dependencies: old colliders go before parts arrive, sounds precede the
// parts that use them, wheels precede motor and steering, and the damage lists come last, when the
// tree is complete.
void CarCreaterTool::RunAll() {
    GetAllComponents();
    CleanMeshCollider();
    CopySoundAndEffect();
    CreateWheel();
    CreateEngine();
    CreateSteeringWheel();
    CreateMeshCollider();
    GetDeformMeshes();
    GetDisplaceParts();
}

// Removes components only; their objects stay in the tree. The tool's hulls_ goes with it, so
// hulls must be copied out before this call.
void StripAssemblyComponents(engine::GameObject* root) {
    std::vector<engine::Component*> doomed;
    for (auto* c : root->GetComponentsInChildren<CarCreaterTool>(true)) doomed.push_back(c);
    for (auto* c : root->GetComponentsInChildren<CarWheelCreaterHelper>(true)) doomed.push_back(c);
    for (auto* c : root->GetComponentsInChildren<CarEngineCreaterHelper>(true)) doomed.push_back(c);
    for (auto* c : root->GetComponentsInChildren<CarStreeringWheelCreaterHelper>(true)) doomed.push_back(c);
    for (auto* c : root->GetComponentsInChildren<CarCopyBody>(true)) doomed.push_back(c);
    // Added by the car itself whenever it is created; never part of a template.
    for (auto* c : root->GetComponentsInChildren<CarInput>(true)) doomed.push_back(c);
    for (auto* c : root->GetComponentsInChildren<CarDamageController>(true)) doomed.push_back(c);
    // Destruction waits until all searches are done, so none of them walks a tree that is
    // changing.
    for (engine::Component* c : doomed) engine::Object::DestroyImmediate(c);
}

}  // namespace Crashline
