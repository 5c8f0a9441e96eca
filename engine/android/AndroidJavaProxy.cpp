/*
 * Turns calls made by method name into C++ handlers, so that an object here can stand in for a
 * Java interface. Dispatch asks the virtual Invoke first and falls back to Object's own methods,
 * then to an error result. An empty optional from Invoke means "not handled", while an empty
 * JavaValue is a handled void call.
 */
#include "engine/android/AndroidJavaProxy.h"

#include "engine/core/Log.h"

namespace engine {

AndroidJavaProxy::AndroidJavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}

AndroidJavaProxy::~AndroidJavaProxy() = default;

std::optional<JavaValue> AndroidJavaProxy::Invoke(const std::string& methodName, const JavaArgs& args) {
    auto it = handlers_.find(methodName);
    if (it == handlers_.end()) return std::nullopt;
    auto handler = it->second;  // the handler may replace itself while it runs
    return handler(args);
}

void AndroidJavaProxy::On(std::string methodName, std::function<void(const JavaArgs&)> handler) {
    // The wrapper returns an empty JavaValue, so Dispatch counts the void call as handled. A later
    // handler for the same name replaces this one.
    handlers_[std::move(methodName)] = [h = std::move(handler)](const JavaArgs& args) {
        h(args);
        return JavaValue{};
    };
}

void AndroidJavaProxy::OnReturn(std::string methodName, Handler handler) {
    handlers_[std::move(methodName)] = std::move(handler);
}

JavaResult AndroidJavaProxy::Dispatch(const std::string& methodName, const JavaArgs& args) {
    // Invoke goes first so that a handler for toString, hashCode or equals wins over the defaults
    // below.
    if (auto v = Invoke(methodName, args)) return {std::move(*v), std::nullopt};
    if (methodName == "toString") return {JavaValue("Proxy<" + interfaceName_ + ">"), std::nullopt};
    if (methodName == "hashCode")
        return {JavaValue(static_cast<int>(reinterpret_cast<uintptr_t>(this) >> 4)), std::nullopt};
    if (methodName == "equals")
        return {JavaValue(!args.empty() && args[0].AsProxy().get() == this), std::nullopt};
    Log::Warning("android", "proxy for {} has no method {}", interfaceName_, methodName);
    return JavaResult::Throw("java.lang.NoSuchMethodError", interfaceName_ + "." + methodName);
}

AndroidJavaRunnable::AndroidJavaRunnable() : AndroidJavaProxy("java.lang.Runnable") {}

AndroidJavaRunnable::AndroidJavaRunnable(std::function<void()> run)
    : AndroidJavaProxy("java.lang.Runnable"), run_(std::move(run)) {}

void AndroidJavaRunnable::Run() {
    if (run_) run_();
}

std::optional<JavaValue> AndroidJavaRunnable::Invoke(const std::string& methodName, const JavaArgs& args) {
    // "run" is taken before the handler table, so a handler added for that name is not reached.
    if (methodName == "run") {
        Run();
        return JavaValue{};
    }
    return AndroidJavaProxy::Invoke(methodName, args);
}

}  // namespace engine
