#pragma once
// AutoLocalizationImage: an image with text on it, drawn in the current language: the Chinese
// sprite, or the English one when the language is "English". Decided when it first runs and
// again whenever the language changes.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "engine/ui/Image.h"

namespace Crashline {

class AutoLocalizationImage : public engine::Behaviour {
  public:
    engine::Asset<engine::Sprite> cnSprite;
    engine::Asset<engine::Sprite> enSprite;
    engine::Ref<engine::ui::Image> image;  // the image on the same object when unset

    /// Puts the current language's sprite on the image.
    void Apply();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Crashline
