/*
 * Answers bridge calls from C++ method tables instead of a Java runtime. Registrations gathered in
 * a global list fill each simulation's class table when it is constructed. Constructor, static and
 * instance calls meet in Run, which records the call, applies a test's script, then finds the
 * method along the base chain and runs it. Field access skips Run, so it is neither recorded nor
 * scripted. UI work waits in a queue that Input drains by due time. Failures travel back as
 * exceptions inside JavaResult, not as C++ throws from the lookup code.
 */
#include "engine/android/AndroidSimulation.h"

#include <algorithm>

#include "engine/android/AndroidJavaProxy.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// One pending class definition; either function may be empty, and the constructor below skips
// those that are.
struct Registration {
    std::string className;
    std::function<void(SimulatedClass&)> define;
    std::function<void(AndroidSimulation&)> init;
};

// The list is a function-local static, built on first use, so static registrations in other source
// files can add to it whatever order their initialisers run in.
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

// Builds the key of scripts_, for example "com.ads.Banner#load". It names one exact class, so a
// script set on a base class does not apply to calls on objects of a derived class.
std::string ScriptKey(std::string_view className, std::string_view method) {
    return std::string(className) + "#" + std::string(method);
}

}  // namespace

// --- JavaCall, SimulatedClass, MethodScript -----------------------------------------

const JavaValue& JavaCall::Arg(size_t i) const {
    // A static null gives the returned reference something lasting to point at: with two
    // arguments, Arg(2) yields this value instead of reading past the end.
    static const JavaValue null;
    return i < args.size() ? args[i] : null;
}

JavaValue JavaCall::Throw(std::string exceptionClass, std::string message) {
    // This records the exception but does not stop the simulated method, which must return by
    // itself. Run then drops the returned value because thrown is set.
    thrown = JavaException{std::move(exceptionClass), std::move(message)};
    return {};
}

SimulatedClass& SimulatedClass::Constructor(JavaMethod ctor) {
    ctor_ = std::move(ctor);
    return *this;
}

SimulatedClass& SimulatedClass::Static(std::string name, JavaMethod method) {
    statics_[std::move(name)] = std::move(method);
    return *this;
}

// Methods are keyed by name alone, so there are no overloads: a second definition replaces the
// first, and a method that accepts several argument lists must inspect call.args itself.
SimulatedClass& SimulatedClass::Method(std::string name, JavaMethod method) {
    methods_[std::move(name)] = std::move(method);
    return *this;
}

SimulatedClass& SimulatedClass::StaticField(std::string name, JavaValue initial) {
    staticFields_[std::move(name)] = std::move(initial);
    return *this;
}

SimulatedClass& SimulatedClass::Extends(std::string baseClass) {
    // Just the name is stored and it is resolved at each lookup, so the base class may be defined
    // after this one.
    base_ = std::move(baseClass);
    return *this;
}

SimulatedClassRegistration::SimulatedClassRegistration(std::string className,
                                                       std::function<void(SimulatedClass&)> define,
                                                       std::function<void(AndroidSimulation&)> init) {
    Registry().push_back({std::move(className), std::move(define), std::move(init)});
}

MethodScript& MethodScript::Returns(JavaValue value) {
    returns_ = std::move(value);
    return *this;
}

MethodScript& MethodScript::Throws(std::string exceptionClass, std::string message, int times) {
    throws_ = JavaException{std::move(exceptionClass), std::move(message)};
    // Negative counts are not decremented in Run and so last until Clear or another Throws; zero
    // disables the exception.
    throwTimes_ = times;
    return *this;
}

void MethodScript::Clear() {
    returns_.reset();
    throws_.reset();
    throwTimes_ = 0;
}

// --- AndroidSimulation ---------------------------------------------------------------

AndroidBackend& AndroidBackend::Current() {
    return App::Current().Get<AndroidSimulation>();
}

AndroidSimulation& AndroidSimulation::Current() {
    return App::Current().Get<AndroidSimulation>();
}

void AndroidSimulation::PauseActivity() {
    app_->SendApplicationFocus(false);
    app_->SendApplicationPause(true);
}

void AndroidSimulation::ResumeActivity() {
    app_->SendApplicationPause(false);
    app_->SendApplicationFocus(true);
}

AndroidSimulation::AndroidSimulation(App& app) : app_(&app) {
    // Two passes: all classes are defined before the first init runs, so an init may create
    // objects of a class registered later in the list.
    for (const auto& r : Registry())
        if (r.define) r.define(Define(r.className));
    for (const auto& r : Registry())
        if (r.init) r.init(*this);
}

AndroidSimulation::~AndroidSimulation() {
    // Posted work may hold proxies whose owners are already gone; drop it unrun.
    delayed_.clear();
}

SimulatedClass& AndroidSimulation::Define(const std::string& className) {
    auto it = classes_.find(className);
    // An existing class is returned as it is, so several registrations under one name add to the
    // same tables. Map nodes do not move, which keeps the reference valid when more classes are
    // defined.
    if (it == classes_.end()) it = classes_.emplace(className, SimulatedClass(className)).first;
    return it->second;
}

SimulatedClass* AndroidSimulation::FindClass(std::string_view className) {
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : &it->second;
}

const SimulatedClass* AndroidSimulation::FindClass(std::string_view className) const {
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : &it->second;
}

bool AndroidSimulation::HasClass(std::string_view className) {
    return FindClass(className) != nullptr;
}

const JavaMethod* AndroidSimulation::FindMethod(std::string_view className, std::string_view method,
                                                bool isStatic) {
    // Walk up the class chain; a cycle in Extends stops after a few steps.
    const SimulatedClass* c = FindClass(className);
    if (method == "<init>") {
        // Constructors run like methods, so scripts can fail them too; without one, any arguments do.
        static const JavaMethod none = [](JavaCall&) { return JavaValue{}; };
        // The nearest constructor in the chain is the one that runs. Base constructors are not
        // chained after it, so a derived constructor must set up inherited fields itself.
        for (int depth = 0; c && depth < 16; ++depth) {
            if (c->ctor_) return &c->ctor_;
            c = c->base_.empty() ? nullptr : FindClass(c->base_);
        }
        return &none;
    }
    // At most 16 classes are visited, the starting one included. A derived method hides a base
    // method of the same name because the search stops at the first match.
    for (int depth = 0; c && depth < 16; ++depth) {
        const auto& table = isStatic ? c->statics_ : c->methods_;
        if (auto it = table.find(method); it != table.end()) return &it->second;
        c = c->base_.empty() ? nullptr : FindClass(c->base_);
    }
    return nullptr;
}

JavaObjectPtr AndroidSimulation::MakeObject(std::string_view className) {
    auto obj = std::make_shared<JavaObject>();
    obj->className = std::string(className);
    obj->id = nextObjectId_++;
    return obj;
}

JavaResult AndroidSimulation::Run(std::string_view className, std::string_view method, bool isStatic,
                                  const JavaObjectPtr& self, const JavaArgs& args) {
    // Recording comes before scripts and lookups, so calls that are scripted, throw or name a
    // missing method still count in CallCount.
    calls_.push_back({std::string(className), std::string(method), isStatic, args, self});

    if (auto it = scripts_.find(ScriptKey(className, method)); it != scripts_.end()) {
        MethodScript& s = it->second;
        // Exceptions take priority over a fixed value. With Throws(..., 1) and Returns(5), the
        // first call lowers the count from 1 to 0 and throws; the second skips this branch and
        // returns 5.
        if (s.throws_ && s.throwTimes_ != 0) {
            if (s.throwTimes_ > 0) --s.throwTimes_;
            return {{}, s.throws_};
        }
        if (s.returns_) return {*s.returns_, std::nullopt};
    }

    // The class check follows the scripts, so a scripted static call works even when its class is
    // not defined.
    if (!FindClass(className))
        return JavaResult::Throw("java.lang.ClassNotFoundException", std::string(className));
    const JavaMethod* fn = FindMethod(className, method, isStatic);
    if (!fn) {
        // java.lang.Object's own methods, for every simulated object.
        if (!isStatic && self) {
            // These defaults are reached after the whole chain was searched, so a simulated class
            // can supply its own version of each.
            if (method == "toString") return {JavaValue(JavaValue(self).ToString()), std::nullopt};
            if (method == "hashCode") return {JavaValue(static_cast<int>(self->id)), std::nullopt};
            if (method == "equals")
                return {JavaValue(!args.empty() && args[0].AsObject() == self), std::nullopt};
            if (method == "getClass") return {JavaValue(self->className), std::nullopt};
        }
        return JavaResult::Throw("java.lang.NoSuchMethodError",
                                 std::string(className) + (isStatic ? "." : "#") + std::string(method));
    }
    JavaCall call{*this, self, args, className, method, std::nullopt};
    JavaValue value = (*fn)(call);
    if (call.thrown) return {{}, std::move(call.thrown)};
    return {std::move(value), std::nullopt};
}

JavaResult AndroidSimulation::NewObject(std::string_view className, const JavaArgs& args) {
    const SimulatedClass* c = FindClass(className);
    if (!c) {
        // Run is not reached for an unknown class, so the attempt is recorded here, with no
        // object.
        calls_.push_back({std::string(className), "<init>", false, args, nullptr});
        return JavaResult::Throw("java.lang.ClassNotFoundException", std::string(className));
    }
    JavaObjectPtr obj = MakeObject(className);
    JavaResult r = Run(className, "<init>", false, obj, args);
    // The constructor's own value is ignored, even one set by a script; success yields the new
    // object, and an exception discards it.
    if (!r.Ok()) return r;
    return {JavaValue(obj), std::nullopt};
}

JavaResult AndroidSimulation::CallStatic(std::string_view className, std::string_view method,
                                         const JavaArgs& args) {
    return Run(className, method, true, nullptr, args);
}

JavaResult AndroidSimulation::Call(const JavaObjectPtr& self, std::string_view method, const JavaArgs& args) {
    if (!self)
        return JavaResult::Throw("java.lang.NullPointerException",
                                 "call of " + std::string(method) + " on null");
    return Run(self->className, method, false, self, args);
}

JavaResult AndroidSimulation::GetStatic(std::string_view className, std::string_view field) {
    const SimulatedClass* c = FindClass(className);
    if (!c) return JavaResult::Throw("java.lang.ClassNotFoundException", std::string(className));
    for (int depth = 0; c && depth < 16; ++depth) {
        if (auto it = c->staticFields_.find(field); it != c->staticFields_.end())
            return {it->second, std::nullopt};
        c = c->base_.empty() ? nullptr : FindClass(c->base_);
    }
    return JavaResult::Throw("java.lang.NoSuchFieldError", std::string(className) + "." + std::string(field));
}

JavaResult AndroidSimulation::SetStatic(std::string_view className, std::string_view field, JavaValue value) {
    SimulatedClass* c = FindClass(className);
    if (!c) return JavaResult::Throw("java.lang.ClassNotFoundException", std::string(className));
    // The write goes to the named class even if the field was found in a base. Afterwards the
    // derived class reads its own value while the base keeps the old one.
    c->staticFields_[std::string(field)] = std::move(value);
    return {};
}

JavaResult AndroidSimulation::Get(const JavaObjectPtr& self, std::string_view field) {
    if (!self)
        return JavaResult::Throw("java.lang.NullPointerException",
                                 "field " + std::string(field) + " of null");
    // Instance fields exist once something has set them; there is no declared list, so reading one
    // earlier gives NoSuchFieldError, whereas Set creates it.
    if (auto it = self->fields.find(field); it != self->fields.end()) return {it->second, std::nullopt};
    return JavaResult::Throw("java.lang.NoSuchFieldError", self->className + "#" + std::string(field));
}

JavaResult AndroidSimulation::Set(const JavaObjectPtr& self, std::string_view field, JavaValue value) {
    if (!self)
        return JavaResult::Throw("java.lang.NullPointerException",
                                 "field " + std::string(field) + " of null");
    self->fields[std::string(field)] = std::move(value);
    return {};
}

bool AndroidSimulation::IsInstanceOf(const JavaObjectPtr& object, std::string_view className) const {
    if (!object) return false;
    std::string_view name = object->className;
    for (int depth = 0; depth < 16; ++depth) {
        // The name is compared before the class lookup, so an object matches its own class name
        // even when that class is not defined.
        if (name == className) return true;
        const SimulatedClass* c = FindClass(name);
        if (!c || c->base_.empty()) return false;
        name = c->base_;
    }
    return false;
}

JavaResult AndroidSimulation::CallProxy(const JavaValue& proxy, const std::string& method,
                                        const JavaArgs& args) {
    JavaProxyPtr p = proxy.AsProxy();
    if (!p)
        return JavaResult::Throw("java.lang.NullPointerException", "listener call " + method + " on null");
    // Listener calls are recorded under the interface name, so tests count them with that name.
    // Scripts are not consulted on this path.
    calls_.push_back({p->InterfaceName(), method, false, args, nullptr});
    return p->Dispatch(method, args);
}

int64_t AndroidSimulation::ElapsedRealtimeMs() const {
    // Uptime follows unscaled time. With the default offset of 3600000 ms, 2.5 seconds on that
    // clock gives 3602500.
    return bootOffsetMs_ + static_cast<int64_t>(Time::UnscaledNow() * 1000.0);
}

void AndroidSimulation::RunOnUiThread(std::function<void()> work) {
    RunOnUiThreadDelayed(std::move(work), 0);
}

void AndroidSimulation::RunOnUiThreadDelayed(std::function<void()> work, int64_t delayMs) {
    if (!work) return;
    // A negative delay counts as zero. The running order number separates entries that share a due
    // time, which keeps them in posting order.
    delayed_.push_back(
        {ElapsedRealtimeMs() + std::max<int64_t>(0, delayMs), nextDelayedOrder_++, std::move(work)});
}

void AndroidSimulation::Input() {
    if (delayed_.empty()) return;
    int64_t now = ElapsedRealtimeMs();
    std::vector<Delayed> due;
    // Entries still waiting move to the front and due ones to the back; an entry due exactly now
    // counts as due. The due ones then move to a local vector, so work that posts more can grow
    // delayed_ without disturbing the loop below.
    auto split = std::stable_partition(delayed_.begin(), delayed_.end(),
                                       [&](const Delayed& d) { return d.dueMs > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(delayed_.end()));
    delayed_.erase(split, delayed_.end());
    std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
    });
    // Work posted from here on lands in delayed_ and waits for the next frame.
    onUiThread_ = true;
    for (auto& d : due) d.work();
    onUiThread_ = false;
}

MethodScript& AndroidSimulation::Script(std::string_view className, std::string_view method) {
    // Creates an empty script on first use, which changes nothing in Run until Returns or Throws
    // is called on it.
    return scripts_[ScriptKey(className, method)];
}

std::vector<JavaCallRecord> AndroidSimulation::CallsTo(std::string_view className,
                                                       std::string_view method) const {
    // The records are copied, so the result outlives ClearCalls and later calls. The class name
    // must match exactly; calls on derived objects are listed under their own class.
    std::vector<JavaCallRecord> out;
    for (const auto& c : calls_)
        if (c.className == className && c.method == method) out.push_back(c);
    return out;
}

int AndroidSimulation::CallCount(std::string_view className, std::string_view method) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const JavaCallRecord& c) {
        return c.className == className && c.method == method;
    }));
}

JavaValue AndroidSimulation::StaticField(std::string_view className, std::string_view field) const {
    // Same walk as GetStatic, but a missing class or field gives a null value instead of an
    // exception, so a null result does not tell a missing field from one holding null.
    const SimulatedClass* c = FindClass(className);
    for (int depth = 0; c && depth < 16; ++depth) {
        if (auto it = c->staticFields_.find(field); it != c->staticFields_.end()) return it->second;
        c = c->base_.empty() ? nullptr : FindClass(c->base_);
    }
    return {};
}

}  // namespace engine
