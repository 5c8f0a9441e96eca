#pragma once
// UiService: the App's UI. Every frame it
//   - at the UI events step: finds the topmost graphic under each pointer (the mouse, each
//     touch) in the last layout and routes pointer events (PointerEvents.h), updates the
//     selected object (text fields) and the controls' visual states; it lays out anew first
//     only when the scenes' shape changed since (the structure version, Object.h);
//   - at the layout step: lays the canvases out (after the frame's Updates) and fills the
//     renderer's overlay batch, canvas by canvas in sortingOrder, when anything will draw it.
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

    /// Lays everything out now (tests and tools that read rects between frames).
    void LayoutNow() { Build(nullptr); }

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
    uint64_t builtVersion_ = 0;  // the structure version items_ was laid out at
    Vector2 builtScreen_;
    UiSlots scratchSlots_;  // for the rare object without a RectTransform
    std::vector<std::vector<Transform*>> childBuffers_;
    UiMesh meshScratch_;
    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
    FocusNavigator focus_{*this};
};

}  // namespace engine::ui
