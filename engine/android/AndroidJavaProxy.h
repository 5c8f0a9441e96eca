#pragma once
// Listener proxies: C++ objects that implement a Java interface by name. The Java side
// (a simulated class on desktop) calls interface methods by name; each call lands in
// Invoke(methodName, args). Override Invoke, or add handlers with On().
//
//   auto listener = std::make_shared<engine::AndroidJavaProxy>("com.ads.RewardListener");
//   listener->On("onRewardVerify", [this](const engine::JavaArgs& a) { rewarded_ = true; });
//   adObject.Call("setListener", listener);
//
// Hand proxies around as std::shared_ptr; the Java side keeps its listeners alive.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/android/JavaValue.h"

namespace engine {

class AndroidJavaProxy : public std::enable_shared_from_this<AndroidJavaProxy> {
  public:
    using Handler = std::function<JavaValue(const JavaArgs&)>;

    explicit AndroidJavaProxy(std::string interfaceName);
    virtual ~AndroidJavaProxy();
    AndroidJavaProxy(const AndroidJavaProxy&) = delete;
    AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

    const std::string& InterfaceName() const { return interfaceName_; }

    /// One interface method called from the Java side. Return the method's result (an
    /// empty JavaValue for void), or nullopt when this proxy has no such method. The
    /// default looks up the handlers added with On().
    virtual std::optional<JavaValue> Invoke(const std::string& methodName, const JavaArgs& args);

    /// Handles `methodName` with a void handler.
    void On(std::string methodName, std::function<void(const JavaArgs&)> handler);
    /// Handles `methodName` with a handler whose value goes back to the caller.
    void OnReturn(std::string methodName, Handler handler);

    /// What the bridge calls: Invoke, then Object's own toString/hashCode/equals when the
    /// proxy does not handle them, else a NoSuchMethodError result (logged).
    JavaResult Dispatch(const std::string& methodName, const JavaArgs& args);

  private:
    std::string interfaceName_;
    std::map<std::string, Handler, std::less<>> handlers_;
};

/// A java.lang.Runnable whose run() calls Run(). Subclass and override Run, or give a function.
class AndroidJavaRunnable : public AndroidJavaProxy {
  public:
    AndroidJavaRunnable();
    explicit AndroidJavaRunnable(std::function<void()> run);
    virtual void Run();
    std::optional<JavaValue> Invoke(const std::string& methodName, const JavaArgs& args) override;

  private:
    std::function<void()> run_;
};

}  // namespace engine
