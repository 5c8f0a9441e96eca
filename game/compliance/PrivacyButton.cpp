/*
 * Opens one of two document pages; the choice and the handler are registered by name with the
 * component.
 */
#include "game/compliance/PrivacyButton.h"

#include "engine/serial/Reflect.h"
#include "game/services/SdkPosConfig.h"
#include "game/ui/TipPanel.h"

namespace Crashline {

using PT = PrivacyButton::PrivacyType;
ENGINE_ENUM(PrivacyType, PT, {{PT::Privacy, "Privacy"}, {PT::User, "User"}});

ENGINE_COMPONENT(PrivacyButton) {
    t.Field("privacyType", &PrivacyButton::privacyType).Method("TouchButton", &PrivacyButton::TouchButton);
}

// A value other than User opens the privacy page.
void PrivacyButton::TouchButton() {
    TipPanel::OpenLink(privacyType == PrivacyType::User ? TMIDConfig::UserURL() : TMIDConfig::PrivacyURL());
}

}  // namespace Crashline
