/*
 * Reduces the pointer, focus and interactable flags to one visual state and plays the tint or
 * scale for it. The handlers change flags, then call RefreshState(), which compares CurrentState()
 * with the state last shown and hands a change to DoStateTransition(). Presses are paired: a
 * PressBegan() is followed by PressEnded() on release or, if the object is disabled first, from
 * OnDisable().
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

ENGINE_RECORD(ColorBlock) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}
ENGINE_ENUM(SelectableTransition, Selectable::Transition,
            {{Selectable::Transition::None, "None"},
             {Selectable::Transition::ColorTint, "ColorTint"},
             {Selectable::Transition::Scale, "Scale"},
             {Selectable::Transition::ColorTintAndScale, "ColorTintAndScale"}});
ENGINE_COMPONENT(Selectable) {
    t.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors)
        .Field("pressedScale", &Selectable::pressedScale)
        .Field("navigable", &Selectable::navigable);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Clearing hasState_ makes the refresh apply the state even when it equals lastState_, and without
// a fade.
void Selectable::OnEnable() {
    App::Current().Get<UiService>().Register(this);
    hasState_ = false;
    RefreshState(true);
}

void Selectable::OnDisable() {
    if (auto* s = App::Current().Find<UiService>()) s->Unregister(this);
    // Read before the flags are cleared; they are cleared before PressEnded() runs, so an override
    // already sees IsPressed() as false.
    bool wasDown = pointerDown_;
    pointerDown_ = pointerInside_ = false;
    // A held HUD button whose panel goes away must still report its release.
    if (wasDown) PressEnded();
    // No state transition runs on disable, so a pressed object's resting scale is put back here.
    if (scaled_) {
        GetTransform()->SetLocalScale(restingScale_);
        scaled_ = false;
    }
    if (Graphic* g = targetGraphic.Get()) g->CrossFadeColor(Color::White(), 0);
    hasState_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Combined(GetGameObject()).interactable;
}

void Selectable::SetInteractable(bool v) {
    interactable = v;
    RefreshState();
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Needs the pointer both down and inside: dragging off a held control drops it to Normal, or
    // Highlighted if focused, and dragging back in presses it again.
    if (IsPressed()) return State::Pressed;
    if (pointerInside_ || focused_) return State::Highlighted;
    return State::Normal;
}

void Selectable::RefreshState(bool instant) {
    State s = CurrentState();
    if (hasState_ && s == lastState_) return;
    hasState_ = true;
    lastState_ = s;
    DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(State state, bool instant) {
    bool tint = transition == Transition::ColorTint || transition == Transition::ColorTintAndScale;
    bool scale = transition == Transition::Scale || transition == Transition::ColorTintAndScale;
    if (tint) {
        if (Graphic* g = targetGraphic.Get()) {
            Color c = state == State::Pressed       ? colors.pressedColor
                      : state == State::Highlighted ? colors.highlightedColor
                      : state == State::Disabled    ? colors.disabledColor
                                                    : colors.normalColor;
            g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration);
        }
    }
    if (scale) {
        Transform* t = GetTransform();
        if (state == State::Pressed) {
            // Captured only on the way in. With a resting scale of 2 and pressedScale 0.9 the
            // object shows at 1.8; capturing again while pressed would shrink it to 1.62 and lose
            // the 2.
            if (!scaled_) restingScale_ = t->LocalScale();
            scaled_ = true;
            t->SetLocalScale(restingScale_ * pressedScale);
        } else if (scaled_) {
            t->SetLocalScale(restingScale_);
            scaled_ = false;
        }
    }
}

void Selectable::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    pointerDown_ = true;
    // Lets the press count as inside even if no enter event came first.
    pointerInside_ = true;
    RefreshState();
    PressBegan();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Tests pointerDown_ rather than IsInteractable(), so a control switched off while held still
    // gets its PressEnded(), as does one released with the pointer outside.
    if (e.button != PointerButton::Left || !pointerDown_) return;
    pointerDown_ = false;
    RefreshState();
    PressEnded();
}

}  // namespace engine::ui
