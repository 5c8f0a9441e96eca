/*
 * Replaces the active scene: raises the unloading event, destroys the old scene's objects, lets
 * the installed loader fill a new Scene, then raises the loaded event. LoadScene only records a
 * name in the App's state, while LoadSceneNow and CreateEmptyScene switch during the call. The
 * build list, loader and events are process-wide, but the scenes and the active scene belong to
 * the App. SetLoader has to come before the first load, or the scene stays empty.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/AppState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
struct SceneGlobals {
    std::vector<std::string> buildScenes{"Privacy", "Boot", "MenuScene", "ShowRoom", "cece"};
    SceneManager::Loader loader;
    Event<Scene*> loaded;
    Event<Scene*> unloading;
};
// Built on first use, so SetLoader or an event subscription also works during static
// initialisation.
SceneGlobals& G() {
    static SceneGlobals g;
    return g;
}
}  // namespace

// The App owns the scene; the raw pointer holds until UnloadScene erases it.
Scene* App::Impl::NewScene(const std::string& name, int buildIndex) {
    scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    return scenes.back().get();
}

// Listeners and services are told first, while the scene's objects still exist. Null is ignored,
// which covers the first load.
void App::Impl::UnloadScene(Scene* scene) {
    if (!scene) return;
    G().unloading.Invoke(scene);
    for (auto& svc : app.services_) svc->SceneUnloading(scene);
    auto roots = scene->roots_;
    for (GameObject* r : roots) {
        Ref<GameObject> ref(r);
        if (ref) DestroyGameObjectNow(r);
    }
    scene->loaded_ = false;
    std::erase_if(scenes, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (activeScene == scene) activeScene = nullptr;
}

// Returns the loader's result. After a failure the new scene is still active and marked loaded,
// and the old one is gone.
bool App::Impl::LoadSceneImmediate(const std::string& name) {
    int index = SceneManager::BuildIndexOf(name);
    UnloadScene(activeScene);
    // Destroys requested before the switch belong to the old scene.
    RunDeferredDestroys();
    Scene* scene = NewScene(name, index);
    activeScene = scene;
    bool ok = false;
    if (!G().loader) {
        Log::Error("core", "no scene loader installed; scene \"{}\" is empty", name);
    } else {
        app.BeginConstruction();
        try {
            ok = G().loader(name, *scene);
        } catch (const std::exception& e) {
            Log::Error("core", "loading scene \"{}\" threw: {}", name, e.what());
        }
        // Also reached after a caught exception, so the construction bracket is closed.
        app.EndConstruction(scene->roots_);
    }
    scene->loaded_ = true;
    Log::Info("core", "scene \"{}\" loaded ({} roots)", name, scene->roots_.size());
    G().loaded.Invoke(scene);
    return ok;
}

Scene* SceneManager::GetActiveScene() {
    return App::Current().State().activeScene;
}

// A second request before the switch overwrites the first. The name is copied because the caller's
// buffer may not last until then.
void SceneManager::LoadScene(std::string_view name) {
    auto& s = App::Current().State();
    s.pendingScene = std::string(name);
    s.hasPendingScene = true;
}

// With the default list, 2 requests "MenuScene"; 5 is logged and leaves any earlier request in
// place.
void SceneManager::LoadScene(int buildIndex) {
    auto& names = G().buildScenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size())) {
        Log::Error("core", "LoadScene: no scene at build index {}", buildIndex);
        return;
    }
    LoadScene(names[static_cast<size_t>(buildIndex)]);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    return App::Current().State().LoadSceneImmediate(std::string(name));
}

// Uses no loader and raises no loaded event, though the old scene's unloading event still fires.
Scene* SceneManager::CreateEmptyScene(std::string_view name) {
    auto& s = App::Current().State();
    s.UnloadScene(s.activeScene);
    s.RunDeferredDestroys();
    Scene* scene = s.NewScene(std::string(name), BuildIndexOf(name));
    scene->loaded_ = true;
    s.activeScene = scene;
    return scene;
}

bool SceneManager::LoadPending() {
    return App::Current().State().hasPendingScene;
}

void SceneManager::SetBuildScenes(std::vector<std::string> names) {
    G().buildScenes = std::move(names);
}
const std::vector<std::string>& SceneManager::BuildScenes() {
    return G().buildScenes;
}
int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(G().buildScenes.size());
}

// The first exact match wins: "Boot" gives 1 in the default list.
int SceneManager::BuildIndexOf(std::string_view name) {
    auto& names = G().buildScenes;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::SetLoader(Loader loader) {
    G().loader = std::move(loader);
}
Event<Scene*>& SceneManager::SceneLoaded() {
    return G().loaded;
}
Event<Scene*>& SceneManager::SceneUnloading() {
    return G().unloading;
}

}  // namespace engine
