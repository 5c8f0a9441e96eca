#pragma once
// Toggle: an on/off switch. A click flips isOn (when interactable) and raises
// onValueChanged(isOn); `graphic` (the check mark) is shown only while on. In a ToggleGroup,
// turning one on turns the others off, and the last one on cannot be switched off unless
// the group allows it.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;
    /// Bound in scene data (saved as "onValueChanged"); called without the value, which the
    /// target reads from the toggle.
    std::vector<PersistentCall> onValueChangedCalls;

    bool IsOn() const { return isOn; }
    /// Sets the value; raises onValueChanged when it changes and `notify` is on.
    void SetIsOn(bool value, bool notify = true);
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowGraphic();
};

class ToggleGroup final : public Component {
  public:
    bool allowSwitchOff = false;

    void Register(Toggle* t);
    void Unregister(Toggle* t);
    /// Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
