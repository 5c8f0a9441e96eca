#include "game/ui/AutoLocalizationImage.h"

#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(AutoLocalizationImage) {
    t.Field("cnSprite", &AutoLocalizationImage::cnSprite)
        .Field("enSprite", &AutoLocalizationImage::enSprite)
        .Field("image", &AutoLocalizationImage::image);
}

void AutoLocalizationImage::Start() {
    if (!image) image = GetComponent<engine::ui::Image>();
    engine::ui::Image* target = image.Get();
    if (!target) return;
    target->sprite = cnSprite;
    if (engine::Localization::Language() == engine::Localization::kEnglish) target->sprite = enSprite;
}

}  // namespace Crashline
