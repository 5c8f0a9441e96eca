#pragma once
// NavigationMarkerLayer: the App's one marker layer (NavigationMarkerLayer::Instance()).
// It draws every enabled marker into the overlay at its layout step, under the UI canvases
// (sortingOrder -100 by default), and SetVisible(false) hides them all at once (the start
// sequence hides them while the camera flies over the course). Like a scene's own object it
// starts shown again in every newly loaded scene.
#include <vector>

#include "engine/core/App.h"
#include "engine/navigation/NavigationMarker.h"

namespace engine {

class Camera;

class NavigationMarkerLayer final : public Service {
  public:
    explicit NavigationMarkerLayer(App& app) : app_(app) {}
    static NavigationMarkerLayer& Instance();

    void SetVisible(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }
    int sortingOrder = -100;

    void Register(NavigationMarker* m);
    void Unregister(NavigationMarker* m);
    const std::vector<NavigationMarker*>& Markers() const { return markers_; }

    /// Placement of a marker seen from the main camera (or `camera`); false when there is none.
    bool Placement(const NavigationMarker& m, MarkerPlacement& out, Camera* camera = nullptr) const;

    void Layout() override;
    /// The layer belongs to the scene: a new scene starts with it shown.
    void SceneUnloading(Scene*) override { visible_ = true; }

  private:
    App& app_;
    bool visible_ = true;
    std::vector<NavigationMarker*> markers_;
};

}  // namespace engine
