/*
 * Keeps an on/off control, its check graphic and its group in step. Clicks and group changes go
 * through SetIsOn, which stores the value, shows or hides the graphic, lets the group switch the
 * others off, then raises the events. Toggles join their group's list while enabled and leave it
 * when disabled, so a disabled toggle never counts as the one that is on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"

namespace engine::ui {

ENGINE_COMPONENT(Toggle) {
    t.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChangedCalls);
}
ENGINE_COMPONENT(ToggleGroup) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        // Registering comes first: the others may only go off if ActiveToggles already lists this
        // one. Of several toggles saved as on, the last enabled stays on.
        g->Register(this);
        if (isOn) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.Get()) g->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group.Get()) old->Unregister(this);
    group = g;
    if (g && IsActiveAndEnabled()) {
        g->Register(this);
        if (isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool value, bool notify) {
    if (isOn == value) return;
    ToggleGroup* g = group.Get();
    if (!value && g && IsActiveAndEnabled() && !g->allowSwitchOff) {
        // The last toggle on in a group that needs one stays on.
        bool othersOn = false;
        for (Toggle* t : g->ActiveToggles()) othersOn = othersOn || t != this;
        if (!othersOn) return;
    }
    // Set before the group is notified, so the others see a toggle on and may switch off. With A
    // on, clicking B sets B, turns A off and raises A's events, then B's.
    isOn = value;
    ShowGraphic();
    if (value && g && IsActiveAndEnabled()) g->NotifyToggleOn(this);
    if (notify) {
        onValueChanged.Invoke(isOn);
        InvokePersistentCalls(onValueChangedCalls, "onValueChanged of " + GetGameObject()->Name());
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Iterates a copy because SetIsOn raises events whose handlers may enable or disable toggles,
    // changing toggles_.
    auto copy = toggles_;
    for (auto& r : copy)
        if (Toggle* t = r.Get(); t && t != on && t->isOn)
            t->SetIsOn(false);  // `on` is on, so this is allowed
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Lifted for the loop, otherwise SetIsOn would refuse to turn off the last one.
    allowSwitchOff = true;
    for (auto& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.Get()) t->SetIsOn(false);
    allowSwitchOff = keep;
}

}  // namespace engine::ui
