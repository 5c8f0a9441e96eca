/*
 * Passes clicks and the start and end of a press on to a button's listeners: those added in code
 * run first, then the calls bound in scene data, labelled with the object's name.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"

namespace engine::ui {

ENGINE_COMPONENT(Button) {
    t.Base<Selectable>()
        .Field("onClick", &Button::onClickCalls)
        .Field("onDown", &Button::onDownCalls)
        .Field("onUp", &Button::onUpCalls)
        .Field("back", &Button::back);
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    // With acceptPressesFromFrame at 10, a press begun in frame 9 is dropped and one begun in
    // frame 10 clicks.
    if (e.pressFrame < acceptPressesFromFrame) return;
    onClick.Invoke();
    InvokePersistentCalls(onClickCalls, "onClick of " + GetGameObject()->Name());
}

void Button::PressBegan() {
    onDown.Invoke();
    InvokePersistentCalls(onDownCalls, "onDown of " + GetGameObject()->Name());
}

void Button::PressEnded() {
    onUp.Invoke();
    InvokePersistentCalls(onUpCalls, "onUp of " + GetGameObject()->Name());
}

}  // namespace engine::ui
