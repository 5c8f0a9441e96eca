#pragma once
// Small helpers the menu, garage and video-button screens share: the object of a page
// reference, showing and hiding without needless toggles, and messages with a number filled in.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "game/ui/PopUpPanel.h"

namespace Crashline::screen {

/// The object a component reference sits on; nullptr when the reference is none.
template <class C>
engine::GameObject* ObjectOf(const engine::Ref<C>& ref) {
    C* c = ref.Get();
    return c ? c->GetGameObject() : nullptr;
}

inline bool IsShown(const engine::GameObject* go) {
    return go && go->ActiveSelf();
}

/// Activates or deactivates only on a change, so OnEnable and OnDisable run once per change.
inline void SetShown(engine::GameObject* go, bool on) {
    if (go && go->ActiveSelf() != on) go->SetActive(on);
}

/// The table entry for `key` in the current language with {0} replaced by `value`.
inline std::string Fill(const char* key, int value) {
    std::string text = engine::Localization::Get(key);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

/// A message with the one button "确定".
inline void OkPopup(const std::string& text) {
    PopUpPanel::Show(text, nullptr, engine::Localization::Get("确定"));
}

}  // namespace Crashline::screen
