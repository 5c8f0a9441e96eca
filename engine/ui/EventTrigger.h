#pragma once
// EventTrigger: pointer events of any UI object bound in scene data, for controls that are
// not buttons (a steering pad, a drag area):
//   {"type": "EventTrigger", "triggers": [
//       {"eventID": "PointerDown", "calls": [{"target": {"ref": 4}, "method": "LeftButtonDown"}]},
//       {"eventID": "PointerUp",   "calls": [{"target": {"ref": 4}, "method": "LeftButtonUp"}]}]}
// Like any handler it takes the event for its object: an EventTrigger with a PointerDown
// entry stops the press from reaching a parent.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll
};

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    std::vector<PersistentCall> calls;
};

class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IDropHandler,
                           public IScrollHandler {
  public:
    std::vector<EventTriggerEntry> triggers;

    void OnPointerEnter(PointerEventData&) override { Fire(EventTriggerType::PointerEnter); }
    void OnPointerExit(PointerEventData&) override { Fire(EventTriggerType::PointerExit); }
    void OnPointerDown(PointerEventData&) override { Fire(EventTriggerType::PointerDown); }
    void OnPointerUp(PointerEventData&) override { Fire(EventTriggerType::PointerUp); }
    void OnPointerClick(PointerEventData&) override { Fire(EventTriggerType::PointerClick); }
    void OnBeginDrag(PointerEventData&) override { Fire(EventTriggerType::BeginDrag); }
    void OnDrag(PointerEventData&) override { Fire(EventTriggerType::Drag); }
    void OnEndDrag(PointerEventData&) override { Fire(EventTriggerType::EndDrag); }
    void OnDrop(PointerEventData&) override { Fire(EventTriggerType::Drop); }
    void OnScroll(PointerEventData&) override { Fire(EventTriggerType::Scroll); }

  private:
    void Fire(EventTriggerType type);
};

}  // namespace engine::ui
