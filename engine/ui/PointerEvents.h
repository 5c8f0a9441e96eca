#pragma once
#include <cstdint>
// Pointer events. A component receives an event by implementing its interface (one pure
// virtual method each). The UI service sends each event to the first object, from the hit
// object up through its ancestors, that has an enabled component implementing it; that
// object is the "handler" (pointerPress, pointerDrag ...). Every implementing component on
// that object receives it.
//
// Order for one pointer:
//   enter/exit  as the hovered object changes (every object of the hierarchy that the
//               pointer enters or leaves; touches enter on press and exit on release)
//   down        on press; the down handler (else the click handler) becomes pointerPress
//   potential drag, then begin drag / drag once the pointer moved beyond the drag
//               threshold (10 pixels) from where it was pressed; from then on the press is
//               a drag and will not click
//   up          on release, to pointerPress
//   click       on release, when the click handler under the pointer is pointerPress and
//               the press never turned into a drag
//   drop, end drag   on release after a drag: drop to the handler under the pointer
//   scroll      the wheel, to the handler under the mouse
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    /// -1 the mouse; touches use their fingerId.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    /// The object the pointer is over (topmost raycast hit), or none.
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerEnter;
    /// The handler that received down (or would receive click).
    Ref<GameObject> pointerPress;
    /// The object hit when pressed.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    /// Time::FrameCount() of the frame the press began in; a press made between frames (a
    /// test's or a tool's) counts for the frame after, when what it aimed at has been drawn.
    int64_t pressFrame = 0;
    /// Set by a handler to mark the event as consumed (informational).
    bool used = false;
    void Use() { used = true; }
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
/// Selection (the focused text field): select on press, deselect when something else is pressed.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
/// Called every frame, at the UI events step, on the selected object.
struct IUpdateSelectedHandler {
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};
/// Lets a component veto hits on its object's graphics (alpha-shaped buttons).
struct ICanvasRaycastFilter {
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) = 0;
};

}  // namespace engine::ui
