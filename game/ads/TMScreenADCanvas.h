#pragma once
// TMScreenADCanvas: the full-screen canvas that shows one screen advert. A tap on the
// picture follows the advert's link and counts "TouchTMAD"; the close button only hides.
#include "engine/core/Behaviour.h"
#include "engine/ui/RawImage.h"
#include "game/ads/TMScreenADUnit.h"

namespace Crashline {

class TMScreenADCanvas : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::RawImage> adImage;
    engine::Ref<TMScreenADUnit> currentADUnit;

    /// Activates the canvas with the unit's picture.
    void Show(TMScreenADUnit* unit);
    /// Hides the canvas.
    void Close();
    /// Opens the unit's link (http and https only), reports "TouchTMAD" with "ID" + ID, hides.
    void TouchAD();
};

}  // namespace Crashline
