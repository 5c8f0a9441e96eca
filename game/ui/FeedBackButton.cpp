/*
 * Joins the localized label, a line break and the SupportMail build setting into one message,
 * which PopUpPanel shows under its default caption.
 */
#include "game/ui/FeedBackButton.h"

#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"
#include "game/common/BuildSettings.h"
#include "game/ui/PopUpPanel.h"

namespace Crashline {

ENGINE_COMPONENT(FeedBackButton) {
    t.Method("TouchButton", &FeedBackButton::TouchButton);
}

void FeedBackButton::TouchButton() {
    PopUpPanel::Show(engine::Localization::Get(kSupportMailKey) + "\n" + BuildSettings::Get("SupportMail"),
                     {}, PopUpPanel::kDefaultCaption);
}

}  // namespace Crashline
