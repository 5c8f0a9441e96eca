#pragma once
// Selectable: the base of the interactive controls (Button, Toggle, InputField). It tracks
// whether the pointer is over it or holding it and shows the state through its transition:
// a colour tint on targetGraphic, a scale of its own object, or both. It is interactable
// when its own flag and every CanvasGroup above it allow.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    /// Seconds of unscaled time.
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
  public:
    enum class Transition { None, ColorTint, Scale, ColorTintAndScale };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    /// Scale of the object while pressed (Scale transitions), relative to its resting scale.
    float pressedScale = 0.9f;
    /// Whether the keys' and the pad's focus can land on it (FocusNavigator.h).
    bool navigable = true;

    bool IsInteractable() const;
    void SetInteractable(bool v);
    bool IsPressed() const { return pointerDown_ && pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    /// The keyboard focus is on it: it shows as highlighted.
    bool IsFocused() const { return focused_; }
    void SetFocused(bool focused);
    State CurrentState() const;
    /// Re-applies the transition when the state changed (the UI service calls it every frame).
    void RefreshState(bool instant = false);

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// A press started on it (interactable, left button).
    virtual void PressBegan() {}
    /// That press ended: the pointer came up, a list took the gesture, or the control was
    /// disabled or hidden while held.
    virtual void PressEnded() {}
    void DoStateTransition(State state, bool instant);

  private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasState_ = false;
    State lastState_ = State::Normal;
    Vector3 restingScale_{1, 1, 1};
    bool scaled_ = false;
    bool focused_ = false;
};

}  // namespace engine::ui
