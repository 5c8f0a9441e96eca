/*
 * Puts one unit's picture on the canvas and remembers that unit, so that a later tap can follow
 * its link and be counted. A tap and the close button both end in Close, which deactivates the
 * game object.
 */
#include "game/ads/TMScreenADCanvas.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Reflect.h"
#include "game/analytics/TMAnalyst.h"
#include "game/common/GameTool.h"

namespace Crashline {

ENGINE_COMPONENT(TMScreenADCanvas) {
    t.Field("adImage", &TMScreenADCanvas::adImage)
        .Method("Close", &TMScreenADCanvas::Close)
        .Method("TouchAD", &TMScreenADCanvas::TouchAD);
}

namespace {
// The link comes from the online parameters: only web pages are opened, never another
// app's scheme or a local file.
bool IsWebLink(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
}  // namespace

void TMScreenADCanvas::Show(TMScreenADUnit* unit) {
    if (!unit) return;
    GetGameObject()->SetActive(true);
    currentADUnit = unit;
    if (engine::ui::RawImage* img = adImage.Get()) img->runtimeTexture = unit->texture;
}

void TMScreenADCanvas::Close() {
    GetGameObject()->SetActive(false);
}

void TMScreenADCanvas::TouchAD() {
    if (TMScreenADUnit* unit = currentADUnit.Get()) {
        if (IsWebLink(unit->linkUrl))
            GameTool::OpenLink(unit->linkUrl);
        else
            engine::Log::Warning("ads", "screen advert {}: link \"{}\" is not a web address; not opened",
                                 unit->ID, unit->linkUrl);
        // Counted even when the link was refused above: the event measures taps, not opened pages.
        TMAnalyst::Event("TouchTMAD", "ID" + std::to_string(unit->ID));
    }
    Close();
}

}  // namespace Crashline
