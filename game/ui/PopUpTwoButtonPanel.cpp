/*
 * Shows a question on the canvas's shared two-button panel and runs the stored callback only on
 * confirmation. The static Show gets the canvas and passes everything to ToShow, which overwrites
 * the single action slot, so a newer question discards an unanswered one. Both buttons hide the
 * panel and leave the slot empty.
 */
#include "game/ui/PopUpTwoButtonPanel.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"
#include "game/ui/PanelText.h"
#include "game/ui/PublicCanvas.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_COMPONENT(PopUpTwoButtonPanel) {
    t.Field("showText", &PopUpTwoButtonPanel::showText)
        .Field("okButtonText", &PopUpTwoButtonPanel::okButtonText)
        .Field("closeButtonText", &PopUpTwoButtonPanel::closeButtonText)
        .Field("pane", &PopUpTwoButtonPanel::pane)
        .Method("OKButton", &PopUpTwoButtonPanel::OKButton)
        .Method("CloseButton", &PopUpTwoButtonPanel::CloseButton);
}

void PopUpTwoButtonPanel::Show(const std::string& content, std::function<void()> callback,
                               const std::string& okCaption, const std::string& closeCaption) {
    PublicCanvas* canvas = PublicCanvas::Ensure();
    if (!canvas) return;
    // If the canvas has no such panel, nothing is shown and the callback is dropped.
    if (PopUpTwoButtonPanel* p = canvas->popUpTwoButtonPanel.Get())
        p->ToShow(content, std::move(callback), okCaption, closeCaption);
}

void PopUpTwoButtonPanel::ToShow(const std::string& content, std::function<void()> callback,
                                 const std::string& okCaption, const std::string& closeCaption) {
    GetGameObject()->SetActive(true);
    SetPanelText(showText.Get(), content);
    SetPanelText(okButtonText.Get(), okCaption);
    SetPanelText(closeButtonText.Get(), closeCaption);
    action = std::move(callback);
    ScaleIn(pane.Get());
}

void PopUpTwoButtonPanel::OKButton() {
    GetGameObject()->SetActive(false);
    // Empty the slot before the call: the callback may open this panel again, and its new action
    // must survive.
    auto run = std::move(action);
    action = nullptr;
    if (run) run();
    SoundManager::ButtonSound();
}

void PopUpTwoButtonPanel::CloseButton() {
    GetGameObject()->SetActive(false);
    // Drops the callback unrun and releases whatever it captured.
    action = nullptr;
    SoundManager::ButtonSound();
}

}  // namespace Crashline
