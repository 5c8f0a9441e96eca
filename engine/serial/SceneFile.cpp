// Scene and template files (format in SceneFile.h).
//
// Sections:
//   1. the reader: pass 1 builds objects and components, pass 2 reads fields and overrides
//   2. loading scene and template texts, the scene manager's loader
//   3. the writer
#include "engine/serial/SceneFile.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/serial/BoundedJson.h"
#include "engine/serial/FieldScope.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"

namespace engine {
namespace {

using detail::FieldScope;

// Component is polymorphic, so typeid on the dereferenced pointer gives the run-time class, not
// Component itself. The pointer must not be null: typeid(*c) would then throw std::bad_typeid.
const std::type_info& DynamicType(const Component* c) {
    return typeid(*c);
}

// ---- 1. the reader -----------------------------------------------------------------------

// Deeper trees than this are a damaged file, not a level.
constexpr int kMaxDepth = 128;

// Holds the state of reading one file. BuildObject runs first for each root and creates the whole
// tree, noting component fields and overrides in the pending lists; ReadFields then fills them in.
// The split lets a field refer to an object that stands later in the file, because all ids are
// registered before the first component field is read. Afterwards the caller takes Roots() on
// success or calls DestroyAll() on failure.
class FileReader final : public LoadContext {
  public:
    explicit FileReader(std::string file) : file_(std::move(file)) {}

    // An id the file did not declare gives nullptr. The map is complete only once pass 1 is done,
    // so an answer asked for earlier could miss objects further down.
    Object* ResolveId(int64_t id) override {
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second;
    }
    GameObject* ResolveTemplate(const std::string& path) override { return Resources::LoadTemplate(path); }
    void Error(const std::string& message) override {
        if (failed_) return;
        failed_ = true;
        message_ = file_ + ": " + (where_.empty() ? std::string() : where_ + ": ") + message;
    }
    bool Failed() const override { return failed_; }
    const std::string& Message() const { return message_; }
    const std::vector<GameObject*>& Roots() const { return roots_; }

    /// Pass 1 for one object (or template instance) and its subtree.
    GameObject* BuildObject(const Json& j, Transform* parent, const std::string& parentPath, size_t index,
                            int depth) {
        // Until the name is known the object is identified by its index, so errors about the node
        // itself or its name still point somewhere. Child 2 of "Car" is "Car/[2]" here and
        // "Car/Wheel" once the name "Wheel" has been read.
        where_ = parentPath.empty() ? fmt::format("[{}]", index) : fmt::format("{}/[{}]", parentPath, index);
        // Roots have depth 0, so depth 128 still passes and 129 is refused. Checking on entry
        // bounds the recursion through children.
        if (depth > kMaxDepth) return Fail("objects nested too deeply");
        if (!j.is_object()) return Fail("expected an object");
        std::string name = "GameObject";
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string()) return Fail("name: expected a string");
            name = n->get<std::string>();
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        where_ = path;
        // An instance takes a different set of members, so it branches off before the check below,
        // which would refuse "template". This also means an instance cannot list "components" or
        // "children" of its own.
        if (j.contains("template")) return BuildInstance(j, parent, path, name);

        if (!CheckMembers(j, {"name", "id", "active", "layer", "tag", "position", "rotation", "scale",
                              "components", "children"}))
            return nullptr;
        GameObject* go = GameObject::Create(name);
        // The object is hung into the tree or recorded as a root before anything else is read. If
        // a later step fails, DestroyAll can then still reach it through roots_; attaching it at
        // the end would leak it.
        if (parent)
            go->GetTransform()->SetParent(parent, false);
        else
            roots_.push_back(go);
        // The object's own id, state and pose come before its components and children, so an error
        // in them stops the work before the subtree is built.
        if (!ReadCommon(go, j)) return nullptr;

        if (auto comps = j.find("components"); comps != j.end()) {
            if (!comps->is_array()) return Fail("components: expected a list");
            for (const Json& cj : *comps)
                if (!BuildComponent(go, cj, path)) return nullptr;
        }
        if (auto children = j.find("children"); children != j.end()) {
            if (!children->is_array()) return Fail("children: expected a list");
            for (size_t i = 0; i < children->size(); ++i)
                if (!BuildObject((*children)[i], go->GetTransform(), path, i, depth + 1)) return nullptr;
        }
        return go;
    }

    /// Pass 2: fields of every component, then the template overrides (which win).
    void ReadFields() {
        // Components are filled in the order pass 1 met them: an object's own components first,
        // then those of its children.
        for (auto& p : pendingFields_) {
            if (failed_) return;
            where_ = p.path;
            FieldScope comp(*this, p.info->name);
            auto fields = TypeRegistry::AllFields(*p.info);
            for (auto it = p.json->begin(); it != p.json->end() && !failed_; ++it) {
                const std::string& key = it.key();
                // Pass 1 has already consumed these three keys. They share one JSON object with
                // the fields, so a component field with one of these names would be skipped here.
                if (key == "type" || key == "id" || key == "enabled") continue;
                FieldScope field(comp, key);
                const FieldInfo* f = Field(fields, key);
                // A misspelt or removed field fails the whole file instead of being ignored.
                if (!f) return field.Error("unknown field");
                ReadGuarded(*f, p.component, it.value(), field);
            }
        }
        // Overrides run after the fields of all components in the file. They are applied in list
        // order, so when two name the same field the later one stays.
        for (auto& p : pendingOverrides_) {
            for (size_t i = 0; i < p.list->size() && !failed_; ++i)
                ApplyOverride(p.root, (*p.list)[i], p.path, i);
        }
    }

    /// Frees everything built so far (nothing of a bad file is kept).
    void DestroyAll() {
        // Only roots are destroyed here, since children and components go with their tree. The
        // list is emptied afterwards so that Roots() cannot hand out freed pointers.
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) Object::DestroyImmediate(*it);
        roots_.clear();
    }

  private:
    // One component waiting for pass 2. json points into the parsed document, which ReadFile
    // therefore keeps alive until ReadFields has returned; the path is a copy, used for error
    // messages.
    struct PendingFields {
        Component* component;
        const TypeInfo* info;
        const Json* json;
        std::string path;
    };
    // The overrides of one template instance. root is the clone, not the template, so applying
    // them leaves the shared template and other instances unchanged.
    struct PendingOverrides {
        GameObject* root;
        const Json* list;
        std::string path;
    };

    // Records the error and returns the null that BuildObject and BuildInstance give on failure,
    // so both fit in one return statement.
    GameObject* Fail(const std::string& message) {
        Error(message);
        return nullptr;
    }
    // The counterpart of Fail for the steps that return bool.
    bool Bad(const std::string& message) {
        Error(message);
        return false;
    }

    // Strict on purpose of the format: a typing error such as "postion" is reported instead of
    // silently leaving the default. The caller must know that j is an object, because it.key()
    // throws on other JSON values.
    bool CheckMembers(const Json& j, std::initializer_list<const char*> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) {
                Error(fmt::format("unknown member \"{}\"", it.key()));
                return false;
            }
        }
        return true;
    }

    // Objects, components and Transforms share one id space per file, so a component may not reuse
    // the id of a GameObject.
    bool Register(const Json& idJson, Object* obj) {
        if (!idJson.is_number_integer()) {
            Error("id: expected an integer");
            return false;
        }
        int64_t id = idJson.get<int64_t>();
        // emplace does not overwrite, so the first owner keeps the id and the second use is what
        // gets reported.
        if (!ids_.emplace(id, obj).second) {
            Error(fmt::format("id: {} is used twice", id));
            return false;
        }
        return true;
    }

    // Members shared by objects and template instances.
    bool ReadCommon(GameObject* go, const Json& j) {
        Transform* t = go->GetTransform();
        if (auto id = j.find("id"); id != j.end() && !Register(*id, go)) return false;
        if (auto a = j.find("active"); a != j.end()) {
            if (!a->is_boolean()) return Bad("active: expected a boolean");
            go->SetActive(a->get<bool>());
        }
        if (auto l = j.find("layer"); l != j.end()) {
            // Starts as -1 so that a value of the wrong JSON type, or a number outside the range,
            // falls through both branches and is refused by the single check below. A negative
            // result from NameToLayer is refused the same way.
            int layer = -1;
            if (l->is_string())
                layer = Layers::NameToLayer(l->get<std::string>());
            else if (l->is_number_integer() && l->get<int64_t>() >= 0 && l->get<int64_t>() < Layers::Count)
                layer = static_cast<int>(l->get<int64_t>());
            if (layer < 0) return Bad("layer: expected a layer name or a number 0-31");
            go->SetLayer(layer);
        }
        if (auto tag = j.find("tag"); tag != j.end()) {
            if (!tag->is_string()) return Bad("tag: expected a string");
            go->SetTag(tag->get<std::string>());
        }
        if (auto p = j.find("position"); p != j.end()) {
            FieldScope s(*this, "position");
            Vector3 v;
            // The codec reports a bad value through the scope and not by a return value. Reading
            // goes on, and setting the possibly default v does no harm, because a failed file is
            // destroyed as a whole.
            Codec<Vector3>::Read(*p, v, s);
            t->SetLocalPosition(v);
        }
        if (auto r = j.find("rotation"); r != j.end()) {
            FieldScope s(*this, "rotation");
            Quaternion q;
            Codec<Quaternion>::Read(*r, q, s);
            t->SetLocalRotation(q);
        }
        if (auto sc = j.find("scale"); sc != j.end()) {
            FieldScope s(*this, "scale");
            // Starts at 1, not 0, the neutral value for a scale.
            Vector3 v{1, 1, 1};
            Codec<Vector3>::Read(*sc, v, s);
            t->SetLocalScale(v);
        }
        // Reading starts with no error recorded, so this picks up what the three codecs above may
        // have reported.
        return !failed_;
    }

    // Creates the component and registers its id, but leaves its fields for ReadFields. A false
    // return means that an error has been recorded.
    bool BuildComponent(GameObject* go, const Json& cj, const std::string& path) {
        where_ = path;
        if (!cj.is_object()) return Bad("components: expected an object");
        auto type = cj.find("type");
        if (type == cj.end() || !type->is_string()) return Bad("components: \"type\" missing");
        const std::string& typeName = type->get_ref<const std::string&>();
        if (typeName == "Transform") {
            // The object's own Transform: it carries no fields, only an id to be referred to.
            if (!CheckMembers(cj, {"type", "id"})) return false;
            if (auto id = cj.find("id"); id != cj.end()) return Register(*id, go->GetTransform());
            return true;
        }
        const TypeInfo* info = TypeRegistry::Find(typeName);
        // The registry also holds types that are not components, so a known name alone is not
        // enough to attach it to an object.
        if (!info || !info->isComponent) return Bad(fmt::format("unknown component type \"{}\"", typeName));
        // A registered component type may have no factory; calling an empty one has to be avoided.
        if (!info->create) return Bad(fmt::format("component type \"{}\" cannot be created", typeName));
        Component* c = go->AddComponent(info->create());
        if (!c) return Bad(fmt::format("cannot add a {}", typeName));
        if (auto id = cj.find("id"); id != cj.end() && !Register(*id, c)) return false;
        if (auto en = cj.find("enabled"); en != cj.end()) {
            if (!en->is_boolean()) return Bad(typeName + ".enabled: expected a boolean");
            c->SetEnabled(en->get<bool>());
        }
        // The address of cj stays valid because the caller iterates by reference over the
        // document's own array. A copy of the element in that loop would leave a dangling pointer
        // here.
        pendingFields_.push_back({c, info, &cj, path});
        return true;
    }

    // Clones the template under the parent and lays the instance's own members over it. Members
    // absent from the file keep the values cloned from the template. Ids can be given to the
    // instance's root only; objects inside it get none from this file.
    GameObject* BuildInstance(const Json& j, Transform* parent, const std::string& path,
                              const std::string& name) {
        if (!CheckMembers(j, {"template", "id", "name", "active", "layer", "tag", "position", "rotation",
                              "scale", "overrides"}))
            return nullptr;
        const Json& tp = j["template"];
        if (!tp.is_string()) return Fail("template: expected a template path");
        std::string tplPath = tp.get<std::string>();
        GameObject* tpl = Resources::LoadTemplate(tplPath);
        where_ = path;
        if (!tpl) return Fail(fmt::format("template: missing template \"{}\"", tplPath));
        GameObject* go = detail::CloneTree(tpl, parent);
        // Same rule as in BuildObject: a clone without a parent is a root and must be listed
        // before the next step can fail. One with a parent is freed through that parent.
        if (!parent) roots_.push_back(go);
        // name holds the fallback "GameObject" when the file gives none, so setting it
        // unconditionally would rename the clone and lose the template's name.
        if (j.contains("name")) go->SetName(name);
        if (!ReadCommon(go, j)) return nullptr;
        if (auto ov = j.find("overrides"); ov != j.end()) {
            if (!ov->is_array()) return Fail("overrides: expected a list");
            pendingOverrides_.push_back({go, &*ov, path});
        }
        return go;
    }

    // Writes one value into one field of one component in the cloned tree. "path" is optional;
    // "component", "field" and "value" are required.
    void ApplyOverride(GameObject* root, const Json& o, const std::string& path, size_t index) {
        where_ = path;
        FieldScope scope(*this, fmt::format("overrides[{}]", index));
        if (!o.is_object()) return scope.Error("expected an object");
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key() != "path" && it.key() != "component" && it.key() != "field" && it.key() != "value")
                return scope.Error(fmt::format("unknown member \"{}\"", it.key()));
        auto p = o.find("path");
        auto c = o.find("component");
        auto f = o.find("field");
        auto v = o.find("value");
        if (p != o.end() && !p->is_string()) return scope.Error("path: expected a string");
        if (c == o.end() || !c->is_string()) return scope.Error("component: expected a type name");
        if (f == o.end() || !f->is_string()) return scope.Error("field: expected a field name");
        if (v == o.end()) return scope.Error("value: missing");
        // An absent or empty path means the instance's root itself. Otherwise the path is looked
        // up from the root, so it does not begin with the root's own name.
        std::string sub = p == o.end() ? std::string() : p->get<std::string>();
        GameObject* target = root;
        if (!sub.empty()) {
            Transform* t = root->GetTransform()->Find(sub);
            where_ = path + "/" + sub;
            if (!t) return Error(fmt::format("no object \"{}\" in the template", sub));
            target = t->GetGameObject();
        }
        const std::string& typeName = c->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info || !info->isComponent) return Error(fmt::format("unknown component type \"{}\"", typeName));
        Component* comp = nullptr;
        // Takes the first match in component order. If two components of the target match the
        // named type, the second cannot be reached by an override.
        for (auto& cc : target->Components())
            if (info->isInstance(cc.get())) {
                comp = cc.get();
                break;
            }
        if (!comp) return Error(fmt::format("no {} to override", typeName));
        FieldScope compScope(*this, typeName);
        FieldScope fieldScope(compScope, f->get<std::string>());
        // Fields are looked up on the type named in the file, not on the class of the component
        // found. Naming a base type thus gives access to that type's fields alone.
        const FieldInfo* field = Field(TypeRegistry::AllFields(*info), f->get<std::string>());
        if (!field) return fieldScope.Error("unknown field");
        ReadGuarded(*field, comp, *v, fieldScope);
    }

    // The result is copied out of the list and does not point into it, so passing a temporary
    // list, as ApplyOverride does, is fine. Returns nullptr for an unknown name.
    static const FieldInfo* Field(const std::vector<const FieldInfo*>& fields, const std::string& name) {
        for (const FieldInfo* f : fields)
            if (f->name == name) return f;
        return nullptr;
    }
    // Turns an exception from a field's reader into an ordinary error on ctx, the field's scope.
    // Left to the catch in ReadFile, it would be reported without going through that scope.
    static void ReadGuarded(const FieldInfo& f, void* obj, const Json& j, LoadContext& ctx) {
        try {
            f.read(obj, j, ctx);
        } catch (const std::exception& e) {
            ctx.Error(e.what());
        }
    }

    std::string file_;
    std::string where_;
    std::string message_;
    bool failed_ = false;
    std::unordered_map<int64_t, Object*> ids_;
    std::vector<GameObject*> roots_;
    std::vector<PendingFields> pendingFields_;
    std::vector<PendingOverrides> pendingOverrides_;
};

// ---- 2. loading --------------------------------------------------------------------------

enum class FileKind { Scene, Template };

// Reads a whole file inside its own construction batch; on failure frees what it built.
bool ReadFile(std::string_view text, const std::string& fileName, FileKind kind,
              std::vector<GameObject*>& roots, std::string* error) {
    // The construction batch opened here has to be closed on both ways out. That is why exceptions
    // are caught inside this function and turned into reader errors instead of passing through it.
    App& app = App::Current();
    FileReader reader(fileName);
    app.BeginConstruction();
    try {
        Json doc;
        JsonRefusal refusal = JsonRefusal::None;
        if (!ReadBoundedJson(text, doc, {"serial", fileName}, JsonLimits::File(), &refusal)) {
            // Here the text was refused for its limits, so the unbounded parser below must not be
            // run on it. It is used only when the text was found not to be JSON.
            if (refusal != JsonRefusal::NotJson) {
                reader.Error("too large or nested too deeply to read");
            } else {
                try {
                    doc = Json::parse(text.begin(), text.end());  // again, only for the parser's own words
                } catch (const Json::parse_error& e) {
                    reader.Error(fmt::format("bad JSON: {}", e.what()));
                }
                // Should the second parse accept what the first refused, the file is still
                // rejected; the two must not disagree silently.
                if (!reader.Failed()) reader.Error("bad JSON");
            }
        }
        if (!reader.Failed()) {
            const char* key = kind == FileKind::Scene ? "objects" : "root";
            // A generated file names the command that writes it; the game has no use for that.
            size_t members = doc.is_object() ? doc.size() : 0;
            if (auto by = doc.is_object() ? doc.find("generatedBy") : doc.end();
                by != doc.end() && by->is_string())
                --members;
            // Exactly one member besides a string "generatedBy" is allowed, and it must be the
            // expected key. {"generatedBy": "x", "root": {}} counts 2 - 1 = 1 and passes, while a
            // "generatedBy" that is not a string stays counted and makes the file fail.
            if (!doc.is_object() || members != 1 || !doc.contains(key)) {
                reader.Error(kind == FileKind::Scene ? R"(expected {"objects": [...]})"
                                                     : R"(expected {"root": {...}})");
            } else if (kind == FileKind::Scene) {
                const Json& objects = doc["objects"];
                if (!objects.is_array()) reader.Error("objects: expected a list");
                // The BuildObject results are not looked at; the failed flag ends the loop at the
                // first bad object.
                for (size_t i = 0; !reader.Failed() && objects.is_array() && i < objects.size(); ++i)
                    reader.BuildObject(objects[i], nullptr, "", i, 0);
            } else {
                reader.BuildObject(doc["root"], nullptr, "", 0, 0);
            }
            // Has to stay inside the try block: the pending lists point into doc, which is gone
            // after it.
            if (!reader.Failed()) reader.ReadFields();
        }
    } catch (const std::exception& e) {
        reader.Error(e.what());
    }
    if (reader.Failed()) {
        // The partial tree is freed while the batch is still open, and the batch is then closed
        // with an empty list, so no half-built object is passed on. The caller's roots are left
        // untouched.
        reader.DestroyAll();
        app.EndConstruction({});
        Log::Error("serial", "{}", reader.Message());
        if (error) *error = reader.Message();
        return false;
    }
    roots = reader.Roots();
    // Roots are marked as templates before the batch ends, since templates must not wake up like
    // the objects of a scene.
    if (kind == FileKind::Template)
        for (GameObject* r : roots) app.MakeTemplate(r);
    app.EndConstruction(roots);
    if (error) error->clear();
    return true;
}

// Binary mode keeps the bytes as they are on disk. ok tells a file that could not be opened from
// an empty one, as both return an empty string.
std::string ReadWholeFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The scene manager reads every scene through us; installed when the library loads.
[[maybe_unused]] const bool loaderInstalled = [] {
    // The Scene argument is not used; the roots reach the app through EndConstruction in ReadFile.
    SceneManager::SetLoader([](const std::string& name, Scene&) { return LoadSceneFile(name); });
    return true;
}();

// ---- 3. the writer -----------------------------------------------------------------------

// Gives every object and component of the saved trees an id; only referenced ones are written.
class FileWriter final : public SaveContext {
  public:
    // Numbers all trees before writing starts, so a reference to an object in a later root already
    // has its id.
    explicit FileWriter(const std::vector<const GameObject*>& roots) {
        for (const GameObject* r : roots) Number(r);
    }
    // Called while fields are being written, and marks the target as referenced. A Transform has
    // no number of its own and is replaced by its GameObject. Objects outside the saved trees, and
    // null, give -1; real ids start at 1.
    int64_t IdOf(const Object* o) override {
        if (auto* t = dynamic_cast<const Transform*>(o)) o = t->GetGameObject();
        auto it = ids_.find(o);
        if (it == ids_.end()) return -1;
        used_.insert(it->second);
        return it->second;
    }
    // Writes the object and, by recursion, its children. Values equal to the defaults are left
    // out, which keeps files short and matches what the reader assumes for absent members.
    Json WriteObject(const GameObject* go) {
        Json o = Json::object();
        o["name"] = go->Name();
        WriteId(o, go);
        if (!go->ActiveSelf()) o["active"] = false;
        if (go->Layer() != 0) {
            std::string ln = Layers::LayerToName(go->Layer());
            // A layer's name is preferred; one without a name is stored as its number, and the
            // reader accepts both forms.
            o["layer"] = ln.empty() ? Json(go->Layer()) : Json(ln);
        }
        if (go->Tag() != "Untagged") o["tag"] = go->Tag();
        const Transform* t = go->GetTransform();
        if (!(t->LocalPosition() == Vector3{}))
            o["position"] = Codec<Vector3>::Write(t->LocalPosition(), *this);
        if (!(t->LocalRotation() == Quaternion::Identity()))
            o["rotation"] = Codec<Quaternion>::Write(t->LocalRotation(), *this);
        if (!(t->LocalScale() == Vector3{1, 1, 1}))
            o["scale"] = Codec<Vector3>::Write(t->LocalScale(), *this);
        Json comps = Json::array();
        for (auto& c : go->Components()) {
            // The Transform is already covered by position, rotation and scale above, and the
            // reader accepts no such fields on it.
            if (c.get() == t) continue;
            const TypeInfo* info = TypeRegistry::Of(c.get());
            // The registered type must be exactly the component's class. Writing it under another
            // type's name would bring back a different component, so it is skipped and ok_ is
            // cleared, which stops the save functions from replacing the file.
            if (!info || info->type != std::type_index(DynamicType(c.get()))) {
                Log::Error("serial", "cannot save a component of unregistered type {} on \"{}\"",
                           DynamicType(c.get()).name(), go->Name());
                ok_ = false;
                continue;
            }
            Json cj = Json::object();
            cj["type"] = info->name;
            WriteId(cj, c.get());
            if (!c->Enabled()) cj["enabled"] = false;
            Json fields = detail::WriteRecord(*info, c.get(), *this);
            for (auto& [k, v] : fields.items()) cj[k] = std::move(v);
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) o["components"] = std::move(comps);
        Json children = Json::array();
        for (Transform* ch : t->Children()) children.push_back(WriteObject(ch->GetGameObject()));
        if (!children.empty()) o["children"] = std::move(children);
        return o;
    }
    /// The first run only learns which ids are referenced; the second writes them.
    void StartWriting() { writing_ = true; }
    bool Ok() const { return ok_; }

  private:
    // Depth first: the object, its components except the Transform, then its children. A root with
    // one further component and one child gets 1, the component 2 and the child 3. The same tree
    // therefore gets the same ids on each save.
    void Number(const GameObject* go) {
        ids_[go] = next_++;
        for (auto& c : go->Components())
            if (!dynamic_cast<const Transform*>(c.get())) ids_[c.get()] = next_++;
        for (Transform* ch : go->GetTransform()->Children()) Number(ch->GetGameObject());
    }
    // Writes nothing during the first run, when used_ is still filling up: an object may be
    // written before the field that refers to it.
    void WriteId(Json& o, const Object* obj) {
        auto it = ids_.find(obj);
        if (writing_ && it != ids_.end() && used_.count(it->second)) o["id"] = it->second;
    }
    std::unordered_map<const Object*, int64_t> ids_;
    std::set<int64_t> used_;
    int64_t next_ = 1;
    bool writing_ = false;
    bool ok_ = true;
};

// Calls write twice on the same writer, so the callback must not use up its input. The first
// result is thrown away and serves only to collect the referenced ids.
template <class F>
Json WriteTwice(const std::vector<const GameObject*>& roots, F&& write, bool* ok) {
    FileWriter w(roots);
    {
        Log::Capture quiet;  // the second run reports the same problems
        write(w);
    }
    w.StartWriting();
    Json out = write(w);
    if (ok) *ok = w.Ok();
    return out;
}

// Writes to a temporary file and then renames it over the target, so a failed write leaves the
// previous file in place. The temporary lies beside the target because a rename does not work
// across file systems.
bool WriteText(const std::string& filePath, const std::string& text) {
    std::error_code ec;
    std::filesystem::path target(filePath);
    // The error code is not checked here; a directory that could not be created shows up when the
    // temporary file fails to open.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string tmp = filePath + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // The stream buffers its output, so without the flush a full disk could go unnoticed by
        // the check below.
        out.flush();
        if (!out) {
            Log::Error("serial", "cannot write {}", filePath);
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        Log::Error("serial", "cannot write {}: {}", filePath, ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

// On failure the caller's list is emptied, so it cannot hold roots from an earlier load. Both
// output pointers may be null.
bool LoadSceneText(std::string_view text, const std::string& fileName, std::vector<GameObject*>* roots,
                   std::string* error) {
    std::vector<GameObject*> built;
    bool ok = ReadFile(text, fileName, FileKind::Scene, built, error);
    if (roots) *roots = ok ? built : std::vector<GameObject*>{};
    return ok;
}

bool LoadSceneFile(const std::string& name, std::vector<GameObject*>* roots, std::string* error) {
    // The label, such as "scenes/level1.json", is what error messages show; the path from FilePath
    // is used just for opening the file.
    std::string label = "scenes/" + name + ".json";
    std::string file = Resources::FilePath("scenes/" + name, ".json");
    bool ok = false;
    std::string text = file.empty() ? std::string() : ReadWholeFile(file, ok);
    if (!ok) {
        std::string message = label + ": missing scene file";
        Log::Error("serial", "{}", message);
        if (error) *error = message;
        if (roots) roots->clear();
        return false;
    }
    return LoadSceneText(text, label, roots, error);
}

// A null result means that the text was refused; the reason is in the log and in error, if given.
GameObject* LoadTemplateText(std::string_view text, const std::string& fileName, std::string* error) {
    std::vector<GameObject*> built;
    if (!ReadFile(text, fileName, FileKind::Template, built, error) || built.empty()) return nullptr;
    return built.front();
}

namespace {
Json SceneToJsonImpl(const std::vector<GameObject*>& roots, bool* ok) {
    // The writer works on const pointers, so the list is copied once here, and the callback reads
    // it in both runs without changing it.
    std::vector<const GameObject*> cr(roots.begin(), roots.end());
    return WriteTwice(
        cr,
        [&](FileWriter& w) {
            Json objects = Json::array();
            for (const GameObject* r : cr) objects.push_back(w.WriteObject(r));
            return Json{{"objects", std::move(objects)}};
        },
        ok);
}
Json TemplateToJsonImpl(const GameObject* root, bool* ok) {
    return WriteTwice(
        {root},
        [&](FileWriter& w) {
            return Json{{"root", w.WriteObject(root)}};
        },
        ok);
}
}  // namespace

// Components that cannot be saved are logged and left out, and the caller is not told. SaveScene
// is the variant that refuses an incomplete result.
Json SceneToJson(const std::vector<GameObject*>& roots) {
    return SceneToJsonImpl(roots, nullptr);
}

Json TemplateToJson(const GameObject* root) {
    // Null gives {"root": null}, which the reader would refuse, as it expects an object there.
    if (!root) return Json{{"root", nullptr}};
    return TemplateToJsonImpl(root, nullptr);
}

namespace {
// A tree with components that cannot be written would come back without them: keep the old file.
bool SaveJson(const std::string& filePath, const Json& doc, bool complete) {
    if (!complete) {
        Log::Error("serial", "{} not written: some components cannot be saved", filePath);
        return false;
    }
    // A name set in code may hold bytes that are not UTF-8; write them replaced, never throw.
    return WriteText(filePath, doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}
}  // namespace

// False means either that a component could not be saved or that writing failed; both are logged.
bool SaveScene(const std::string& filePath, const std::vector<GameObject*>& roots) {
    bool complete = true;
    Json doc = SceneToJsonImpl(roots, &complete);
    return SaveJson(filePath, doc, complete);
}

// A null root is refused before anything is written, unlike in TemplateToJson, so an existing
// template file is kept.
bool SaveTemplate(const std::string& filePath, const GameObject* root) {
    if (!root) return false;
    bool complete = true;
    Json doc = TemplateToJsonImpl(root, &complete);
    return SaveJson(filePath, doc, complete);
}

}  // namespace engine
