/*
 * Moves the mechanical parts of a finished car into a new body model, one creator per kind of
 * part. A creator finds its source below tool.copyCar, instantiates it beside the placeholder,
 * dresses it with the model's own meshes and stores the wiring on the copy. Wheels have to come
 * first, because the motor and steering creators search the tool's whole tree for suspensions and
 * choose them by position in that list. The sound and effect set has to be there earlier still,
 * since wheels and motor take their sounds from it.
 */
#include "tools/carcreater/CarCreaterHelpers.h"

#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/Wheel.h"
#include "tools/carcreater/CarCreaterTool.h"

namespace Crashline {

// Registered as a record of its own because newCarWheels below is a list of these units.
ENGINE_RECORD(NewCarWheelUnit) {
    t.Field("parent", &NewCarWheelUnit::parent)
        .Field("rim", &NewCarWheelUnit::rim)
        .Field("tire", &NewCarWheelUnit::tire);
}
ENGINE_COMPONENT(CarWheelCreaterHelper) {
    t.Field("newCarWheels", &CarWheelCreaterHelper::newCarWheels);
}
ENGINE_COMPONENT(CarEngineCreaterHelper) {
    t.Field("gasMotor", &CarEngineCreaterHelper::gasMotor)
        .Field("gearboxTransmission", &CarEngineCreaterHelper::gearboxTransmission);
}
ENGINE_COMPONENT(CarStreeringWheelCreaterHelper) {
    t.Field("steeringControl", &CarStreeringWheelCreaterHelper::steeringControl);
}
ENGINE_COMPONENT(CarCopyBody) {
    t.Field("copyObjects", &CarCopyBody::copyObjects);
}

namespace {
constexpr const char* kLog = "carcreater";
using engine::vehicle::Suspension;
using engine::vehicle::Wheel;

/// Puts a copy of `source` where the placeholder `slot` stands (same parent, local pose).
engine::GameObject* CopyToSlot(const engine::GameObject* source, engine::Transform* slot, bool keepScale) {
    // The copy becomes a sibling of the placeholder, not its child, so it survives when the
    // placeholder is destroyed.
    engine::GameObject* copy = engine::Instantiate(source, slot->Parent(), false);
    engine::Transform* t = copy->GetTransform();
    t->SetLocalPositionAndRotation(slot->LocalPosition(), slot->LocalRotation());
    // Without keepScale the copy gets scale one, whatever scale the source or the placeholder had.
    t->SetLocalScale(keepScale ? slot->LocalScale() : engine::Vector3::One());
    return copy;
}

/// The placeholder's look (mesh and materials) goes onto the copy, where both have the part.
void TakeLook(engine::GameObject* from, engine::GameObject* to) {
    auto* fromFilter = from->GetComponent<engine::MeshFilter>();
    auto* toFilter = to->GetComponent<engine::MeshFilter>();
    if (fromFilter && toFilter) {
        // Mesh and primitive travel together, since a filter may name its shape by either one;
        // copying one alone could leave the reference's shape behind.
        toFilter->mesh = fromFilter->mesh;
        toFilter->primitive = fromFilter->primitive;
    }
    auto* fromRenderer = from->GetComponent<engine::MeshRenderer>();
    auto* toRenderer = to->GetComponent<engine::MeshRenderer>();
    if (fromRenderer && toRenderer) toRenderer->sharedMaterials = fromRenderer->sharedMaterials;
}

void MoveChildren(engine::Transform* from, engine::Transform* to) {
    // Works on a copy of the child list, because each SetParent takes an entry out of the
    // original.
    std::vector<engine::Transform*> kids = from->Children();
    for (engine::Transform* k : kids) k->SetParent(to, true);
}
}  // namespace

// Units are matched to the reference's suspensions by index, so newCarWheels has to follow the
// same wheel order as the reference's hierarchy. A unit without a placeholder is logged and
// skipped, and the others are still built.
void CarWheelCreaterHelper::CreateWheels(CarCreaterTool& tool) {
    engine::GameObject* ref = tool.copyCar.Get();
    std::vector<Suspension*> sources =
        ref ? ref->GetComponentsInChildren<Suspension>(true) : std::vector<Suspension*>{};
    const int n = static_cast<int>(sources.size());
    // A different count is only reported: with fewer units the surplus source wheels stay unused,
    // with more the index is folded back below.
    if (static_cast<int>(newCarWheels.size()) != n) engine::Log::Error(kLog, "轮胎数量不符");
    // The folding below needs at least one source; with none it would end at index 0 of an empty
    // list.
    if (n == 0) return;
    engine::Component* knock = nullptr;
    if (CarSoundAndEffect* set = tool.carSoundAndEffect.Get()) knock = set->wheelsnd.Get();

    for (int k = 0; k < static_cast<int>(newCarWheels.size()); ++k) {
        const NewCarWheelUnit& unit = newCarWheels[static_cast<size_t>(k)];
        engine::Transform* slot = unit.parent.Get();
        if (!slot) {
            engine::Log::Error(kLog, "wheel {}: no placeholder", k);
            continue;
        }
        // Extra axles reuse the reference's rear pair (a six-wheeler's 5th and 6th wheels
        // copy the 3rd and 4th).
        int src = k;
        while (src >= n) src -= 2;
        // Stepping back by two can pass zero when the reference has a single suspension: n = 1 and
        // k = 1 gives -1, which becomes 0.
        if (src < 0) src = 0;
        Suspension* source = sources[static_cast<size_t>(src)];
        engine::GameObject* copy = engine::Instantiate(source->GetGameObject(), slot->Parent(), false);
        copy->GetTransform()->SetLocalPosition(slot->LocalPosition());
        copy->GetTransform()->SetLocalEulerAngles(source->GetTransform()->EulerAngles());

        // The reference car's wheel meshes go; the model's own rim and tire take their place.
        std::vector<engine::GameObject*> meshes;
        for (auto* r : copy->GetComponentsInChildren<engine::MeshRenderer>(true))
            meshes.push_back(r->GetGameObject());
        // The copy's root is spared even if it has a renderer, because it carries the suspension
        // itself.
        for (engine::GameObject* m : meshes)
            if (m != copy) engine::Object::DestroyImmediate(m);

        // Looked up only after the meshes are gone, so the pointer cannot be to a wheel that was
        // removed with them.
        Wheel* wheel = copy->GetComponentInChildren<Wheel>(true);
        if (!wheel) continue;
        if (engine::Transform* rim = unit.rim.Get()) {
            rim->SetParent(wheel->GetTransform(), true);
            rim->SetLocalPositionAndRotation(engine::Vector3::Zero(), engine::Quaternion::Identity());
            rim->SetAsFirstSibling();
            wheel->rim = rim;
            if (auto* mf = rim->GetComponent<engine::MeshFilter>()) wheel->rimMeshLoose = mf->mesh;
            // The tire is handled only when the unit has a rim, as it hangs below the rim.
            if (engine::Transform* tire = unit.tire.Get()) {
                // One object may serve as both rim and tire; it must not become its own parent.
                if (tire != rim) {
                    tire->SetParent(rim, true);
                    tire->SetAsFirstSibling();
                }
                wheel->tire = tire;
                if (auto* mf = tire->GetComponent<engine::MeshFilter>()) wheel->tireMeshLoose = mf->mesh;
            }
        }
        wheel->impactSnd = knock;
    }

    // Pairs by hierarchy order: 0 with 1, 2 with 3, and so on. Only suspensions below this helper
    // are seen, so the placeholders must be there too.
    std::vector<Suspension*> made = GetComponentsInChildren<Suspension>(true);
    for (size_t i = 0; i + 1 < made.size(); i += 2) {
        made[i]->oppositeWheel = made[i + 1];
        made[i + 1]->oppositeWheel = made[i];
    }
    // With five wheels, index 4 has no partner, and the value copied from the reference is
    // cleared.
    if (made.size() % 2 == 1) made.back()->oppositeWheel = nullptr;
}

// Needs both a motor and a gearbox in the reference; if either is missing it returns before
// changing anything and the placeholder stays.
void CarEngineCreaterHelper::CreateEngine(CarCreaterTool& tool) {
    engine::GameObject* ref = tool.copyCar.Get();
    auto* sourceMotor = ref ? ref->GetComponentInChildren<engine::vehicle::GasMotor>(true) : nullptr;
    auto* sourceGearbox =
        ref ? ref->GetComponentInChildren<engine::vehicle::GearboxTransmission>(true) : nullptr;
    if (!sourceMotor || !sourceGearbox) {
        engine::Log::Error(kLog, "the reference car has no motor or no gearbox");
        return;
    }
    engine::Transform* slot = GetTransform();

    engine::GameObject* motorObject = CopyToSlot(sourceMotor->GetGameObject(), slot, true);
    motorObject->SetName("Engine");
    auto* motor = motorObject->GetComponent<engine::vehicle::GasMotor>();
    gasMotor = motor;
    TakeLook(GetGameObject(), motorObject);
    // Keep only the reference motor's smoke; the placeholder's own children come along.
    engine::Component* smoke = motor->smoke.Get();
    std::vector<engine::Transform*> kids = motorObject->GetTransform()->Children();
    // A child is kept when the smoke lies below it; with no smoke set, all the copied children go.
    // This has to precede MoveChildren, or the placeholder's children would be deleted as well.
    for (engine::Transform* k : kids)
        if (!smoke || !smoke->GetTransform()->IsChildOf(k))
            engine::Object::DestroyImmediate(k->GetGameObject());
    MoveChildren(slot, motorObject->GetTransform());

    engine::GameObject* gearObject = CopyToSlot(sourceGearbox->GetGameObject(), slot, false);
    gearObject->SetName("GearboxTransmission");
    auto* gearbox = gearObject->GetComponent<engine::vehicle::GearboxTransmission>();
    gearboxTransmission = gearbox;

    if (CarSoundAndEffect* set = tool.carSoundAndEffect.Get()) {
        motor->boostLoopSnd = set->boostsnd.Get();
        motor->boostParticles = {set->boostparticleL, set->boostparticleR};
    }
    // Replaces the outputs copied from the reference, so that the motor drives the gearbox made
    // here.
    motor->outputDrives = {gearbox};
    motor->transmission = gearbox;

    // The rear axle drives the car.
    std::vector<engine::vehicle::Suspension*> axles =
        tool.GetComponentsInChildren<engine::vehicle::Suspension>(true);
    gearbox->outputDrives.clear();
    // The last two suspensions in hierarchy order count as the rear axle: with six wheels these
    // are indices 4 and 5. With fewer than two, nothing is driven.
    if (axles.size() >= 2) gearbox->outputDrives = {axles[axles.size() - 2], axles[axles.size() - 1]};
    // Copied suspensions bring the reference's flag along, so all are reset before the chosen pair
    // is marked.
    for (auto* s : axles) s->driven = false;
    for (auto& d : gearbox->outputDrives)
        if (auto* s = dynamic_cast<engine::vehicle::Suspension*>(d.Get())) s->driven = true;

    // Takes this component along with its object, so no member may be touched after this line. The
    // placeholder's children were moved out beforehand.
    engine::Object::DestroyImmediate(GetGameObject());
}

// Works like CreateEngine, except that no child of the copied part is kept.
void CarStreeringWheelCreaterHelper::CreateStreeringWheel(CarCreaterTool& tool) {
    engine::GameObject* ref = tool.copyCar.Get();
    auto* source = ref ? ref->GetComponentInChildren<engine::vehicle::SteeringControl>(true) : nullptr;
    if (!source) {
        engine::Log::Error(kLog, "the reference car has no steering control");
        return;
    }
    engine::Transform* slot = GetTransform();
    engine::GameObject* copy = CopyToSlot(source->GetGameObject(), slot, true);
    copy->SetName("steeringwheel");
    auto* steering = copy->GetComponent<engine::vehicle::SteeringControl>();
    steeringControl = steering;
    TakeLook(GetGameObject(), copy);
    std::vector<engine::Transform*> kids = copy->GetTransform()->Children();
    for (engine::Transform* k : kids) engine::Object::DestroyImmediate(k->GetGameObject());
    MoveChildren(slot, copy->GetTransform());

    // The front axle steers.
    std::vector<engine::vehicle::Suspension*> axles =
        tool.GetComponentsInChildren<engine::vehicle::Suspension>(true);
    steering->steeredWheels.clear();
    for (auto* s : axles) s->steered = false;
    // Only the first two suspensions steer, also on a six-wheeler; a car with one suspension
    // steers with that one.
    for (size_t i = 0; i < axles.size() && i < 2; ++i) {
        steering->steeredWheels.emplace_back(axles[i]);
        axles[i]->steered = true;
    }
    engine::Object::DestroyImmediate(GetGameObject());
}

}  // namespace Crashline
