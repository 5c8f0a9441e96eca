#pragma once
// Canvas: the root of a screen-space overlay UI. Its object gets a RectTransform covering
// the screen (in canvas units, i.e. screen pixels divided by the scale factor), is placed at
// the screen centre and scaled by the CanvasScaler's factor. Canvases draw in ascending
// sortingOrder (then in the order they were enabled); a higher order is on top for drawing
// and for pointer hits. A Canvas nested under another draws as part of it unless it sets
// overrideSorting, in which case its subtree uses its own sortingOrder.
#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class RectTransform;

class Canvas final : public Component {
  public:
    /// Only screen-space overlay is drawn; the other modes are kept for data and drawn as overlay.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Tracked<int> sortingOrder = 0;
    Tracked<bool> overrideSorting = false;
    bool pixelPerfect = false;

    /// Screen pixels per canvas unit (set from the CanvasScaler each layout pass; 1 without one).
    float ScaleFactor() const { return scaleFactor_; }
    /// True when no enabled Canvas is above it.
    bool IsRootCanvas() const;
    /// Places and sizes the root for a screen of `screen` pixels. Called by the UI service.
    void UpdateRoot(Vector2 screen);
    RectTransform* Rect() const;
    /// Order of enabling, the tie-break between equal sorting orders.
    uint64_t EnableSerial() const { return serial_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    float scaleFactor_ = 1.0f;
    uint64_t serial_ = 0;
};

}  // namespace engine::ui
