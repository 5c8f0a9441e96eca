#pragma once
// TMRunnable: a java.lang.Runnable made on our side of the Android bridge. Java calls its
// run(), which lands in Run(); subclass and override Run, or use ActionRunnable for a lambda.
// Hand it around as a std::shared_ptr (the Java side keeps what it was given alive).
#include <functional>
#include <optional>
#include <string>

#include "engine/android/AndroidJavaProxy.h"

namespace Crashline {

class TMRunnable : public engine::AndroidJavaProxy {
  public:
    TMRunnable();
    /// Called when Java runs the runnable (on the Android UI thread when posted there).
    virtual void Run() {}

    std::optional<engine::JavaValue> Invoke(const std::string& methodName,
                                            const engine::JavaArgs& args) override;
};

/// A TMRunnable that runs a C++ action.
class ActionRunnable : public TMRunnable {
  public:
    explicit ActionRunnable(std::function<void()> action) : action_(std::move(action)) {}
    void Run() override;

  private:
    std::function<void()> action_;
};

}  // namespace Crashline
