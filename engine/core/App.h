#pragma once
// The App: one running game. It owns every object, the scenes, the clocks, the routine and
// invoke schedulers and the engine services (physics, renderer, UI, audio, web ...), and
// runs the frame loop. Engine code reaches it through App::Current(); a test makes a fresh
// App per test, so nothing is shared between tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Scene;

struct AppConfig {
    bool headless = true;
    /// > 0: every frame advances real time by exactly this much (deterministic runs, tests).
    /// 0: frames follow the real clock.
    float fixedFrameDelta = 0.0f;
    /// Player data folder; empty means $XDG_DATA_HOME/crashline (or ~/.local/share/crashline).
    std::string dataDir;
    /// Content root; empty means the source tree's content/ folder.
    std::string contentDir;
    uint64_t seed = 20261223;
    std::string version = "1.0.0";
    std::string identifier = "com.tamsel.crashline";
    std::string productName = "Crashline";
    SystemLanguage language = SystemLanguage::ChineseSimplified;
    RuntimePlatform platform = RuntimePlatform::Android;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    /// Tests: OpenURL records the address instead of launching the system opener.
    bool recordUrls = false;
    /// The program that opens a web address; empty when the system has none (OpenURL then fails).
    std::string urlOpener = "xdg-open";
    std::string deviceModel = "Crashline Desktop";
    std::string deviceName = "desktop";
    int targetFrameRate = 60;
    /// What the command line asked for (the level, the car, autoplay ...); defaults in tests.
    LaunchOptions options;
};

/// An engine module's per-App state, created on first use with App::Get<T>() and called
/// at its steps of the frame. Services are destroyed after every object, newest first.
class Service {
  public:
    virtual ~Service() = default;
    virtual void Input() {}          // read devices, poll the web
    virtual void PhysicsStep() {}    // one fixed step of the world (the world is locked)
    virtual void PhysicsEvents() {}  // deliver the step's trigger and contact events
    virtual void UiEvents() {}       // pointer clicks, presses, drags
    virtual void Tweens() {}         // advance tweens
    virtual void Layout() {}         // UI layout
    virtual void Render() {}         // draw the frame
    virtual void EndOfFrame() {}
    virtual void SceneUnloading(Scene*) {}
    virtual void Quit() {}
};

class App {
  public:
    explicit App(AppConfig config = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App& Current();
    static App* TryCurrent();
    const AppConfig& Config() const { return config_; }
    AppConfig& MutableConfig() { return config_; }
    const LaunchOptions& Options() const { return config_.options; }

    /// One frame, in the engine's fixed order (see App.cpp).
    void RunFrame();
    void RunFrames(int count);
    /// Runs frames until `seconds` of unscaled time have passed.
    void RunSeconds(float seconds);
    /// Runs frames until the condition holds or `maxSeconds` of unscaled time pass. True if it held.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);
    bool QuitRequested() const { return quitRequested_; }

    /// The window or the Android activity gained (true) or lost the input focus. On a change,
    /// OnApplicationFocus goes to every started, enabled behaviour at once.
    void SendApplicationFocus(bool focused);
    /// The app went to the background (minimised, the activity paused) or came back. On a
    /// change, OnApplicationPause goes to every started, enabled behaviour at once.
    void SendApplicationPause(bool paused);
    bool Focused() const { return focused_; }
    bool Paused() const { return paused_; }

    template <class S>
    S& Get() {
        auto it = serviceIndex_.find(typeid(S));
        if (it != serviceIndex_.end()) return *static_cast<S*>(it->second);
        auto owned = std::make_unique<S>(*this);
        S* raw = owned.get();
        serviceIndex_[typeid(S)] = raw;
        services_.push_back(std::move(owned));
        return *raw;
    }
    template <class S>
    S* Find() const {
        auto it = serviceIndex_.find(typeid(S));
        return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }

    /// Construction batches: objects made inside a batch do not run Awake/OnEnable until
    /// the outermost batch ends, and then in hierarchy order from the given roots.
    void BeginConstruction();
    void EndConstruction(const std::vector<GameObject*>& roots);
    bool Constructing() const { return constructionDepth_ > 0; }

    /// Marks an object (and its subtree) as a template held by the resource store.
    void MakeTemplate(GameObject* root);

    // Internal state shared by the core's classes.
    struct Impl;
    Impl& State() { return *impl_; }

  private:
    void RunFrameSteps();
    AppConfig config_;
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> serviceIndex_;
    int constructionDepth_ = 0;
    bool quitRequested_ = false;
    bool focused_ = true;
    bool paused_ = false;
    App* previous_ = nullptr;
    friend class Application;
};

}  // namespace engine
