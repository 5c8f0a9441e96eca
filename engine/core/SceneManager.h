#pragma once
// Scene loading. LoadScene only requests: the switch happens at the end of the current
// frame, after rendering. Objects kept with DontDestroyOnLoad survive; everything else in
// the old scene is destroyed (OnDisable, OnDestroy), then the new scene's objects are
// created and go through Awake and OnEnable in hierarchy order.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;

class SceneManager {
  public:
    /// Builds a scene's objects into `scene` (roots in order), without running the lifecycle.
    /// Returns false (and logs) when the scene cannot be read; nothing is then half loaded.
    using Loader = std::function<bool(const std::string& name, Scene& scene)>;

    static Scene* GetActiveScene();
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    /// Loads at once, outside the frame loop (start-up, tests). False if it could not be read.
    static bool LoadSceneNow(std::string_view name);
    /// A new empty active scene replacing the current one (tests, tools).
    static Scene* CreateEmptyScene(std::string_view name);
    /// True when a load has been requested and not yet done.
    static bool LoadPending();

    static void SetBuildScenes(std::vector<std::string> names);
    static const std::vector<std::string>& BuildScenes();
    static int SceneCountInBuildSettings();
    static int BuildIndexOf(std::string_view name);
    static void SetLoader(Loader loader);

    /// Raised after a scene has loaded and its objects have been awoken.
    static Event<Scene*>& SceneLoaded();
    /// Raised before a scene's objects are destroyed.
    static Event<Scene*>& SceneUnloading();
};

}  // namespace engine
