/*
 * Reads a bridge value back as a C++ type, names its kind and prints it. The As readers test which
 * alternative the variant holds and answer nullopt, or a null pointer for objects and proxies,
 * when it is another one, so a caller can probe a value without an exception. Numeric readers
 * build on AsLong and only ever widen. TypeName and ToString visit the variant with one overload
 * per alternative, so a kind added to Storage has to be handled in both.
 */
#include "engine/android/JavaValue.h"

#include <fmt/format.h>

#include "engine/android/AndroidJavaProxy.h"

namespace engine {

std::optional<bool> JavaValue::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

std::optional<int32_t> JavaValue::AsInt() const {
    // Matches the exact alternative, so a long is refused even when it would fit: 5 held as
    // int64_t gives nullopt.
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    return std::nullopt;
}

std::optional<int64_t> JavaValue::AsLong() const {
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    if (auto* l = std::get_if<int64_t>(&v_)) return *l;
    return std::nullopt;
}

std::optional<float> JavaValue::AsFloat() const {
    if (auto* f = std::get_if<float>(&v_)) return *f;
    // Large integers round here: int 16777217 becomes 16777216.0f. A held double is not narrowed
    // and gives nullopt.
    if (auto l = AsLong()) return static_cast<float>(*l);
    return std::nullopt;
}

std::optional<double> JavaValue::AsDouble() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    // Integers skip AsFloat on purpose of precision: through AsLong, int 16777217 stays exact in a
    // double.
    if (auto* f = std::get_if<float>(&v_)) return *f;
    if (auto l = AsLong()) return static_cast<double>(*l);
    return std::nullopt;
}

std::optional<std::string> JavaValue::AsString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return std::nullopt;
}

JavaObjectPtr JavaValue::AsObject() const {
    if (auto* o = std::get_if<JavaObjectPtr>(&v_)) return *o;
    return nullptr;
}

JavaProxyPtr JavaValue::AsProxy() const {
    if (auto* p = std::get_if<JavaProxyPtr>(&v_)) return *p;
    return nullptr;
}

std::string JavaValue::TypeName() const {
    struct Visit {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return "boolean"; }
        std::string operator()(int32_t) const { return "int"; }
        std::string operator()(int64_t) const { return "long"; }
        std::string operator()(float) const { return "float"; }
        std::string operator()(double) const { return "double"; }
        std::string operator()(const std::string&) const { return "String"; }
        // The constructors store a null pointer as the null alternative, so the pointer is
        // dereferenced without a test.
        std::string operator()(const JavaObjectPtr& o) const { return o->className; }
        std::string operator()(const JavaProxyPtr& p) const { return p->InterfaceName(); }
    };
    return std::visit(Visit{}, v_);
}

std::string JavaValue::ToString() const {
    struct Visit {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t l) const { return std::to_string(l); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const JavaObjectPtr& o) const {
            // The id prints in hex: class "a.B" with id 255 gives "a.B@ff".
            return fmt::format("{}@{:x}", o->className, o->id);
        }
        std::string operator()(const JavaProxyPtr& p) const { return "Proxy<" + p->InterfaceName() + ">"; }
    };
    return std::visit(Visit{}, v_);
}

}  // namespace engine
