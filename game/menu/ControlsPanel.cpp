/*
 * Opens and closes the key settings pane and rebinds single keys. Listen asks the UI focus to hand
 * over the next key; the callback ends the wait and, if the key is allowed, stores it through
 * Controls. The rows hold no copy of their key: Update reads it back from Controls, so a reset
 * shows up without any message to the rows.
 */
#include "game/menu/ControlsPanel.h"

#include "engine/core/App.h"
#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/UiService.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_ENUM(ControlsAction, Controls::Action,
            {{Controls::Action::Accelerate, "Accelerate"},
             {Controls::Action::Brake, "Brake"},
             {Controls::Action::SteerLeft, "SteerLeft"},
             {Controls::Action::SteerRight, "SteerRight"},
             {Controls::Action::Pause, "Pause"},
             {Controls::Action::Repair, "Repair"}});

ENGINE_COMPONENT(ControlsPanel) {
    t.Field("pane", &ControlsPanel::pane)
        .Method("Show", &ControlsPanel::Show)
        .Method("Hide", &ControlsPanel::Hide)
        .Method("ResetKeys", &ControlsPanel::ResetKeys);
}

ENGINE_COMPONENT(KeyBindButton) {
    t.Field("action", &KeyBindButton::action)
        .Field("slot", &KeyBindButton::slot)
        .Field("valueText", &KeyBindButton::valueText)
        .Method("Listen", &KeyBindButton::Listen);
}

void ControlsPanel::Show() {
    if (engine::GameObject* p = pane.Get()) p->SetActive(true);
    SoundManager::ButtonSound();
}

void ControlsPanel::Hide() {
    if (engine::GameObject* p = pane.Get()) p->SetActive(false);
    SoundManager::ButtonSound();
}

void ControlsPanel::ResetKeys() {
    Controls::ResetKeys();
    SoundManager::ButtonSound();
}

void KeyBindButton::Listen() {
    auto* ui = engine::App::Current().Find<engine::ui::UiService>();
    // A second press while already waiting is ignored, so one capture is pending per row.
    if (!ui || listening_) return;
    listening_ = true;
    SoundManager::ButtonSound();
    // The callback may run after this button is gone; it holds a Ref and checks it instead of
    // keeping a bare this.
    engine::Ref<KeyBindButton> self(this);
    ui->Focus().CaptureKey([self](engine::KeyCode key) {
        KeyBindButton* b = self.Get();
        if (!b) return;
        // Cleared before the key is judged, so a refused key ends the wait as well.
        b->listening_ = false;
        // Esc leaves the key as it was; so do keys that run the screens.
        if (key == engine::KeyCode::None || key == engine::KeyCode::Escape || !Controls::Bindable(key))
            return;
        Controls::SetKey(b->action, b->slot, key);
    });
}

void KeyBindButton::OnDisable() {
    // Gives up the capture just when this row asked for it; otherwise hiding an idle row would
    // cancel the wait of another.
    if (!listening_) return;
    listening_ = false;
    if (auto* ui = engine::App::Current().Find<engine::ui::UiService>()) ui->Focus().CaptureKey(nullptr);
}

// Every frame from the store: a key bound on another row empties this one at once.
void KeyBindButton::Update() {
    engine::ui::Text* text = valueText.Get();
    if (!text) return;
    text->text =
        listening_ ? engine::Localization::Get("请按键") : Controls::KeyLabel(Controls::Key(action, slot));
}

}  // namespace Crashline
