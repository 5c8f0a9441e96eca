#pragma once
// PrivacyPopUp: the consent popup on the publisher canvas (TMSDKCanvas). Agree stores the
// consent for good and starts the publisher's services; cancel quits without storing anything.
// Consent is the stored int "HavePrivacty" (separate from the native alert's "HavePrivacy").
#include "engine/core/Behaviour.h"

namespace Crashline {

class PrivacyPopUp : public engine::Behaviour {
  public:
    static constexpr const char* kHaveAgreeKey = "HavePrivacty";

    /// Consent is known in this run (stored earlier or given now).
    static bool isAgree;

    static bool HaveAgree();
    /// Stores the consent flag and saves at once.
    static void SetHaveAgree(bool agreed);
    /// Shows the consent popup when consent is missing; with consent stored it marks it known.
    /// Does nothing before the publisher canvas exists.
    static void Show();
    /// Marks consent as known in this run and lets the publisher's services start.
    static void ToAgree();

    void OKButton();
    void CancleButton();
};

}  // namespace Crashline
