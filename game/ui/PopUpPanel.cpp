/*
 * Routes a message from the static Show through the public canvas to its panel, where ToShow fills
 * the texts, stores the callback and starts the scale-in. One panel with one action slot serves
 * all callers, so a second message before the button is pressed replaces the first, whose callback
 * then never runs.
 */
#include "game/ui/PopUpPanel.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/ui/PanelText.h"
#include "game/ui/PublicCanvas.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_COMPONENT(PopUpPanel) {
    t.Field("showText", &PopUpPanel::showText)
        .Field("buttonText", &PopUpPanel::buttonText)
        .Field("pane", &PopUpPanel::pane)
        .Method("CloseButton", &PopUpPanel::CloseButton);
}

void PopUpPanel::Show(const std::string& content, std::function<void()> callback,
                      const std::string& caption) {
    PublicCanvas* canvas = PublicCanvas::Ensure();
    if (!canvas) return;
    if (PopUpPanel* p = canvas->popUpPanel.Get()) p->ToShow(content, std::move(callback), caption);
}

void PopUpPanel::ToShow(const std::string& content, std::function<void()> callback,
                        const std::string& caption) {
    GetGameObject()->SetActive(true);
    SetPanelText(showText.Get(), content);
    SetPanelText(buttonText.Get(), caption);
    action = std::move(callback);
    ScaleIn(pane.Get());
}

void PopUpPanel::CloseButton() {
    GetGameObject()->SetActive(false);
    // The callback may show the panel again: take it first.
    auto run = std::move(action);
    // A moved-from std::function has an unspecified value, hence the explicit clear. It comes
    // before run(), since clearing afterwards would wipe a callback stored by a nested Show.
    action = nullptr;
    if (run) run();
    SoundManager::ButtonSound();
}

}  // namespace Crashline
