#pragma once
// Reflection of component fields and plain records, written once next to each type:
//
//   // in LevelUnit.cpp, inside namespace Crashline
//   ENGINE_COMPONENT(LevelUnit) {
//       t.Field("levelID", &LevelUnit::levelID)
//        .Field("timeLimit", &LevelUnit::timeLimit)
//        .Field("cupInfos", &LevelUnit::cupInfos);
//   }
//   ENGINE_RECORD(CupInfo) { t.Field("score", &CupInfo::score).Field("coin", &CupInfo::coin); }
//   ENGINE_ENUM(LevelUnit::LevelModel, {{LevelUnit::LevelModel::Story, "Story"}, ...});
//
// Field types: bool, int, int64_t, float, double, std::string, registered enums (by name or
// number), Vector2/3/4, Quaternion (Euler degrees [x, y, z] or [x, y, z, w]), Color
// ([r, g, b, a] or "#RRGGBB[AA]"), Rect, registered records, std::vector and std::array of
// these, Ref<T> to objects and components in the same file ({"ref": id}) or to a template
// ({"asset": "Protos/Car/Car1"}), and Asset<A> by resource path ("Sprites/cup_3").
// The same table reads and writes JSON and copies fields when Instantiate clones an object.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/serial/Asset.h"
#include "engine/serial/JsonFwd.h"
#include "engine/serial/Resources.h"

namespace engine {

class GameObject;

/// What a reader needs while it reads one file: ids of the file's objects and components,
/// templates by path, and where to report the first error.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    /// The object or component with this id in the file being read; nullptr if none.
    virtual Object* ResolveId(int64_t id) = 0;
    virtual GameObject* ResolveTemplate(const std::string& path) = 0;
    /// Records an error at the current field; the reader stops and nothing is kept.
    virtual void Error(const std::string& message) = 0;
    virtual bool Failed() const = 0;
};

/// What a writer needs: ids for objects and components inside the tree being written.
class SaveContext {
  public:
    virtual ~SaveContext() = default;
    /// Id of an object or component in the tree, or -1 when outside it.
    virtual int64_t IdOf(const Object* obj) = 0;
};

/// Old object or component -> its clone, while Instantiate remaps references.
using RemapMap = std::unordered_map<const Object*, Object*>;

template <class V, class Enable = void>
struct Codec;  // Read(const Json&, V&, LoadContext&), Write(const V&, SaveContext&) -> Json, Remap(V&, const
               // RemapMap&)

struct FieldInfo {
    std::string name;
    std::function<void(void* obj, const Json& j, LoadContext& ctx)> read;
    std::function<Json(const void* obj, SaveContext& ctx)> write;
    std::function<void(void* dst, const void* src)> copy;
    std::function<void(void* obj, const RemapMap& map)> remap;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index base = typeid(void);  // a registered base whose fields come first, or void
    bool isComponent = false;
    std::vector<FieldInfo> fields;
    std::function<std::unique_ptr<Component>()> create;  // components only
    std::function<bool(const Component*)> isInstance;    // components only
};

class TypeRegistry {
  public:
    static TypeInfo& Add(const std::string& name, std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    /// The most derived registered type of a live component (by its dynamic type), or nullptr.
    static const TypeInfo* Of(const Component* c);
    /// The type's fields, bases' first.
    static std::vector<const FieldInfo*> AllFields(const TypeInfo& info);
    static std::vector<const TypeInfo*> All();

    static void AddEnum(std::type_index type, std::vector<std::pair<int64_t, std::string>> names);
    static const std::vector<std::pair<int64_t, std::string>>* EnumNames(std::type_index type);
};

/// Name of an enumerator from its registered table ("" when unknown).
template <class E>
std::string EnumToString(E v) {
    if (auto* names = TypeRegistry::EnumNames(typeid(E)))
        for (auto& [value, name] : *names)
            if (value == static_cast<int64_t>(v)) return name;
    return {};
}
/// Enumerator by name; false when the name is not in the table.
template <class E>
bool EnumFromString(std::string_view s, E& out) {
    if (auto* names = TypeRegistry::EnumNames(typeid(E)))
        for (auto& [value, name] : *names)
            if (name == s) {
                out = static_cast<E>(value);
                return true;
            }
    return false;
}

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    TypeBuilder& Field(const char* name, V T::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* obj, const Json& j, LoadContext& ctx) {
            Codec<V>::Read(j, static_cast<T*>(obj)->*member, ctx);
        };
        f.write = [member](const void* obj, SaveContext& ctx) {
            return Codec<V>::Write(static_cast<const T*>(obj)->*member, ctx);
        };
        f.copy = [member](void* dst, const void* src) {
            static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
        };
        f.remap = [member](void* obj, const RemapMap& map) {
            Codec<V>::Remap(static_cast<T*>(obj)->*member, map);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// Fields of a registered base class come before this type's own.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = typeid(B);
        return *this;
    }
    /// A method that Invoke and CallMethod can run by name.
    TypeBuilder& Method(const char* name, void (T::*method)()) {
        if constexpr (std::is_base_of_v<Behaviour, T>) Behaviour::RegisterMethod<T>(name, method);
        return *this;
    }

  private:
    TypeInfo& info_;
};

namespace detail {
std::string ShortTypeName(std::string_view qualified);

template <class T>
void RegisterComponentType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeRegistry::Add(ShortTypeName(name), typeid(T));
    info.isComponent = true;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] {
            auto c = std::unique_ptr<Component>(new T());
            c->SetHooks(detail::HooksOf<T>());
            return c;
        };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    TypeBuilder<T> b(info);
    reflect(b);
}
template <class T>
void RegisterRecordType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeRegistry::Add(ShortTypeName(name), typeid(T));
    TypeBuilder<T> b(info);
    reflect(b);
}
}  // namespace detail

// ---- codecs ---------------------------------------------------------------------------

namespace detail {
void ReadRecord(const TypeInfo& info, void* obj, const Json& j, LoadContext& ctx);
Json WriteRecord(const TypeInfo& info, const void* obj, SaveContext& ctx);
void RemapRecord(const TypeInfo& info, void* obj, const RemapMap& map);
bool ReadFloats(const Json& j, float* out, int n, LoadContext& ctx);
/// `d` as a float or double; a value that is not finite in that type is an error naming it.
bool ReadFinite(double d, float& out, LoadContext& ctx);
bool ReadFinite(double d, double& out, LoadContext& ctx);
Object* RemapObject(const Object* o, const RemapMap& map);
Object* ReadObjectRef(const Json& j, LoadContext& ctx, bool wantComponent);
Json WriteObjectRef(const Object* o, SaveContext& ctx);
}  // namespace detail

template <>
struct Codec<bool> {
    static void Read(const Json& j, bool& v, LoadContext& ctx) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = j.get<int64_t>() != 0;
        else
            ctx.Error("expected a boolean");
    }
    static Json Write(const bool& v, SaveContext&) { return v; }
    static void Remap(bool&, const RemapMap&) {}
};

template <class V>
struct Codec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void Read(const Json& j, V& v, LoadContext& ctx) {
        if constexpr (std::is_integral_v<V>) {
            // Out-of-range numbers are errors, never silently wrapped (long double holds every
            // 64-bit bound exactly).
            using L = std::numeric_limits<V>;
            auto fits = [](long double d) {
                return d >= static_cast<long double>(L::min()) && d <= static_cast<long double>(L::max());
            };
            if (j.is_number_unsigned()) {
                uint64_t u = j.get<uint64_t>();
                if (fits(static_cast<long double>(u)))
                    v = static_cast<V>(u);
                else
                    ctx.Error("integer out of range");
            } else if (j.is_number_integer()) {
                int64_t i = j.get<int64_t>();
                if (fits(static_cast<long double>(i)))
                    v = static_cast<V>(i);
                else
                    ctx.Error("integer out of range");
            } else if (j.is_number_float()) {
                double d = j.get<double>();
                if (std::trunc(d) == d && fits(static_cast<long double>(d)))
                    v = static_cast<V>(d);
                else
                    ctx.Error("expected an integer");
            } else {
                ctx.Error("expected an integer");
            }
        } else {
            if (!j.is_number()) return ctx.Error("expected a number");
            detail::ReadFinite(j.get<double>(), v, ctx);
        }
    }
    static Json Write(const V& v, SaveContext&) { return v; }
    static void Remap(V&, const RemapMap&) {}
};

template <>
struct Codec<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext& ctx) {
        if (j.is_string())
            v = j.get<std::string>();
        else
            ctx.Error("expected a string");
    }
    static Json Write(const std::string& v, SaveContext&) { return v; }
    static void Remap(std::string&, const RemapMap&) {}
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, LoadContext& ctx) {
        if (j.is_number_integer())
            v = static_cast<E>(j.get<int64_t>());
        else if (j.is_string()) {
            if (!EnumFromString(j.get<std::string>(), v))
                ctx.Error("unknown name \"" + j.get<std::string>() + "\"");
        } else
            ctx.Error("expected an enumerator name");
    }
    static Json Write(const E& v, SaveContext&) {
        std::string n = EnumToString(v);
        if (!n.empty()) return n;
        return static_cast<int64_t>(v);
    }
    static void Remap(E&, const RemapMap&) {}
};

#define ENGINE_FLOAT_CODEC(T, N, ...)                                 \
    template <>                                                       \
    struct Codec<T> {                                                 \
        static void Read(const Json& j, T& v, LoadContext& ctx) {     \
            float f[N];                                               \
            if (detail::ReadFloats(j, f, N, ctx)) v = T{__VA_ARGS__}; \
        }                                                             \
        static Json Write(const T& v, SaveContext&);                  \
        static void Remap(T&, const RemapMap&) {}                     \
    };
ENGINE_FLOAT_CODEC(Vector2, 2, f[0], f[1])
ENGINE_FLOAT_CODEC(Vector3, 3, f[0], f[1], f[2])
ENGINE_FLOAT_CODEC(Vector4, 4, f[0], f[1], f[2], f[3])
ENGINE_FLOAT_CODEC(Rect, 4, f[0], f[1], f[2], f[3])
#undef ENGINE_FLOAT_CODEC

template <>
struct Codec<Quaternion> {
    static void Read(const Json& j, Quaternion& v, LoadContext& ctx);
    static Json Write(const Quaternion& v, SaveContext&);
    static void Remap(Quaternion&, const RemapMap&) {}
};

template <>
struct Codec<Color> {
    static void Read(const Json& j, Color& v, LoadContext& ctx);
    static Json Write(const Color& v, SaveContext&);
    static void Remap(Color&, const RemapMap&) {}
};

template <class E>
struct Codec<std::vector<E>> {
    static void Read(const Json& j, std::vector<E>& v, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected a list");
        std::vector<E> out(j.size());
        for (size_t i = 0; i < j.size() && !ctx.Failed(); ++i) Codec<E>::Read(j[i], out[i], ctx);
        if (!ctx.Failed()) v = std::move(out);
    }
    static Json Write(const std::vector<E>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (const E& e : v) a.push_back(Codec<E>::Write(e, ctx));
        return a;
    }
    static void Remap(std::vector<E>& v, const RemapMap& map) {
        for (E& e : v) Codec<E>::Remap(e, map);
    }
};

template <class E, size_t N>
struct Codec<std::array<E, N>> {
    static void Read(const Json& j, std::array<E, N>& v, LoadContext& ctx) {
        if (!j.is_array() || j.size() > N)
            return ctx.Error("expected a list of at most " + std::to_string(N));
        for (size_t i = 0; i < j.size() && !ctx.Failed(); ++i) Codec<E>::Read(j[i], v[i], ctx);
    }
    static Json Write(const std::array<E, N>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (const E& e : v) a.push_back(Codec<E>::Write(e, ctx));
        return a;
    }
    static void Remap(std::array<E, N>& v, const RemapMap& map) {
        for (E& e : v) Codec<E>::Remap(e, map);
    }
};

template <class T>
struct Codec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        Object* o =
            detail::ReadObjectRef(j, ctx, std::is_base_of_v<Component, T> && !std::is_same_v<T, Object>);
        if (ctx.Failed()) return;
        if (!o) {
            v = nullptr;
            return;
        }
        T* t = dynamic_cast<T*>(o);
        // An object's id (or a template instance's) where a component is wanted names that
        // object's component of the wanted type.
        if (!t)
            if (auto* tr = dynamic_cast<Transform*>(o))
                if constexpr (std::is_base_of_v<Component, T>)
                    t = tr->GetGameObject()->template GetComponent<T>();
        if (!t) return ctx.Error("reference of the wrong type");
        v = t;
    }
    static Json Write(const Ref<T>& v, SaveContext& ctx) { return detail::WriteObjectRef(v.Get(), ctx); }
    static void Remap(Ref<T>& v, const RemapMap& map) {
        if (Object* o = detail::RemapObject(v.Get(), map)) v = dynamic_cast<T*>(o);
    }
};

template <class A>
struct Codec<Asset<A>> {
    static void Read(const Json& j, Asset<A>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) return ctx.Error("expected a resource path");
        std::string path = j.get<std::string>();
        if (path.empty()) {
            v = {};
            return;
        }
        auto a = Resources::Load<A>(path);
        if (!a) return ctx.Error("missing asset \"" + path + "\"");
        v = Asset<A>(path, a);
    }
    static Json Write(const Asset<A>& v, SaveContext&) {
        return v.path.empty() ? Json(nullptr) : Json(v.path);
    }
    static void Remap(Asset<A>&, const RemapMap&) {}
};

namespace detail {
// Containers and handles have codecs of their own; without this the record codec below
// would match them too and every such field would be ambiguous.
template <class T>
struct HasOwnCodec : std::false_type {};
template <class E, class Al>
struct HasOwnCodec<std::vector<E, Al>> : std::true_type {};
template <class E, size_t N>
struct HasOwnCodec<std::array<E, N>> : std::true_type {};
template <class T>
struct HasOwnCodec<Ref<T>> : std::true_type {};
template <class A>
struct HasOwnCodec<Asset<A>> : std::true_type {};
template <class V>
struct HasOwnCodec<Tracked<V>> : std::true_type {};
}  // namespace detail

/// A tracked field reads and writes as its value (scene files do not see the wrapper).
template <class V>
struct Codec<Tracked<V>> {
    static void Read(const Json& j, Tracked<V>& v, LoadContext& ctx) {
        V value = v;
        Codec<V>::Read(j, value, ctx);
        v = std::move(value);
    }
    static Json Write(const Tracked<V>& v, SaveContext& ctx) { return Codec<V>::Write(v(), ctx); }
    static void Remap(Tracked<V>& v, const RemapMap& map) {
        V value = v;
        Codec<V>::Remap(value, map);
        v = std::move(value);
    }
};

/// Registered records (ENGINE_RECORD) read and write as JSON objects.
template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && std::is_default_constructible_v<R> &&
                                 !std::is_base_of_v<Object, R> && !detail::HasOwnCodec<R>::value>> {
    static const TypeInfo& Info() {
        const TypeInfo* info = TypeRegistry::Find(typeid(R));
        if (!info) {
            static TypeInfo empty;
            return empty;
        }
        return *info;
    }
    static void Read(const Json& j, R& v, LoadContext& ctx) { detail::ReadRecord(Info(), &v, j, ctx); }
    static Json Write(const R& v, SaveContext& ctx) { return detail::WriteRecord(Info(), &v, ctx); }
    static void Remap(R& v, const RemapMap& map) { detail::RemapRecord(Info(), &v, map); }
};

/// Reads a registered record from JSON text outside any scene file (web answers, stored copies).
/// Unknown members are ignored; members of the wrong type keep their defaults and are reported.
namespace detail {
bool ReadRecordLenient(const TypeInfo& info, void* obj, const Json& j, std::string* error);
Json WriteRecordPlain(const TypeInfo& info, const void* obj);
}  // namespace detail
template <class R>
bool RecordFromJson(const Json& j, R& out, std::string* error = nullptr) {
    const TypeInfo* info = TypeRegistry::Find(typeid(R));
    if (!info) {
        if (error) *error = "type not registered";
        return false;
    }
    return detail::ReadRecordLenient(*info, &out, j, error);
}
template <class R>
Json RecordToJson(const R& r) {
    const TypeInfo* info = TypeRegistry::Find(typeid(R));
    return info ? detail::WriteRecordPlain(*info, &r) : Json::object();
}

}  // namespace engine

#define ENGINE_COMPONENT(Type)                                                         \
    static void Reflect_##Type(::engine::TypeBuilder<Type>& t);                        \
    [[maybe_unused]] static const bool reflected_##Type =                              \
        (::engine::detail::RegisterComponentType<Type>(#Type, &Reflect_##Type), true); \
    static void Reflect_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& t)

#define ENGINE_RECORD(Type)                                                               \
    static void ReflectRecord_##Type(::engine::TypeBuilder<Type>& t);                     \
    [[maybe_unused]] static const bool reflectedRecord_##Type =                           \
        (::engine::detail::RegisterRecordType<Type>(#Type, &ReflectRecord_##Type), true); \
    static void ReflectRecord_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& t)

/// ENGINE_ENUM(Name, Type, {{Type::A, "A"}, {Type::B, "B"}}) — Name is a plain identifier.
#define ENGINE_ENUM(Name, Type, ...)                                               \
    [[maybe_unused]] static const bool reflectedEnum_##Name = [] {                 \
        std::vector<std::pair<Type, std::string>> table = __VA_ARGS__;             \
        std::vector<std::pair<int64_t, std::string>> names;                        \
        for (auto& [v, n] : table) names.emplace_back(static_cast<int64_t>(v), n); \
        ::engine::TypeRegistry::AddEnum(typeid(Type), std::move(names));           \
        return true;                                                               \
    }()
