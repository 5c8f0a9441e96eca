#pragma once
// Values crossing the Android bridge: arguments, results and fields. A small variant of
// what Java methods take and give (null, boolean, int, long, float, double, String, an
// object, or one of our listener proxies), plus the exception-like error a call can end
// with. Java exceptions never become C++ exceptions: they come back as a JavaResult.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class AndroidJavaProxy;
struct JavaObject;
using JavaObjectPtr = std::shared_ptr<JavaObject>;
using JavaProxyPtr = std::shared_ptr<AndroidJavaProxy>;

class JavaValue {
  public:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                                 JavaObjectPtr, JavaProxyPtr>;

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : v_(v) {}
    JavaValue(int v) : v_(static_cast<int32_t>(v)) {}
    JavaValue(long v) : v_(static_cast<int64_t>(v)) {}
    JavaValue(long long v) : v_(static_cast<int64_t>(v)) {}
    JavaValue(float v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(const char* v) : v_(std::string(v ? v : "")) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(std::string_view v) : v_(std::string(v)) {}
    JavaValue(JavaObjectPtr v) {
        if (v) v_ = std::move(v);
    }
    template <class P>
    requires std::is_base_of_v<AndroidJavaProxy, P> JavaValue(std::shared_ptr<P> v) {
        if (v) v_ = JavaProxyPtr(std::move(v));
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(v_);
    }
    /// The value as that type, with Java's widening (int -> long -> float -> double);
    /// nullopt when it is another kind.
    std::optional<bool> AsBool() const;
    std::optional<int32_t> AsInt() const;
    std::optional<int64_t> AsLong() const;
    std::optional<float> AsFloat() const;
    std::optional<double> AsDouble() const;
    /// Strings as they are; null as nullopt.
    std::optional<std::string> AsString() const;
    JavaObjectPtr AsObject() const;
    JavaProxyPtr AsProxy() const;

    /// "null", "boolean", "int", "long", "float", "double", "String", the class name of an
    /// object, or the interface of a proxy.
    std::string TypeName() const;
    /// What Java's String.valueOf would print (objects print their class and id).
    std::string ToString() const;

    const Storage& Raw() const { return v_; }
    bool operator==(const JavaValue& other) const { return v_ == other.v_; }

  private:
    Storage v_;
};

using JavaArgs = std::vector<JavaValue>;

/// A live Java object (simulated on desktop). Fields hold the simulated class's
/// per-instance state; `native` may hold C++ state of the simulated class.
struct JavaObject {
    std::string className;
    uint64_t id = 0;
    std::map<std::string, JavaValue, std::less<>> fields;
    std::shared_ptr<void> native;
};

/// A thrown Java exception: its class ("java.lang.IllegalStateException") and message.
struct JavaException {
    std::string className;
    std::string message;
    std::string ToString() const { return message.empty() ? className : className + ": " + message; }
};

/// What a bridge call gives: a value, or the exception it ended with.
struct JavaResult {
    JavaValue value;
    std::optional<JavaException> exception;

    bool Ok() const { return !exception.has_value(); }
    static JavaResult Throw(std::string className, std::string message) {
        return {{}, JavaException{std::move(className), std::move(message)}};
    }
};

}  // namespace engine
