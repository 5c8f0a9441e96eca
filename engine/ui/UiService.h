#pragma once
// UiService: the App's UI. Every frame it
//   - at the UI events step: finds the topmost graphic under each pointer (the mouse, each
//     touch) in the last layout and routes pointer events (PointerEvents.h), updates the
//     selected object (text fields) and the controls' visual states; it lays out anew first
//     only when the scenes' shape changed since (the structure version, Object.h);
//   - at the layout step: lays the canvases out (after the frame's Updates) and fills the
//     renderer's overlay batch, canvas by canvas in sortingOrder, when anything will draw it.
// The UI is retained: it walks its trees only when something in them changed since the last
// walk (the structure version, the UI version that tracked fields and UI transforms bump
// (Tracked.h), the screen size, the glyph atlas), or when the last walk asked for another
// (a cross-fade under way, a layout group whose children resized while it was laid out).
// Otherwise the overlay the last walk filled is handed to the renderer again as it was.
// A visit of an object reads the components it needs from slots found once per change of
// the object's components (UiSlots), not by a lookup per frame.
// Layout and routing need no GL: they work the same with the null renderer.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
class OverlayBatch;
class Transform;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Font;
class Graphic;
class Selectable;

class UiService final : public Service {
  public:
    explicit UiService(App& app);
    ~UiService() override;

    /// Pixels a press must move before it becomes a drag (and will not click).
    float dragThreshold = 10.0f;

    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(Selectable* s);
    void Unregister(Selectable* s);

    /// The UI font (the installed CJK font); nullptr (logged once) when it cannot be loaded.
    Font* DefaultFont();
    Vector2 ScreenSize() const;

    /// The topmost graphic's object under a screen point, or nullptr.
    GameObject* Raycast(Vector2 screenPoint);
    /// Every hit under the point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint);

    /// Whether the pointer (-1 the mouse, else a fingerId) was over a UI graphic at this
    /// frame's events step; game code uses it to ignore touches meant for the HUD.
    bool IsPointerOverUi(int pointerId = -1) const;

    GameObject* Selected() const { return selected_.Get(); }
    /// Moves the selection (deselect the old, select the new).
    void SetSelected(GameObject* go);

    /// Immediate pointer events on an object, as a press at its centre would deliver them
    /// (the test helpers). False when it cannot be reached: inactive, or under a canvas
    /// group that blocks raycasts.
    bool PressObject(GameObject* go);
    bool ReleaseObject(GameObject* go);
    /// The same for a pointer of the caller's (the keyboard focus presses with its own).
    bool PressWith(int pointerId, GameObject* go);
    bool ReleaseWith(int pointerId, GameObject* go);

    /// Every enabled control, in the order they were enabled.
    const std::vector<Selectable*>& Selectables() const { return selectables_; }
    /// The keys' and the pad's focus.
    FocusNavigator& Focus() { return focus_; }

    /// Lays everything out now if anything changed since the last layout (code that reads
    /// rects right after changing the UI, tests and tools between frames).
    void LayoutNow();
    /// The next layout walks even if nothing tracked changed (benchmarks; a change the UI
    /// cannot see, such as a texture resized in place).
    void MarkLayoutDirty() { again_ = true; }
    /// Walks of the UI trees so far (each lays out every canvas).
    uint64_t LayoutWalks() const { return walks_; }

    void UiEvents() override;
    void Layout() override;

  private:
    struct Item {
        Graphic* graphic;
        int sortOrder;
        int sequence;
        std::optional<Rect> clip;
        bool raycastable;
    };
    struct VisitState {
        float alpha = 1;
        bool blocks = true;
        bool raycastable = true;
        std::optional<Rect> clip;
        int sortOrder = 0;
    };
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;
        bool pressed = false;
        bool movedBeyond = false;
    };

    /// What a layout depends on beside the trees' own content.
    struct LayoutKey {
        uint64_t structure = 0;
        uint64_t ui = 0;
        uint64_t atlas = 0;
        Vector2 screen;
        bool operator==(const LayoutKey& o) const {
            return structure == o.structure && ui == o.ui && atlas == o.atlas && screen.x == o.screen.x &&
                   screen.y == o.screen.y;
        }
    };
    LayoutKey CurrentKey();
    bool Stale(bool valid, const LayoutKey& at) { return again_ || !valid || !(at == CurrentKey()); }

    /// Build, filling the kept overlay when anything will draw it.
    void Walk();
    void Build(OverlayBatch* batch);
    const UiSlots& SlotsOf(GameObject* go, RectTransform* rt);
    void Visit(GameObject* go, VisitState st, OverlayBatch* batch, size_t depth);
    void Emit(Graphic* g, const std::vector<MeshEffect*>& effects, const VisitState& st, OverlayBatch& batch);
    void UpdateHover(Pointer& p, GameObject* hit);
    /// `frame`: the frame the press counts for (PointerEventData::pressFrame).
    void Press(Pointer& p, GameObject* hit, int64_t frame);
    void Move(Pointer& p);
    void Release(Pointer& p, GameObject* hit, bool canceled);
    static bool Reachable(GameObject* go);

    App& app_;
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::shared_ptr<Font> font_;
    bool fontTried_ = false;
    std::vector<Item> items_;  // last layout, drawing order
    int sequence_ = 0;
    std::vector<size_t> hitOrder_;  // items_ topmost first
    bool hitOrderValid_ = false;
    LayoutKey built_;  // what items_ and the rects were laid out at
    bool builtValid_ = false;
    LayoutKey emitted_;  // what emittedBatch_ was filled at
    bool emittedValid_ = false;
    std::unique_ptr<OverlayBatch> emittedBatch_;  // the UI's part of the overlay, kept between walks
    bool again_ = false;                          // the last walk asked for another
    uint64_t walks_ = 0;
    // The last pointer hit: a pointer that stayed put over a UI that did not change hits the same.
    struct RayMemo {
        Vector2 point;
        LayoutKey key;
        uint64_t walks = 0;
        Ref<GameObject> hit;
        bool valid = false;
    };
    RayMemo ray_;
    UiSlots scratchSlots_;  // for the rare object without a RectTransform
    std::vector<std::vector<Transform*>> childBuffers_;
    std::vector<std::vector<Vector2>> sizeBuffers_;  // per depth: children's sizes as their group left them
    UiMesh meshScratch_;
    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
    FocusNavigator focus_{*this};
};

}  // namespace engine::ui
