#include "game/ui/EnglishHide.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(EnglishHide) {}

// The handler lives from Awake to OnDestroy: a hidden object runs nothing, yet must come back
// when the player switches to Chinese.
void EnglishHide::Awake() {
    if (engine::Event<>* changed = engine::Localization::LanguageChanged())
        changed->Add([this] { Apply(); }, this);
}

void EnglishHide::OnDestroy() {
    if (engine::Event<>* changed = engine::Localization::LanguageChanged()) changed->RemoveOwner(this);
}

void EnglishHide::Start() {
    Apply();
}

void EnglishHide::Apply() {
    GetGameObject()->SetActive(engine::Localization::Language() == engine::Localization::kChinese);
}

}  // namespace Crashline
