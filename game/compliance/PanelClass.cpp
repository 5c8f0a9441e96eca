/*
 * Prepares a panel in a fixed order: objects are indexed by name, the panel fills its button map,
 * the clicks are connected, and only then does OnInitFunc receive the arguments, so it can already
 * use Find.
 */
#include "game/compliance/PanelClass.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/compliance/AuthUtils.h"

namespace Crashline {

void PanelClass::OnInit(const PanelArgs& args) {
    dic.clear();
    for (auto& [name, go] : AuthUtils::GetAllChild(GetGameObject())) dic[name] = go;
    buttonFunc.clear();
    Register(buttonFunc);
    for (const auto& entry : buttonFunc) {
        // A copy, because the click handler outlives this loop and must own its key.
        const std::string name = entry.first;
        engine::GameObject* go = Find(name);
        auto* button = go ? go->GetComponent<engine::ui::Button>() : nullptr;
        if (!button) {
            engine::Log::Warning("compliance", "panel {} has no button {}", GetGameObject()->Name(), name);
            continue;
        }
        // Running OnInit again must not leave two handlers of this panel on one button.
        button->onClick.RemoveOwner(this);
        button->onClick.Add(
            [this, name] {
                // Looked up at click time, so a callback replaced later in buttonFunc takes
                // effect.
                auto it = buttonFunc.find(name);
                if (it != buttonFunc.end() && it->second) it->second();
            },
            this);
    }
    if (!OnInitFunc(args))
        engine::Log::Error("compliance", "panel {} was given the wrong arguments", GetGameObject()->Name());
}

engine::GameObject* PanelClass::Find(const std::string& name) const {
    auto it = dic.find(name);
    return it == dic.end() ? nullptr : it->second.Get();
}

}  // namespace Crashline
