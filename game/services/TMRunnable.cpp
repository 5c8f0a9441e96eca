/*
 * Turns a Java call named "run" into the virtual Run and leaves other method names to the base
 * proxy.
 */
#include "game/services/TMRunnable.h"

namespace Crashline {

TMRunnable::TMRunnable() : engine::AndroidJavaProxy("java.lang.Runnable") {}

std::optional<engine::JavaValue> TMRunnable::Invoke(const std::string& methodName,
                                                    const engine::JavaArgs& args) {
    if (methodName == "run") {
        Run();
        return engine::JavaValue{};
    }
    return engine::AndroidJavaProxy::Invoke(methodName, args);
}

void ActionRunnable::Run() {
    // Calling an empty std::function would throw std::bad_function_call.
    if (action_) action_();
}

}  // namespace Crashline
