/*
 * Runs the calls bound in scene data for one kind of pointer event. Each handler method passes its
 * event type to Fire, which picks the matching entries; the event's own data is not handed on.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"

namespace engine::ui {

ENGINE_ENUM(EventTriggerType, EventTriggerType,
            {{EventTriggerType::PointerEnter, "PointerEnter"},
             {EventTriggerType::PointerExit, "PointerExit"},
             {EventTriggerType::PointerDown, "PointerDown"},
             {EventTriggerType::PointerUp, "PointerUp"},
             {EventTriggerType::PointerClick, "PointerClick"},
             {EventTriggerType::BeginDrag, "BeginDrag"},
             {EventTriggerType::Drag, "Drag"},
             {EventTriggerType::EndDrag, "EndDrag"},
             {EventTriggerType::Drop, "Drop"},
             {EventTriggerType::Scroll, "Scroll"}});
ENGINE_RECORD(EventTriggerEntry) {
    t.Field("eventID", &EventTriggerEntry::eventID).Field("calls", &EventTriggerEntry::calls);
}
ENGINE_COMPONENT(EventTrigger) {
    t.Field("triggers", &EventTrigger::triggers);
}

void EventTrigger::Fire(EventTriggerType type) {
    // Loops over a copy, so a call may change triggers without upsetting the loop; the change
    // counts from the next event. Several entries of one type all run, in list order.
    for (const EventTriggerEntry& e : std::vector<EventTriggerEntry>(triggers))
        if (e.eventID == type)
            InvokePersistentCalls(e.calls, EnumToString(type) + " of " + GetGameObject()->Name());
}

}  // namespace engine::ui
