/*
 * Builds a drivable car from a body model's template text, then applies textual field overrides to
 * it. AssembleCar loads the model, makes a live copy, picks the reference car, runs the tool's
 * steps, saves the hulls, strips the tool and hands each setting to ApplySetting. ApplySetting
 * splits the text, finds the component type and field by reflection and reads the JSON value into
 * the matching components, with ValueContext collecting read errors. Both report failure through
 * an optional error string, and the first failure ends the run.
 */
#include "tools/carcreater/Assemble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/BoundedJson.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/Resources.h"
#include "engine/serial/SceneFile.h"
#include "tools/carcreater/CarCreaterTool.h"

namespace Crashline {

namespace {
/// Settings read values that refer to nothing in a file: references are not allowed.
class ValueContext final : public engine::LoadContext {
  public:
    engine::Object* ResolveId(int64_t) override {
        Error("references are not allowed in a setting");
        return nullptr;
    }
    engine::GameObject* ResolveTemplate(const std::string& path) override {
        return engine::Resources::LoadTemplate(path);
    }
    void Error(const std::string& message) override {
        // Keeps the first message, so the cause is reported rather than errors that follow from
        // it.
        if (error.empty()) error = message;
    }
    bool Failed() const override { return !error.empty(); }
    std::string error;
};
}  // namespace

bool ApplySetting(engine::GameObject* root, const std::string& setting, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = setting + ": " + why;
        return false;
    };
    // Only the first colon and first equals sign split the text, so the JSON value may contain
    // both. For "Engine:GasMotor.maxTorque=420" they sit at 6 and 25, which gives the path
    // "Engine", the 18-character member "GasMotor.maxTorque" and the value "420".
    size_t colon = setting.find(':');
    size_t eq = setting.find('=');
    if (colon == std::string::npos || eq == std::string::npos || eq < colon)
        return fail("expected Path:Type.field=value");
    std::string path = setting.substr(0, colon);
    std::string member = setting.substr(colon + 1, eq - colon - 1);
    size_t dot = member.find('.');
    if (dot == std::string::npos) return fail("expected Type.field");
    std::string typeName = member.substr(0, dot);
    std::string fieldName = member.substr(dot + 1);
    engine::Json value;
    if (!engine::ReadBoundedJson(setting.substr(eq + 1), value, {"carcreater", "setting value"}))
        return fail("the value is not JSON");

    const engine::TypeInfo* info = engine::TypeRegistry::Find(typeName);
    if (!info || !info->isComponent) return fail("no component type " + typeName);
    const engine::FieldInfo* field = nullptr;
    for (const engine::FieldInfo* f : engine::TypeRegistry::AllFields(*info))
        if (f->name == fieldName) field = f;
    if (!field) return fail("no field " + fieldName);

    // "*" sets the field on every such component of the car (all four wheels at once).
    std::vector<engine::GameObject*> objects;
    // The walk starts at the root itself, so a matching component there is set too.
    if (path == "*") {
        std::vector<engine::Transform*> stack{root->GetTransform()};
        while (!stack.empty()) {
            engine::Transform* t = stack.back();
            stack.pop_back();
            objects.push_back(t->GetGameObject());
            for (engine::Transform* k : t->Children()) stack.push_back(k);
        }
    } else {
        engine::Transform* t = path.empty() ? root->GetTransform() : root->GetTransform()->Find(path);
        if (!t) return fail("no object " + path);
        objects.push_back(t->GetGameObject());
    }
    int set = 0;
    for (engine::GameObject* go : objects)
        for (auto& c : go->Components()) {
            if (!info->isInstance(c.get())) continue;
            // A fresh context for each component. A failed read returns at once, and components
            // set before it keep their new value.
            ValueContext ctx;
            field->read(c.get(), value, ctx);
            if (ctx.Failed()) return fail(ctx.error);
            ++set;
        }
    // Matching nothing is an error, so a setting aimed at the wrong object does not pass
    // unnoticed.
    if (set == 0) return fail("no " + typeName + " on " + (path.empty() ? std::string("the root") : path));
    return true;
}

engine::GameObject* AssembleCar(const AssembleOptions& options, std::string* error,
                                std::vector<CarCreaterTool::Hull>* hulls) {
    auto fail = [&](const std::string& why) -> engine::GameObject* {
        if (error) *error = why;
        return nullptr;
    };
    std::string loadError;
    engine::GameObject* model = engine::LoadTemplateText(options.modelText, options.modelName, &loadError);
    if (!model) return fail("the model does not load: " + loadError);
    if (!model->GetComponent<CarCreaterTool>()) return fail("the model has no CarCreaterTool on its root");
    // The steps change this copy, not the loaded template.
    engine::GameObject* car = engine::Instantiate(model);
    auto* tool = car->GetComponent<CarCreaterTool>();
    // A reference given in the options replaces the model's own copyCar; an empty one leaves it in
    // place, and one of the two must be there before RunAll.
    if (!options.reference.empty()) {
        engine::GameObject* ref = engine::Resources::LoadTemplate(options.reference);
        if (!ref) return fail("no reference car " + options.reference);
        tool->copyCar = ref;
    }
    if (!tool->copyCar) return fail("no reference car (copyCar) set");
    tool->RunAll();
    // Copied out before the strip, which removes the tool that holds the list.
    if (hulls) *hulls = tool->Hulls();
    StripAssemblyComponents(car);
    // Settings come last so they can reach parts the steps created and are not overwritten by
    // them. They apply in the given order, so a later one wins on the same field.
    for (const std::string& s : options.settings) {
        std::string why;
        if (!ApplySetting(car, s, &why)) return fail(why);
    }
    if (!options.name.empty()) car->SetName(options.name);
    return car;
}

}  // namespace Crashline
