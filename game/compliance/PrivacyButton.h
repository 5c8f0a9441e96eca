#pragma once
// PrivacyButton: opens one of the two documents the consent is about.
#include "engine/core/Behaviour.h"

namespace Crashline {

class PrivacyButton : public engine::Behaviour {
  public:
    enum class PrivacyType { Privacy = 0, User = 1 };

    PrivacyType privacyType = PrivacyType::Privacy;

    /// Privacy: the privacy policy page; User: the user agreement page.
    void TouchButton();
};

}  // namespace Crashline
