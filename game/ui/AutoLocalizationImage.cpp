/*
 * Keeps an image's sprite matched to the language through Apply, which runs from Start and again
 * from the handler Awake adds to the language-changed event. The handler captures this, so
 * OnDestroy has to remove it by owner.
 */
#include "game/ui/AutoLocalizationImage.h"

#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(AutoLocalizationImage) {
    t.Field("cnSprite", &AutoLocalizationImage::cnSprite)
        .Field("enSprite", &AutoLocalizationImage::enSprite)
        .Field("image", &AutoLocalizationImage::image);
}

void AutoLocalizationImage::Awake() {
    if (engine::Event<>* changed = engine::Localization::LanguageChanged())
        changed->Add([this] { Apply(); }, this);
}

void AutoLocalizationImage::OnDestroy() {
    if (engine::Event<>* changed = engine::Localization::LanguageChanged()) changed->RemoveOwner(this);
}

void AutoLocalizationImage::Start() {
    Apply();
}

void AutoLocalizationImage::Apply() {
    // The image found is kept in the field, so later calls need no lookup.
    if (!image) image = GetComponent<engine::ui::Image>();
    engine::ui::Image* target = image.Get();
    if (!target) return;
    target->sprite = engine::Localization::Language() == engine::Localization::kEnglish ? enSprite : cnSprite;
}

}  // namespace Crashline
