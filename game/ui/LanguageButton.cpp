#include "game/ui/LanguageButton.h"

#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"
#include "game/ui/AutoLocalization.h"

namespace Crashline {

ENGINE_COMPONENT(LanguageButton) {
    t.Field("valueText", &LanguageButton::valueText)
        .Method("SwitchLanguage", &LanguageButton::SwitchLanguage);
}

void LanguageButton::Start() {
    ShowLanguage();
}

void LanguageButton::SwitchLanguage() {
    using engine::Localization;
    bool chinese = Localization::Language() == Localization::kChinese;
    Localization::SetLanguage(chinese ? Localization::kEnglish : Localization::kChinese);
    AutoLocalization::ReflashAll();
    ShowLanguage();
}

void LanguageButton::ShowLanguage() {
    using engine::Localization;
    // Each language by its own name, so a player who cannot read the current one finds theirs.
    if (engine::ui::Text* value = valueText.Get())
        value->text = Localization::Language() == Localization::kChinese ? "中文" : "English";
}

}  // namespace Crashline
