#pragma once
// The Android bridge as game code sees it: classes and objects by name, static and
// instance calls, fields and the current activity.
//
//   engine::AndroidJavaClass player("com.unity3d.player.UnityPlayer");
//   auto activity = player.GetStatic<engine::AndroidJavaObject>("currentActivity");
//   engine::AndroidJavaObject tool("com.orvo.game.AndroidADTool");
//   std::string sha1 = tool.Call<std::string>("GetSHA1", activity);
//   int64_t ms = engine::AndroidJavaClass("android.os.SystemClock").CallStatic<int64_t>("elapsedRealtime");
//
// A call that ends in a Java exception logs it (module "android") and returns the
// result type's default (0, false, "", a null object); the exception itself is kept in
// LastException() and in the full JavaResult of CallResult/CallStaticResult. Nothing throws.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/android/AndroidBackend.h"
#include "engine/android/AndroidJavaProxy.h"
#include "engine/android/JavaValue.h"

namespace engine {

class AndroidJavaObject;

namespace detail {

JavaValue ToJava(const AndroidJavaObject& v);
inline JavaValue ToJava(JavaValue v) {
    return v;
}
inline JavaValue ToJava(std::nullptr_t) {
    return {};
}
inline JavaValue ToJava(bool v) {
    return v;
}
inline JavaValue ToJava(int v) {
    return v;
}
inline JavaValue ToJava(long v) {
    return v;
}
inline JavaValue ToJava(long long v) {
    return v;
}
inline JavaValue ToJava(float v) {
    return v;
}
inline JavaValue ToJava(double v) {
    return v;
}
inline JavaValue ToJava(const char* v) {
    return v;
}
inline JavaValue ToJava(std::string v) {
    return v;
}
inline JavaValue ToJava(std::string_view v) {
    return v;
}
inline JavaValue ToJava(JavaObjectPtr v) {
    return v;
}
template <class P>
requires std::is_base_of_v<AndroidJavaProxy, P> JavaValue ToJava(std::shared_ptr<P> v) {
    return JavaValue(std::move(v));
}
/// A plain function becomes a java.lang.Runnable.
JavaValue ToJava(std::function<void()> run);
template <class F>
requires(std::is_invocable_r_v<void, F&> && !std::is_same_v<std::decay_t<F>, std::function<void()>>) JavaValue
    ToJava(F&& run) {
    return ToJava(std::function<void()>(std::forward<F>(run)));
}

template <class... A>
JavaArgs Pack(A&&... args) {
    JavaArgs out;
    out.reserve(sizeof...(A));
    (out.push_back(ToJava(std::forward<A>(args))), ...);
    return out;
}

void Report(const JavaResult& r, std::string_view what);
void ReportType(const JavaValue& v, std::string_view expected, std::string_view what);

template <class R>
R FromJava(const JavaResult& r, std::string_view what);

}  // namespace detail

class AndroidJavaObject {
  public:
    /// A null object.
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(JavaObjectPtr object);
    /// `new className(args...)`; a null object (with the exception logged) when it fails.
    template <class... A>
    explicit AndroidJavaObject(std::string_view className, A&&... args) {
        Construct(className, detail::Pack(std::forward<A>(args)...));
    }

    template <class R = void, class... A>
    R Call(std::string_view method, A&&... args) const {
        return detail::FromJava<R>(CallResult(method, detail::Pack(std::forward<A>(args)...)), method);
    }
    template <class R = void, class... A>
    R CallStatic(std::string_view method, A&&... args) const {
        return detail::FromJava<R>(CallStaticResult(method, detail::Pack(std::forward<A>(args)...)), method);
    }
    template <class R>
    R Get(std::string_view field) const {
        return detail::FromJava<R>(GetResult(field), field);
    }
    template <class R>
    R GetStatic(std::string_view field) const {
        return detail::FromJava<R>(GetStaticResult(field), field);
    }
    template <class V>
    void Set(std::string_view field, V&& value) const {
        detail::Report(SetResult(field, detail::ToJava(std::forward<V>(value))), field);
    }
    template <class V>
    void SetStatic(std::string_view field, V&& value) const {
        detail::Report(SetStaticResult(field, detail::ToJava(std::forward<V>(value))), field);
    }

    // The full results, exception included (no log line).
    JavaResult CallResult(std::string_view method, const JavaArgs& args) const;
    JavaResult CallStaticResult(std::string_view method, const JavaArgs& args) const;
    JavaResult GetResult(std::string_view field) const;
    JavaResult GetStaticResult(std::string_view field) const;
    JavaResult SetResult(std::string_view field, JavaValue value) const;
    JavaResult SetStaticResult(std::string_view field, JavaValue value) const;

    bool IsNull() const { return !object_; }
    const std::string& ClassName() const { return className_; }
    const JavaObjectPtr& Raw() const { return object_; }
    bool operator==(const AndroidJavaObject& o) const {
        return object_ == o.object_ && className_ == o.className_;
    }

    /// The exception of the last failed bridge call on this thread; cleared by each call.
    static const std::optional<JavaException>& LastException();

  protected:
    void Construct(std::string_view className, const JavaArgs& args);
    std::string className_;
    JavaObjectPtr object_;
};

/// A class by name, for static calls and fields.
class AndroidJavaClass : public AndroidJavaObject {
  public:
    explicit AndroidJavaClass(std::string_view className);
    /// False when no such class exists (the error is logged once, when made).
    bool Exists() const { return exists_; }

  private:
    bool exists_ = false;
};

namespace detail {

template <class R>
R FromJava(const JavaResult& r, std::string_view what) {
    Report(r, what);
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, JavaValue>) {
        return r.value;
    } else {
        if (!r.Ok() || r.value.IsNull()) return R{};
        std::optional<R> v;
        const char* expected = "";
        if constexpr (std::is_same_v<R, bool>) {
            v = r.value.AsBool(), expected = "boolean";
        } else if constexpr (std::is_same_v<R, int>) {
            v = r.value.AsInt(), expected = "int";
        } else if constexpr (std::is_same_v<R, int64_t> || std::is_same_v<R, long long>) {
            if (auto l = r.value.AsLong()) v = static_cast<R>(*l);
            expected = "long";
        } else if constexpr (std::is_same_v<R, float>) {
            v = r.value.AsFloat(), expected = "float";
        } else if constexpr (std::is_same_v<R, double>) {
            v = r.value.AsDouble(), expected = "double";
        } else if constexpr (std::is_same_v<R, std::string>) {
            v = r.value.AsString(), expected = "String";
        } else if constexpr (std::is_same_v<R, AndroidJavaObject>) {
            if (auto o = r.value.AsObject()) v = AndroidJavaObject(o);
            expected = "object";
        } else if constexpr (std::is_same_v<R, JavaProxyPtr>) {
            v = r.value.AsProxy(), expected = "proxy";
        } else {
            static_assert(sizeof(R) == 0, "unsupported bridge result type");
        }
        if (!v) {
            ReportType(r.value, expected, what);
            return R{};
        }
        return *v;
    }
}

}  // namespace detail

}  // namespace engine
