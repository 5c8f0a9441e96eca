// The car assembly tool on small body models with four and six wheels, dressed with the
// parts of the catalogue's starter car.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/Resources.h"
#include "engine/serial/SceneFile.h"
#include "engine/vehicle/AutoDriver.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/GearboxTransmission.h"
#include "engine/vehicle/SteeringControl.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleParent.h"
#include "engine/vehicle/Wheel.h"
#include "game/vehicle/CarSoundAndEffect.h"
#include "tests/support/AppFixture.h"
#include "tools/carcreater/Assemble.h"
#include "tools/carcreater/CarCreaterHelpers.h"
#include "tools/carcreater/CarCreaterTool.h"

using namespace Crashline;
using engine::vehicle::Suspension;

namespace {

/// A box body, `wheels` wheel placeholders (pairs left/right, front to back) each holding its
/// rim and tire, a motor slot and a steering slot.
std::string Model(int wheels, bool withWheelCreator = true) {
    // Generated ids start at 1001, clear of the fixed ids 1 to 7 in the text below. Each wheel
    // takes three, so wheel 0 gets 1001 for its slot, 1002 for its rim and 1003 for its tire.
    int id = 1000;
    std::string units, slots;
    for (int k = 0; k < wheels; ++k) {
        int slot = ++id, rim = ++id, tire = ++id;
        float x = (k % 2 == 0) ? -0.8f : 0.8f;
        // The integer division gives both wheels of a pair the same z. Wheels 0 and 1 sit at 1.4,
        // wheels 2 and 3 at 0.1, and wheels 4 and 5 at -1.2.
        float z = 1.4f - static_cast<float>(k / 2) * 1.3f;
        if (!units.empty()) units += ",";
        // The two strings grow in step: units names the objects by id for the helper component,
        // and slots defines the objects with those same ids. An id changed in one but not the
        // other leaves a reference that points at nothing.
        units += "{\"parent\":{\"ref\":" + std::to_string(slot) +
                 "},\"rim\":{\"ref\":" + std::to_string(rim) + "},\"tire\":{\"ref\":" + std::to_string(tire) +
                 "}}";
        if (!slots.empty()) slots += ",";
        // The tire is a child of the rim and the rim a child of the slot, so moving the rim takes
        // its tire along. The tire's thin y axis (0.1) is turned by 90 degrees about z to lie
        // across the car.
        slots += "{\"name\":\"Slot" + std::to_string(k) + "\",\"id\":" + std::to_string(slot) +
                 ",\"position\":[" + std::to_string(x) + ",0.55," + std::to_string(z) +
                 "],\"components\":[],\"children\":[{\"name\":\"Rim" + std::to_string(k) +
                 "\",\"id\":" + std::to_string(rim) + ",\"components\":[],\"children\":[{\"name\":\"Tire" +
                 std::to_string(k) + "\",\"id\":" + std::to_string(tire) +
                 ",\"rotation\":[0,0,90],\"scale\":[0.7,0.1,0.7],\"components\":[{\"type\":\"MeshFilter\","
                 "\"primitive\":"
                 "\"Cylinder\"},{\"type\":\"MeshRenderer\"}]}]}]}";
    }
    // The trailing comma belongs to this piece, so the children list stays valid JSON when the
    // piece is empty. Without the creator the slots go too, not just the component.
    std::string wheelObject = withWheelCreator ? "{\"name\":\"Wheels\",\"id\":2,\"components\":[{\"type\":"
                                                 "\"CarWheelCreaterHelper\",\"newCarWheels\":[" +
                                                     units + "]}],\"children\":[" + slots + "]},"
                                               : "";
    // The tests rely on details of this text: the bounciness of 0.1 is looked for on the finished
    // colliders, and the door starts with a MeshCollider of its own so that its replacement can be
    // seen.
    return R"({"root":{"name":"NewCar","id":1,"components":[
        {"type":"Rigidbody","mass":1500},{"type":"VehicleParent"},{"type":"VehicleDamage"},{"type":"CarController"},
        {"type":"CarCreaterTool","copyCar":{"asset":"Protos/Car/Hatchback"},"hasCarBodyPhysicMaterial":true,
         "carBodyPhysicMaterial":{"dynamicFriction":0.4,"staticFriction":0.4,"bounciness":0.1}}],
      "children":[
        {"name":"Shell","id":3,"position":[0,0.9,0],"scale":[1.8,0.6,4],
         "components":[{"type":"MeshFilter","primitive":"Cube"},{"type":"MeshRenderer"},{"type":"BoxCollider"}]},
        {"name":"Door","id":4,"position":[-0.95,0.9,0.2],"scale":[0.08,0.5,1],
         "components":[{"type":"MeshFilter","primitive":"Cube"},{"type":"MeshRenderer"},{"type":"MeshCollider"},
                       {"type":"DetachablePart","hasHinge":true}]},
        )" +
           wheelObject + R"(
        {"name":"EngineSlot","id":5,"position":[0,0.8,1.5],"scale":[0.6,0.4,0.5],
         "components":[{"type":"MeshFilter","primitive":"Cube"},{"type":"MeshRenderer"},{"type":"CarEngineCreaterHelper"}]},
        {"name":"SteeringSlot","id":6,"position":[-0.4,1.2,0.5],
         "components":[{"type":"CarStreeringWheelCreaterHelper"}],
         "children":[{"name":"Ring","id":7,"scale":[0.35,0.03,0.35],
                      "components":[{"type":"MeshFilter","primitive":"Cylinder"},{"type":"MeshRenderer"}]}]}]}})";
}

// Builds cars through AssembleCar in a new scene for each test and offers lookups on the result.
// Tests that need single steps of the tool skip Assemble and drive a CarCreaterTool themselves.
class CarCreater : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
    }
    // Can return null after recording a failure, because ASSERT_NE only works in functions
    // returning void. Callers therefore assert on the pointer before they use it.
    engine::GameObject* Assemble(int wheels, std::string* error = nullptr) {
        AssembleOptions o;
        o.modelText = Model(wheels);
        o.modelName = "model" + std::to_string(wheels);
        std::string why;
        engine::GameObject* car = AssembleCar(o, &why, &hulls);
        EXPECT_NE(car, nullptr) << why;
        if (error) *error = why;
        return car;
    }
    // Filled by Assemble. GoogleTest makes a new fixture object for each test, so hulls from one
    // test do not reach the next.
    std::vector<CarCreaterTool::Hull> hulls;
    // The tests index this list by wheel placeholder: 0 and 1 are the front pair, left then right,
    // 2 and 3 the next pair, and so on. A change in the order of the search would break most
    // checks below.
    static std::vector<Suspension*> Axles(engine::GameObject* car) {
        return car->GetComponentsInChildren<Suspension>(true);
    }
    // Compares by pointer, so a suspension of the reference car with the same name or settings
    // does not count as driven.
    static bool Drives(engine::vehicle::GearboxTransmission* g, Suspension* s) {
        for (auto& d : g->outputDrives)
            if (d.Get() == s) return true;
        return false;
    }
};

// Follows one assembly through its results: paired suspensions, wheels, motor and gearbox, sounds,
// steering, damage lists and colliders. It ends by saving the car as a template and loading that
// text again.
TEST_F(CarCreater, FourWheeledModelGetsTheReferenceCarsWorkingParts) {
    // The capture has to exist before Assemble runs, or a wheel count warning would go unseen and
    // the check below would pass for nothing.
    engine::Log::Capture log;
    engine::GameObject* car = Assemble(4);
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(log.Contains("轮胎数量不符"));
    auto axles = Axles(car);
    ASSERT_EQ(axles.size(), 4u);
    // Opposites must point at each other within a pair, 0 with 1 and 2 with 3. Checking both
    // directions catches a link that was set on one side only.
    EXPECT_EQ(axles[0]->oppositeWheel.Get(), axles[1]);
    EXPECT_EQ(axles[1]->oppositeWheel.Get(), axles[0]);
    EXPECT_EQ(axles[2]->oppositeWheel.Get(), axles[3]);
    EXPECT_EQ(axles[3]->oppositeWheel.Get(), axles[2]);

    auto* vp = car->GetComponent<engine::vehicle::VehicleParent>();
    ASSERT_EQ(vp->wheels.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        engine::vehicle::Wheel* w = vp->wheels[i].Get();
        EXPECT_EQ(w->GetSuspension(), axles[i]);
        // The model's own rim (with its tire) now turns with the wheel; the reference's tire is gone.
        ASSERT_TRUE(w->rim);
        EXPECT_EQ(w->rim->GetGameObject()->Name(), "Rim" + std::to_string(i));
        EXPECT_EQ(w->rim->Parent(), w->GetTransform());
        EXPECT_EQ(w->tire->Parent(), w->rim.Get());
        // The model's rim has no mesh and its tire has one, so a count of one means that no mesh
        // of the reference's wheel is left under this wheel.
        EXPECT_EQ(w->GetComponentsInChildren<engine::MeshFilter>(true).size(), 1u);
    }
    // Placed where the placeholders were.
    EXPECT_NEAR(axles[1]->GetTransform()->Position().x, 0.8f, 1e-4);
    // Wheel 2 is the first of the second pair: 1.4 - 1 * 1.3 = 0.1. The tolerance covers float
    // rounding and the trip through decimal text.
    EXPECT_NEAR(axles[2]->GetTransform()->Position().z, 0.1f, 1e-4);

    auto* motor = car->GetComponentInChildren<engine::vehicle::GasMotor>(true);
    auto* gearbox = car->GetComponentInChildren<engine::vehicle::GearboxTransmission>(true);
    auto* steering = car->GetComponentInChildren<engine::vehicle::SteeringControl>(true);
    // All three are dereferenced below, so the test must stop here if one is missing.
    ASSERT_TRUE(motor && gearbox && steering);
    EXPECT_EQ(vp->engine.Get(), motor);
    EXPECT_EQ(motor->GetGameObject()->Name(), "Engine");
    EXPECT_EQ(motor->transmission.Get(), gearbox);
    EXPECT_EQ(gearbox->GetGameObject()->Name(), "GearboxTransmission");
    EXPECT_EQ(motor->GetComponent<engine::MeshFilter>()->primitive, "Cube")
        << "the motor wears the slot's mesh";
    EXPECT_TRUE(Drives(gearbox, axles[2]) && Drives(gearbox, axles[3]));
    // Both rear suspensions were found above, so a size of two leaves no room for a front one or a
    // duplicate.
    EXPECT_EQ(gearbox->outputDrives.size(), 2u);
    // The copied sound set is wired in: the boost loop and every wheel's knock.
    auto* sounds = car->GetComponentInChildren<CarSoundAndEffect>(true);
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(motor->boostLoopSnd.Get(), sounds->boostsnd.Get());
    // Two null references would also compare equal, so the match above only means something
    // together with this check.
    EXPECT_NE(motor->boostLoopSnd.Get(), nullptr);
    for (auto& w : vp->wheels) EXPECT_EQ(w->impactSnd.Get(), sounds->wheelsnd.Get());
    ASSERT_EQ(steering->steeredWheels.size(), 2u);
    EXPECT_EQ(steering->steeredWheels[0].Get(), axles[0]);
    EXPECT_EQ(steering->steeredWheels[1].Get(), axles[1]);
    EXPECT_EQ(steering->GetGameObject()->Name(), "steeringwheel");
    EXPECT_EQ(car->GetTransform()->Find("EngineSlot"), nullptr);
    EXPECT_EQ(car->GetTransform()->Find("SteeringSlot"), nullptr);

    auto* damage = car->GetComponent<engine::vehicle::VehicleDamage>();
    ASSERT_EQ(damage->damageParts.size(), 2u);
    EXPECT_EQ(damage->damageParts[0].Get(), motor->GetTransform());
    EXPECT_EQ(damage->damageParts[1].Get(), gearbox->GetTransform());

    // Body colliders for every body mesh, none for the tires; the model's mesh collider was replaced.
    for (auto* mc : car->GetComponentsInChildren<engine::MeshCollider>(true)) {
        EXPECT_FALSE(CarCreaterTool::BelongsToWheel(mc->GetGameObject()));
        EXPECT_TRUE(mc->convex);
        EXPECT_NE(mc->Mesh(), nullptr);
        EXPECT_FLOAT_EQ(mc->material.bounciness, 0.1f);
        // Each collider sits on an object of its own, the first child of the mesh object and named
        // after it: Shell gets Shell_Collider.
        std::string parent = mc->GetTransform()->Parent()->GetGameObject()->Name();
        EXPECT_EQ(mc->GetGameObject()->Name(), parent + "_Collider");
        EXPECT_EQ(mc->GetTransform()->GetSiblingIndex(), 0);
    }
    EXPECT_NE(car->GetTransform()->Find("Shell/Shell_Collider"), nullptr);
    EXPECT_NE(car->GetTransform()->Find("Door/Door_Collider"), nullptr);
    // The door came with a MeshCollider on itself. It must be gone, or the door would collide
    // twice, once through it and once through its new child.
    EXPECT_EQ(
        car->GetTransform()->Find("Door")->GetGameObject()->GetComponents<engine::MeshCollider>().size(), 0u);
    for (auto& m : damage->deformMeshes) {
        EXPECT_FALSE(CarCreaterTool::BelongsToWheel(m->GetGameObject()));
        // The steering wheel's ring has a mesh too but must not be dented. With the four tires
        // also left out, the shell, the door and the motor remain.
        EXPECT_EQ(m->GetComponentInParent<engine::vehicle::SteeringControl>(true), nullptr);
    }
    EXPECT_EQ(damage->deformMeshes.size(), 3u) << "shell, door, motor";
    EXPECT_EQ(damage->displaceParts.size(), car->GetComponentsInChildren<engine::Collider>(true).size() + 4);

    // Nothing of the tool is left, so the car saves and loads as a game template.
    EXPECT_EQ(car->GetComponentInChildren<CarCreaterTool>(true), nullptr);
    EXPECT_EQ(car->GetComponentInChildren<CarWheelCreaterHelper>(true), nullptr);
    // One hull per distinct mesh, named under the hull folder (the program writes them as files).
    ASSERT_EQ(hulls.size(), 2u);
    EXPECT_EQ(hulls[0].path, "Protos/Car/Hulls/Cube");
    EXPECT_EQ(hulls[1].path, "Protos/Car/Hulls/Cylinder");
    // The hulls exist only in memory here. They are registered under their paths before the saved
    // text is loaded, in place of the files the program would write.
    for (const auto& h : hulls) engine::Resources::Add<engine::PhysicsMesh>(h.path, h.mesh);
    std::string saved = engine::TemplateToJson(car).dump();
    std::string why;
    EXPECT_NE(engine::LoadTemplateText(saved, "assembled.json", &why), nullptr) << why;
}

// With more wheels than the reference has, the extra pair is built from the reference's rear pair,
// and the drive moves to the new last axle while steering stays at the front.
TEST_F(CarCreater, SixWheeledModelTakesItsThirdAxleFromTheReferenceRear) {
    engine::GameObject* ref = engine::Resources::LoadTemplate("Protos/Car/Hatchback");
    ASSERT_NE(ref, nullptr);
    // Kept to compare against: index 4 of the new car must match index 2 here, and index 5 must
    // match index 3.
    auto refAxles = ref->GetComponentsInChildren<Suspension>(true);
    engine::Log::Capture log;
    engine::GameObject* car = Assemble(6);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(log.Contains("轮胎数量不符")) << "six against four is reported, and the work goes on";
    auto axles = Axles(car);
    ASSERT_EQ(axles.size(), 6u);
    for (size_t i = 0; i + 1 < 6; i += 2) {
        EXPECT_EQ(axles[i]->oppositeWheel.Get(), axles[i + 1]);
        EXPECT_EQ(axles[i + 1]->oppositeWheel.Get(), axles[i]);
    }
    // Wheels 5 and 6 copy the reference's 3rd and 4th (its rear suspensions).
    EXPECT_EQ(axles[4]->GetGameObject()->Name(), refAxles[2]->GetGameObject()->Name());
    EXPECT_EQ(axles[5]->GetGameObject()->Name(), refAxles[3]->GetGameObject()->Name());
    EXPECT_FLOAT_EQ(axles[4]->spring, refAxles[2]->spring);
    auto* vp = car->GetComponent<engine::vehicle::VehicleParent>();
    EXPECT_EQ(vp->wheels.size(), 6u);
    auto* gearbox = car->GetComponentInChildren<engine::vehicle::GearboxTransmission>(true);
    EXPECT_TRUE(Drives(gearbox, axles[4]) && Drives(gearbox, axles[5])) << "the last axle drives";
    // In the four-wheeled car this same suspension is driven. Here it belongs to the middle axle,
    // so the drive must follow the last pair and not a fixed index.
    EXPECT_FALSE(Drives(gearbox, axles[2]));
    auto* steering = car->GetComponentInChildren<engine::vehicle::SteeringControl>(true);
    EXPECT_EQ(steering->steeredWheels[0].Get(), axles[0]);
    EXPECT_EQ(steering->steeredWheels[1].Get(), axles[1]);
}

TEST_F(CarCreater, AssembledSixWheelerDrives) {
    auto* floor = engine::GameObject::Create("Floor");
    // For a unit box, the height of 1 centred at -0.5 puts the top of the floor at y = 0. Along z
    // it runs from -50 to 150, well past the target at 40.
    floor->GetTransform()->SetPosition({0, -0.5f, 50});
    floor->GetTransform()->SetLocalScale({100, 1, 200});
    floor->AddComponent<engine::BoxCollider>();
    engine::GameObject* car = Assemble(6);
    ASSERT_NE(car, nullptr);
    car->GetTransform()->SetPosition({0, 0.1f, 0});
    auto* driver = car->AddComponent<engine::vehicle::AutoDriver>();
    driver->DriveTo({0, 0, 40});
    ASSERT_TRUE(RunUntil([&] { return driver->Brain().Finished(); }, 30));
    // Being finished is not taken as proof of success, so the final state is checked on its own.
    EXPECT_EQ(driver->Brain().State(), engine::vehicle::AutoDriverState::Arrived);
    // An axle placed too high would leave its wheels in the air and lower this count, even if the
    // car still reached the target.
    EXPECT_EQ(car->GetComponent<engine::vehicle::VehicleParent>()->groundedWheels, 6);
}

// Calls the tool's steps one at a time on a model that lacks what they need, and takes further
// prerequisites away as it goes. One capture serves the whole test, which works because each check
// looks for a different message.
TEST_F(CarCreater, StepsWithoutTheirPrerequisiteLogAndChangeNothing) {
    // The 4 makes no difference here, since the wheel slots are left out along with the creator.
    engine::GameObject* proto = engine::LoadTemplateText(Model(4, false), "nowheels.json");
    ASSERT_NE(proto, nullptr);
    engine::GameObject* car = engine::Instantiate(proto);
    auto* tool = car->GetComponent<CarCreaterTool>();
    // Comes before any step, as the steps and the checks below work with tool->vehicleParent.
    tool->GetAllComponents();
    engine::Log::Capture log;
    tool->CreateWheel();
    EXPECT_TRUE(log.Contains("未找到NewCarWheelCreater脚本"));
    EXPECT_TRUE(tool->vehicleParent->wheels.empty());

    // The sound set is copied once, however often the step runs.
    tool->CopySoundAndEffect();
    tool->CopySoundAndEffect();
    // Lets a frame pass before counting, so that work put off to the frame is done by then.
    RunFrames(1);
    EXPECT_EQ(car->GetComponentsInChildren<CarSoundAndEffect>(true).size(), 1u);
    EXPECT_EQ(tool->vehicleParent->crashSparks.Get(), tool->carSoundAndEffect->crashsparks.Get());
    EXPECT_NE(tool->vehicleParent->crashSparks.Get(), nullptr);
    EXPECT_EQ(tool->vehicleParent->crashSnd.Get(), tool->carSoundAndEffect->crashsnd.Get())
        << "crashes are heard";
    EXPECT_NE(tool->vehicleParent->crashSnd.Get(), nullptr);

    tool->CreateEngine();
    // The destroy has to take effect at once, because the second CreateEngine runs in the same
    // frame and must find no helper.
    engine::Object::DestroyImmediate(car->GetComponentInChildren<CarEngineCreaterHelper>(true));
    // Without a reference car the sound step has nothing to copy from, which leads to its message.
    tool->copyCar = nullptr;
    tool->CopySoundAndEffect();
    EXPECT_TRUE(log.Contains("未找到CarSoundAndEffect"));
    tool->CreateEngine();
    EXPECT_TRUE(log.Contains("未找到CarEngineCreaterHelper脚本"));

    // Without a body material the collider step stops after its first collider.
    tool->hasCarBodyPhysicMaterial = false;
    tool->CreateMeshCollider();
    EXPECT_TRUE(log.Contains("未设置车体物理材质"));
    // The door's own collider is still counted because the step stopped early; a full run replaces
    // it, as the four-wheeled test shows.
    EXPECT_EQ(car->GetComponentsInChildren<engine::MeshCollider>(true).size(), 2u)
        << "the model's own and one new";
}

// A setting reads object:Type.field=value. A star stands for any object, and the name before the
// colon may be empty, as for the Rigidbody on the car's root.
TEST_F(CarCreater, SettingsTuneTheAssembledCar) {
    engine::GameObject* car = Assemble(4);
    ASSERT_NE(car, nullptr);
    std::string why;
    EXPECT_TRUE(ApplySetting(car, "*:Wheel.radius=0.45", &why)) << why;
    for (auto* w : car->GetComponentsInChildren<engine::vehicle::Wheel>(true))
        EXPECT_FLOAT_EQ(w->radius, 0.45f);
    EXPECT_TRUE(ApplySetting(car, "Engine:GasMotor.maxTorque=480", &why)) << why;
    EXPECT_FLOAT_EQ(car->GetComponentInChildren<engine::vehicle::GasMotor>(true)->maxTorque, 480.0f);
    EXPECT_TRUE(ApplySetting(car, ":Rigidbody.mass=2100", &why)) << why;
    // In order: no value, an unknown object, an unknown type, an unknown field, text for a number,
    // and a real type that the Engine object does not carry.
    const char* bad[] = {
        "Engine:GasMotor.maxTorque", "Nowhere:GasMotor.maxTorque=1",       "Engine:NoType.x=1",
        "Engine:GasMotor.noField=1", "Engine:GasMotor.maxTorque=\"fast\"", "Engine:Wheel.radius=1"};
    for (const char* s : bad) EXPECT_FALSE(ApplySetting(car, s, &why)) << s;
}

}  // namespace
