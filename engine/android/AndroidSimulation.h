#pragma once
// The desktop Android backend: a registry of simulated Java classes written in C++, per
// App, with a scripting surface for tests.
//
// Adding a simulated class (any module, in its own .cpp; runs for every new App):
//
//   static engine::SimulatedClassRegistration reg("com.ads.Banner", [](engine::SimulatedClass& c) {
//       c.Constructor([](engine::JavaCall& call) { call.self->fields["shown"] = false; return
//       engine::JavaValue{}; })
//        .Method("show", [](engine::JavaCall& call) {
//            if (!call.sim.OnUiThread()) return
//            call.Throw("android.view.ViewRootImpl$CalledFromWrongThreadException", "");
//            call.self->fields["shown"] = true;
//            return engine::JavaValue{};
//        });
//   });
//
// Scripting from a test:
//
//   auto& sim = engine::AndroidSimulation::Current();
//   sim.Script("com.ads.Banner", "load").Throws("java.lang.IllegalStateException", "no fill", 1);
//   sim.Script("android.os.SystemClock", "elapsedRealtime").Returns(int64_t{5000});
//   EXPECT_EQ(sim.CallCount("com.ads.Banner", "show"), 1);
//
// The UI thread is simulated on the main thread: work posted to it (Activity.runOnUiThread,
// Handler.post) runs in the Input step of the next frame, in posting order; work posted
// while that queue runs waits for the frame after.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/AndroidBackend.h"
#include "engine/core/App.h"

namespace engine {

class AndroidSimulation;

/// What a simulated method sees when called.
struct JavaCall {
    AndroidSimulation& sim;
    JavaObjectPtr self;  // the object for instance methods and constructors; null for statics
    const JavaArgs& args;
    std::string_view className;
    std::string_view method;
    std::optional<JavaException> thrown;

    /// Argument i, or null when there are fewer.
    const JavaValue& Arg(size_t i) const;
    /// Ends the call with an exception; return its result from the method.
    JavaValue Throw(std::string exceptionClass, std::string message);
};

using JavaMethod = std::function<JavaValue(JavaCall&)>;

class SimulatedClass {
  public:
    explicit SimulatedClass(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    /// Runs when an object is made (the new object is `call.self`). Without one, `new` works with any
    /// arguments.
    SimulatedClass& Constructor(JavaMethod ctor);
    SimulatedClass& Static(std::string name, JavaMethod method);
    SimulatedClass& Method(std::string name, JavaMethod method);
    SimulatedClass& StaticField(std::string name, JavaValue initial);
    /// Methods and static fields not found here are looked up in the base class.
    SimulatedClass& Extends(std::string baseClass);

  private:
    friend class AndroidSimulation;
    std::string name_;
    std::string base_;
    JavaMethod ctor_;
    std::map<std::string, JavaMethod, std::less<>> statics_;
    std::map<std::string, JavaMethod, std::less<>> methods_;
    std::map<std::string, JavaValue, std::less<>> staticFields_;
};

/// Static registration of a simulated class, applied to every App's simulation. `init`
/// runs once every class is defined (make singletons such as the current activity there).
struct SimulatedClassRegistration {
    SimulatedClassRegistration(std::string className, std::function<void(SimulatedClass&)> define,
                               std::function<void(AndroidSimulation&)> init = nullptr);
};

/// One call the simulation received (constructors are recorded as "<init>").
struct JavaCallRecord {
    std::string className;
    std::string method;
    bool isStatic = false;
    JavaArgs args;
    JavaObjectPtr self;
};

/// A test's script for one method: a fixed return value and/or thrown exceptions.
class MethodScript {
  public:
    /// Every later call returns `value` without running the simulated method.
    MethodScript& Returns(JavaValue value);
    /// The next `times` calls (-1: every call) throw instead of running.
    MethodScript& Throws(std::string exceptionClass, std::string message, int times = -1);
    /// Back to the simulated behaviour.
    void Clear();

  private:
    friend class AndroidSimulation;
    std::optional<JavaValue> returns_;
    std::optional<JavaException> throws_;
    int throwTimes_ = 0;
};

class AndroidSimulation : public Service, public AndroidBackend {
  public:
    explicit AndroidSimulation(App& app);
    ~AndroidSimulation() override;

    /// The current App's simulation.
    static AndroidSimulation& Current();

    // --- AndroidBackend ---
    JavaResult NewObject(std::string_view className, const JavaArgs& args) override;
    JavaResult CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) override;
    JavaResult Call(const JavaObjectPtr& self, std::string_view method, const JavaArgs& args) override;
    JavaResult GetStatic(std::string_view className, std::string_view field) override;
    JavaResult SetStatic(std::string_view className, std::string_view field, JavaValue value) override;
    JavaResult Get(const JavaObjectPtr& self, std::string_view field) override;
    JavaResult Set(const JavaObjectPtr& self, std::string_view field, JavaValue value) override;
    bool HasClass(std::string_view className) override;
    void RunOnUiThread(std::function<void()> work) override;

    void Input() override;

    // --- for simulated classes ---
    /// Adds (or extends) a class in this App only.
    SimulatedClass& Define(const std::string& className);
    /// A new object of the class without running its constructor.
    JavaObjectPtr MakeObject(std::string_view className);
    /// True when the object's class is `className` or extends it.
    bool IsInstanceOf(const JavaObjectPtr& object, std::string_view className) const;
    /// Calls a method of a proxy (a listener handed to a simulated class).
    JavaResult CallProxy(const JavaValue& proxy, const std::string& method, const JavaArgs& args = {});
    /// Runs `work` on the UI thread once `delayMs` of the simulated uptime clock have passed.
    void RunOnUiThreadDelayed(std::function<void()> work, int64_t delayMs);
    /// True while posted UI-thread work runs.
    bool OnUiThread() const { return onUiThread_; }
    /// Milliseconds since the simulated device booted (android.os.SystemClock).
    int64_t ElapsedRealtimeMs() const;
    /// The simulated device booted this long before the App started (default one hour).
    void SetBootOffsetMs(int64_t ms) { bootOffsetMs_ = ms; }

    // --- the activity's life cycle ---
    /// The activity is paused (home button, another app in front): the behaviours get
    /// OnApplicationFocus(false), then OnApplicationPause(true).
    void PauseActivity();
    /// The activity is resumed: OnApplicationPause(false), then OnApplicationFocus(true).
    void ResumeActivity();

    // --- for tests ---
    MethodScript& Script(std::string_view className, std::string_view method);
    const std::vector<JavaCallRecord>& Calls() const { return calls_; }
    std::vector<JavaCallRecord> CallsTo(std::string_view className, std::string_view method) const;
    int CallCount(std::string_view className, std::string_view method) const;
    void ClearCalls() { calls_.clear(); }
    /// A static field's value (null when missing).
    JavaValue StaticField(std::string_view className, std::string_view field) const;
    /// Posted UI-thread work not yet run.
    int PendingUiWork() const { return static_cast<int>(delayed_.size()); }

  private:
    struct Delayed {
        int64_t dueMs;
        uint64_t order;
        std::function<void()> work;
    };
    SimulatedClass* FindClass(std::string_view className);
    const SimulatedClass* FindClass(std::string_view className) const;
    const JavaMethod* FindMethod(std::string_view className, std::string_view method, bool isStatic);
    JavaResult Run(std::string_view className, std::string_view method, bool isStatic,
                   const JavaObjectPtr& self, const JavaArgs& args);

    std::map<std::string, SimulatedClass, std::less<>> classes_;
    std::map<std::string, MethodScript, std::less<>> scripts_;  // "class#method"
    std::vector<JavaCallRecord> calls_;
    std::vector<Delayed> delayed_;
    uint64_t nextObjectId_ = 1;
    uint64_t nextDelayedOrder_ = 0;
    int64_t bootOffsetMs_ = 3600 * 1000;
    App* app_ = nullptr;
    bool onUiThread_ = false;
};

}  // namespace engine
