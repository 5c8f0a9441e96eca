/*
 * Shows a one-button message box and runs a callback when it is closed. Show copies the panel
 * template and passes both arguments through OnInit, which calls Register before OnInitFunc, so
 * the button's handler exists before the callback is stored.
 */
#include "game/compliance/PopPanel.h"

#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Text.h"
#include "game/compliance/AuthUtils.h"

namespace Crashline {

ENGINE_COMPONENT(PopPanel) {}

PopPanel* PopPanel::Show(const std::string& message, std::function<void()> closeCallback) {
    engine::GameObject* go = AuthUtils::LoadPanel("PopuPanel");
    auto* panel = go ? go->GetComponent<PopPanel>() : nullptr;
    if (!panel) return nullptr;
    // The any_cast in OnInitFunc matches exact types, so a string literal or a bare lambda passed
    // here would be refused.
    panel->OnInit({message, std::move(closeCallback)});
    return panel;
}

bool PopPanel::OnInitFunc(const PanelArgs& args) {
    if (args.size() != 2) return false;
    const auto* message = std::any_cast<std::string>(&args[0]);
    const auto* callback = std::any_cast<std::function<void()>>(&args[1]);
    if (!message || !callback) return false;
    cb = *callback;
    if (engine::GameObject* content = Find("Content"))
        if (auto* text = content->GetComponent<engine::ui::Text>())
            text->text = engine::Localization::Get(*message);
    return true;
}

void PopPanel::Register(std::map<std::string, std::function<void()>>& buttons) {
    buttons["CloseBtn"] = [this] {
        if (GetGameObject()->IsDestroying()) return;  // a second press in the same frame
        // cb is read at press time because Register runs before it is set; the copy outlives the
        // panel's own member.
        auto callback = cb;
        engine::Object::Destroy(GetGameObject());
        if (callback) callback();
    };
}

std::string PopPanel::Message() const {
    engine::GameObject* content = Find("Content");
    auto* text = content ? content->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->text() : std::string();
}

}  // namespace Crashline
