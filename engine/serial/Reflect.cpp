// Reflection: the process-wide type table and the codecs that are not templates.
//
// Sections:
//   1. the type registry
//   2. records (strict for files, lenient for outside data)
//   3. float codecs, quaternions and colours
//   4. object references
#include "engine/serial/Reflect.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldScope.h"

namespace engine {

// ---- 1. the type registry ---------------------------------------------------------------

namespace {
// Registrations run from static initializers of every module library, in load order, so
// the table is a function-local static and is never reset between tests.
struct Registry {
    // Owns each TypeInfo through a unique_ptr, so its address holds while the vector grows. The
    // two maps below and the pointers handed out by Find, Of and All rely on that; storing
    // TypeInfo by value would leave them dangling at the next registration.
    std::vector<std::unique_ptr<TypeInfo>> types;
    // Holds one type per name, the latest registered. An earlier type with the same name can still
    // be found through byType.
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, std::vector<std::pair<int64_t, std::string>>> enums;
};
// The table is built on first use, so a static initializer in another source file can register
// before this file's own statics have run.
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

// Turns the macro's type text into the name files use. For example, "Game::Box<Math::Vec>::Slot"
// is first flattened to "Game::Box::Slot" and then cut to "Slot".
std::string detail::ShortTypeName(std::string_view q) {
    // Drop template arguments (nesting included), then every namespace or outer class.
    std::string flat;
    // Counts open angle brackets, so in "A<B<C>>" everything after A is dropped. The clamp at zero
    // keeps a stray '>' from hiding the characters after it.
    int depth = 0;
    for (char c : q) {
        if (c == '<')
            ++depth;
        else if (c == '>')
            depth = std::max(0, depth - 1);
        else if (depth == 0 && c != ' ' && c != '\t')
            flat.push_back(c);
    }
    // Searching only after the arguments are gone matters: a "::" inside the angle brackets could
    // otherwise be taken for the last qualifier.
    size_t colon = flat.rfind("::");
    if (colon != std::string::npos) flat.erase(0, colon + 2);
    return flat;
}

// Returns the entry that the caller then fills through a TypeBuilder. The reference stays good
// after later registrations because entries are never moved or removed.
TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index type) {
    Registry& r = Reg();
    if (auto it = r.byType.find(type); it != r.byType.end()) {
        // Registered twice (the same file linked into two libraries): the last table wins.
        TypeInfo& info = *it->second;
        // The builder appends fields, so without this clear a second registration would list every
        // field twice. The entry keeps its address and its first name.
        info.fields.clear();
        return info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    r.types.push_back(std::move(info));
    // Only lookup by name changes hands here. The older type keeps its entry, so lookups by type
    // and reads through its codec still reach it.
    if (auto old = r.byName.find(name); old != r.byName.end())
        Log::Warning("serial", "two types are registered as \"{}\"; files will use the later one", name);
    r.byName[name] = raw;
    r.byType[type] = raw;
    return *raw;
}

// Returns nullptr for an unknown name. Names are matched exactly and in their short form, without
// namespaces.
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = Reg();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = Reg();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

namespace {
// Follows the bases declared with TypeBuilder::Base, not the C++ inheritance itself. A type does
// not count as deriving from itself, an unregistered base ends the walk, and the guard ends it if
// the declared bases form a loop.
bool DerivesFrom(const TypeInfo* t, const TypeInfo* base) {
    for (int guard = 0; t && guard < 64; ++guard) {
        if (t->base == typeid(void)) return false;
        t = TypeRegistry::Find(t->base);
        if (t == base) return true;
    }
    return false;
}
}  // namespace

const TypeInfo* TypeRegistry::Of(const Component* c) {
    if (!c) return nullptr;
    if (const TypeInfo* exact = Find(typeid(*c))) return exact;
    const TypeInfo* best = nullptr;
    for (auto& t : Reg().types) {
        if (!t->isComponent || !t->isInstance || !t->isInstance(c)) continue;
        // With B declared as based on A, and a component of an unregistered subclass of B, both
        // match. If A is seen first, B replaces it; if B is seen first, A does not derive from it
        // and B stays. Matches not linked by Base leave the first registered one in place.
        if (!best || DerivesFrom(t.get(), best)) best = t.get();
    }
    return best;
}

// Builds the list anew on each call. The pointers lead into the types' own field vectors, so they
// must not be kept across a registration that clears or extends those vectors.
std::vector<const FieldInfo*> TypeRegistry::AllFields(const TypeInfo& info) {
    std::vector<const TypeInfo*> chain{&info};
    while (chain.size() < 64 && chain.back()->base != typeid(void)) {
        const TypeInfo* b = Find(chain.back()->base);
        // Stops at a base that is not registered, whose fields are then simply absent, and at one
        // already in the chain, which would otherwise add its fields again.
        if (!b || std::find(chain.begin(), chain.end(), b) != chain.end()) break;
        chain.push_back(b);
    }
    std::vector<const FieldInfo*> out;
    // The chain was collected from the derived type upwards, so it is walked backwards: for C
    // based on B based on A it is {C, B, A}, and the fields come out as A's, B's, C's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

// Lists components and records alike, in registration order; check isComponent to tell them apart.
// Enums are kept in a separate table and do not appear.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : Reg().types) out.push_back(t.get());
    return out;
}

// A second registration of the same enum replaces the whole table instead of adding to it.
void TypeRegistry::AddEnum(std::type_index type, std::vector<std::pair<int64_t, std::string>> names) {
    Reg().enums[type] = std::move(names);
}

// Returns nullptr for an enum without a table. EnumToString then gives an empty string, and the
// enum codec writes the number instead of a name.
const std::vector<std::pair<int64_t, std::string>>* TypeRegistry::EnumNames(std::type_index type) {
    Registry& r = Reg();
    auto it = r.enums.find(type);
    return it == r.enums.end() ? nullptr : &it->second;
}

// ---- 2. records -------------------------------------------------------------------------

namespace {
const FieldInfo* FindField(const std::vector<const FieldInfo*>& fields, const std::string& name) {
    for (const FieldInfo* f : fields)
        if (f->name == name) return f;
    return nullptr;
}

// Turns an exception from a codec into an ordinary error on the context. In a strict read that
// context is the field's FieldScope, so the message still gets the field's path.
void ReadFieldGuarded(const FieldInfo& f, void* obj, const Json& j, LoadContext& ctx) {
    try {
        f.read(obj, j, ctx);
    } catch (const std::exception& e) {
        ctx.Error(e.what());
    }
}

// Outside data: every member that reads is kept, every one that does not keeps its value.
void ReadRecordLenientInto(const TypeInfo& info, void* obj, const Json& j, detail::LenientContext& ctx) {
    for (const FieldInfo* f : TypeRegistry::AllFields(info)) {
        // Looks up the type's fields in the document rather than the reverse, which is why unknown
        // members pass unnoticed and absent ones keep their value.
        auto it = j.find(f->name);
        if (it == j.end()) continue;
        detail::PlainSaveContext save;
        // The value is saved as JSON because a codec may change the field before it fails. An
        // array of three ints holding [1, 2, 3] and given [7, "x"] has already taken the 7 when
        // the error comes.
        Json before;
        try {
            before = f->write(obj, save);
        } catch (const std::exception&) {
            before = nullptr;
        }
        // Each member gets its own context, since the list codecs stop once theirs has failed; a
        // shared one would let one bad member cut short the lists after it. As it is a
        // LenientContext, nested records are read leniently too.
        detail::LenientContext sub;
        ReadFieldGuarded(*f, obj, *it, sub);
        // Problems inside a nested record do not fail the member that holds it; they only gain its
        // name. A bad "score" within "cupInfos" is reported as "cupInfos.score: expected an
        // integer".
        for (auto& s : sub.Skipped()) ctx.Skipped().push_back(f->name + "." + s);
        if (sub.Failed()) {
            // Restoring uses a throwaway context, so a problem while putting the old value back is
            // not reported as a second error for the same member.
            detail::LenientContext restore;
            ReadFieldGuarded(*f, obj, before, restore);
            ctx.Skipped().push_back(f->name + ": " + sub.Message());
        }
    }
}
}  // namespace

// Strict unless the context itself is a LenientContext. Members missing from the document keep
// their current values in both modes.
void detail::ReadRecord(const TypeInfo& info, void* obj, const Json& j, LoadContext& ctx) {
    // The record codec hands over an empty TypeInfo when its type was never registered, and this
    // is where that shows up as an error.
    if (info.name.empty()) return ctx.Error("record type is not registered");
    if (!j.is_object()) return ctx.Error("expected an object");
    if (auto* lenient = dynamic_cast<LenientContext*>(&ctx))
        return ReadRecordLenientInto(info, obj, j, *lenient);
    auto fields = TypeRegistry::AllFields(info);
    // Stops at the first failure, with the fields before it already assigned, so the caller must
    // discard the object when the context has failed.
    for (auto it = j.begin(); it != j.end() && !ctx.Failed(); ++it) {
        // The scope wraps the context for this one member. Nested records receive the scope, so
        // each level adds its name to the reported path.
        FieldScope scope(ctx, it.key());
        const FieldInfo* f = FindField(fields, it.key());
        if (!f) return scope.Error("unknown field");
        ReadFieldGuarded(*f, obj, it.value(), scope);
    }
}

// Writes every field, including those still at their defaults, so the result does not show which
// values were changed.
Json detail::WriteRecord(const TypeInfo& info, const void* obj, SaveContext& ctx) {
    Json out = Json::object();
    for (const FieldInfo* f : TypeRegistry::AllFields(info)) out[f->name] = f->write(obj, ctx);
    return out;
}

// Nested records come back here through their codec, so references at any depth are reached. Only
// entries found in the map are replaced.
void detail::RemapRecord(const TypeInfo& info, void* obj, const RemapMap& map) {
    for (const FieldInfo* f : TypeRegistry::AllFields(info)) f->remap(obj, map);
}

// False means that something was skipped, not that nothing was read: the members that did read are
// already in obj. Only a document that is not an object leaves it untouched.
bool detail::ReadRecordLenient(const TypeInfo& info, void* obj, const Json& j, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "expected an object";
        return false;
    }
    LenientContext ctx;
    ReadRecordLenientInto(info, obj, j, ctx);
    if (ctx.Skipped().empty()) {
        if (error) error->clear();
        return true;
    }
    if (error) {
        error->clear();
        // Joins all skipped members into one line, such as "score: expected an integer; coin:
        // expected an integer".
        for (auto& s : ctx.Skipped()) *error += (error->empty() ? "" : "; ") + s;
    }
    return false;
}

// A failed write is logged and gives an empty object, so the caller gets no exception and cannot
// tell the failure from the result alone.
Json detail::WriteRecordPlain(const TypeInfo& info, const void* obj) {
    PlainSaveContext ctx;
    try {
        return WriteRecord(info, obj, ctx);
    } catch (const std::exception& e) {
        Log::Error("serial", "writing a {} failed: {}", info.name, e.what());
        return Json::object();
    }
}

// ---- 3. float codecs, quaternions and colours -------------------------------------------

Json detail::FloatJson(float v) {
    if (!std::isfinite(v)) return 0.0;  // JSON has no NaN or infinity
    if (v == 0.0f) return 0.0;          // no "-0"
    char buf[32];
    // Without a precision argument, to_chars gives the shortest text that reads back as the same
    // float. Parsing that text as a double makes 0.1f come out as 0.1; a plain cast would carry
    // the float's error into the file, as 0.10000000149.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

// Needs room for n floats at out. Entries before a bad one are already written when it fails, so
// the callers read into a local array and assign only on success.
bool detail::ReadFloats(const Json& j, float* out, int n, LoadContext& ctx) {
    if (!j.is_array() || j.size() != static_cast<size_t>(n)) {
        ctx.Error(fmt::format("expected a list of {} numbers", n));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            ctx.Error(fmt::format("expected a list of {} numbers", n));
            return false;
        }
        if (!detail::ReadFinite(j[static_cast<size_t>(i)].get<double>(), out[i], ctx)) return false;
    }
    return true;
}

// On failure out keeps its old value. For example, 1e39 is a valid double but lies beyond the
// largest float, about 3.4e38.
bool detail::ReadFinite(double d, float& out, LoadContext& ctx) {
    // A number past the float range becomes infinite, and one infinity spreads through every
    // transform and body it touches: refuse it here, where the file and field are known.
    const float f = static_cast<float>(d);
    if (!std::isfinite(f)) {
        ctx.Error(fmt::format("{} is not a finite float", d));
        return false;
    }
    out = f;
    return true;
}

bool detail::ReadFinite(double d, double& out, LoadContext& ctx) {
    if (!std::isfinite(d)) {
        ctx.Error(fmt::format("{} is not a finite number", d));
        return false;
    }
    out = d;
    return true;
}

namespace {
// The order of the values is the file format: each writer below must list its members in the order
// the matching Read takes them.
Json Floats(std::initializer_list<float> values) {
    Json a = Json::array();
    for (float v : values) a.push_back(detail::FloatJson(v));
    return a;
}
}  // namespace

Json Codec<Vector2>::Write(const Vector2& v, SaveContext&) {
    return Floats({v.x, v.y});
}
Json Codec<Vector3>::Write(const Vector3& v, SaveContext&) {
    return Floats({v.x, v.y, v.z});
}
Json Codec<Vector4>::Write(const Vector4& v, SaveContext&) {
    return Floats({v.x, v.y, v.z, v.w});
}
Json Codec<Rect>::Write(const Rect& v, SaveContext&) {
    return Floats({v.x, v.y, v.width, v.height});
}

// The length of the list picks the form: four numbers are a quaternion, three are Euler angles in
// degrees. v changes only when the whole list is good.
void Codec<Quaternion>::Read(const Json& j, Quaternion& v, LoadContext& ctx) {
    float f[4];
    if (j.is_array() && j.size() == 4) {
        if (!detail::ReadFloats(j, f, 4, ctx)) return;
        Quaternion q{f[0], f[1], f[2], f[3]};
        // The dot product is the squared length, so this refuses anything shorter than 1e-6, where
        // normalizing would divide by almost nothing.
        if (Quaternion::Dot(q, q) < 1e-12f) return ctx.Error("a rotation of length zero");
        v = q.Normalized();
        return;
    }
    if (!j.is_array() || j.size() != 3) return ctx.Error("expected Euler angles [x, y, z] or [x, y, z, w]");
    if (detail::ReadFloats(j, f, 3, ctx)) v = Quaternion::Euler(f[0], f[1], f[2]);
}

// Writes the three-number form, so a rotation read from four numbers is saved as Euler angles.
Json Codec<Quaternion>::Write(const Quaternion& v, SaveContext&) {
    Vector3 e = v.EulerAngles();
    // Angles read back in [0, 360); write whole-ish values without the float noise.
    auto tidy = [](float a) {
        // Rounds to thousandths of a degree: 89.99999 is written as 90.
        float r = std::round(a * 1000.0f) / 1000.0f;
        if (std::fabs(a - r) < 1e-3f) a = r;
        // Has to follow the rounding, which can itself reach the limit: 359.9999 becomes 360 and
        // is then written as 0.
        if (a >= 360.0f) a -= 360.0f;
        return a;
    };
    return Floats({tidy(e.x), tidy(e.y), tidy(e.z)});
}

namespace {
// Reads two hex digits at the given position without a bounds check; the caller tests the length
// first. "80" gives 128 / 255, about 0.502.
bool HexByte(std::string_view s, size_t at, float& out) {
    unsigned value = 0;
    auto res = std::from_chars(s.data() + at, s.data() + at + 2, value, 16);
    // from_chars stops at the first character that does not fit and still reports success, so "4g"
    // would pass as 4 without the check on the end pointer.
    if (res.ec != std::errc() || res.ptr != s.data() + at + 2) return false;
    out = static_cast<float>(value) / 255.0f;
    return true;
}
}  // namespace

void Codec<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        Color c;
        // The length test comes first so that the HexByte calls stay within the string. They fill
        // a local colour, since a bad later digit would otherwise leave v half changed.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' && HexByte(s, 1, c.r) &&
                  HexByte(s, 3, c.g) && HexByte(s, 5, c.b) && (s.size() == 7 || HexByte(s, 7, c.a));
        if (!ok) return ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = c;
        return;
    }
    float f[4] = {0, 0, 0, 1};
    if (j.is_array() && j.size() == 3) {
        if (detail::ReadFloats(j, f, 3, ctx)) v = Color{f[0], f[1], f[2], 1.0f};
        return;
    }
    if (j.is_array() && j.size() == 4) {
        if (detail::ReadFloats(j, f, 4, ctx)) v = Color{f[0], f[1], f[2], f[3]};
        return;
    }
    ctx.Error("expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
}

Json Codec<Color>::Write(const Color& v, SaveContext&) {
    return Floats({v.r, v.g, v.b, v.a});
}

// ---- 4. object references ---------------------------------------------------------------

namespace {
// Returns the first match in component order. A component of a derived class matches as well, and
// with several of one type the later ones cannot be named this way.
Component* ComponentOfType(const GameObject* go, const TypeInfo& info) {
    for (auto& c : go->Components())
        if (info.isInstance && info.isInstance(c.get())) return c.get();
    return nullptr;
}
}  // namespace

// A nullptr result has two meanings: a written null, which is valid, or a failure already
// reported. The Ref codec tells them apart by asking ctx.Failed().
Object* detail::ReadObjectRef(const Json& j, LoadContext& ctx, bool wantComponent) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) {
        ctx.Error(R"(expected {"ref": id}, {"asset": "path"} or null)");
        return nullptr;
    }
    Object* found = nullptr;
    if (auto ref = j.find("ref"); ref != j.end()) {
        // Extra members are refused, so an object with both "ref" and "asset" is an error rather
        // than a silent choice between them.
        if (j.size() != 1 || !ref->is_number_integer()) {
            ctx.Error(R"(expected {"ref": id})");
            return nullptr;
        }
        int64_t id = ref->get<int64_t>();
        found = ctx.ResolveId(id);
        if (!found) {
            ctx.Error(fmt::format("dangling reference {}", id));
            return nullptr;
        }
    } else if (auto asset = j.find("asset"); asset != j.end()) {
        auto comp = j.find("component");
        // Two members are accepted only when the second is "component" with a string value, so a
        // misspelt key is reported instead of ignored.
        if (!asset->is_string() || j.size() > 2 ||
            (j.size() == 2 && (comp == j.end() || !comp->is_string()))) {
            ctx.Error(R"(expected {"asset": "path"} or {"asset": "path", "component": "Type"})");
            return nullptr;
        }
        const std::string& path = asset->get_ref<const std::string&>();
        GameObject* root = ctx.ResolveTemplate(path);
        if (!root) {
            ctx.Error(fmt::format("missing template \"{}\"", path));
            return nullptr;
        }
        found = root;
        if (comp != j.end()) {
            const std::string& typeName = comp->get_ref<const std::string&>();
            const TypeInfo* info = TypeRegistry::Find(typeName);
            // Transform is taken straight from the root, so the name works whether or not that
            // type is in the registry.
            if (typeName == "Transform") {
                found = root->GetTransform();
            } else if (!info || !info->isComponent) {
                ctx.Error(fmt::format("unknown component type \"{}\"", typeName));
                return nullptr;
            } else {
                found = ComponentOfType(root, *info);
                if (!found) {
                    ctx.Error(fmt::format("template \"{}\" has no {}", path, typeName));
                    return nullptr;
                }
            }
        }
    } else {
        ctx.Error(R"(expected {"ref": id}, {"asset": "path"} or null)");
        return nullptr;
    }
    // An object's id stands for its Transform where a component is wanted, as the writer
    // never gives Transforms ids of their own.
    if (wantComponent)
        if (auto* go = dynamic_cast<GameObject*>(found)) return go->GetTransform();
    // Without wantComponent the object itself is returned. With it, the Ref codec may get a
    // Transform where it wants another type, and then looks for that component on the Transform's
    // object.
    return found;
}

Json detail::WriteObjectRef(const Object* o, SaveContext& ctx) {
    if (!o) return nullptr;
    int64_t id = ctx.IdOf(o);
    // An id of 0 is valid; only negative ones mean outside the tree. The JSON library reads a list
    // of name and value pairs as an object, so this gives {"ref": 7} and not an array.
    if (id >= 0) return Json{{"ref", id}};
    // Outside the tree: a template root or one of its root's components stays a template reference.
    const GameObject* go = dynamic_cast<const GameObject*>(o);
    const Component* c = dynamic_cast<const Component*>(o);
    // A component is located through the object that owns it, because template paths are looked up
    // by object.
    if (c) go = c->GetGameObject();
    std::string path = go ? Resources::TemplatePath(go) : std::string();
    if (path.empty()) {
        Log::Warning("serial", "reference to \"{}\" points outside the saved objects; written as null",
                     o->Name());
        return nullptr;
    }
    // No component name is needed for a Transform: when a component is wanted, ReadObjectRef turns
    // a bare template path into the root's Transform.
    if (!c || dynamic_cast<const Transform*>(c)) return Json{{"asset", path}};
    const TypeInfo* info = TypeRegistry::Of(c);
    if (!info) return nullptr;
    return Json{{"asset", path}, {"component", info->name}};
}

// A nullptr for an object missing from the map means "not part of the copy", not "clear it". The
// Ref codec then leaves the reference as it was, which is how links to objects outside the
// original survive cloning.
Object* detail::RemapObject(const Object* o, const RemapMap& map) {
    if (!o) return nullptr;
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace engine
