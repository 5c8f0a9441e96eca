#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A loaded scene: its name, build index and root objects in hierarchy order.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& Name() const { return name_; }
    /// -1 for scenes outside the build list (tests, the kept-across-loads scene).
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }

  private:
    friend class App;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
