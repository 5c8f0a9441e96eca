/*
 * Tests for Chinese instead of English, so any third language hides the object as well.
 */
#include "game/ui/EnglishHide.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(EnglishHide) {}

void EnglishHide::Start() {
    if (engine::Localization::Language() != engine::Localization::kChinese) GetGameObject()->SetActive(false);
}

}  // namespace Crashline
