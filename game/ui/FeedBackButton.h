#pragma once
// FeedBackButton: shows the support mail address in the one-button panel.
#include "engine/core/Behaviour.h"

namespace Crashline {

class FeedBackButton : public engine::Behaviour {
  public:
    static constexpr const char* kSupportMailKey = "客服邮箱：";
    void TouchButton();
};

}  // namespace Crashline
