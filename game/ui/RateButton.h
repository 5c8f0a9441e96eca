#pragma once
// RateButton: opens the store page to rate the game. It shows only when the switch record
// turns the rating on and the game is not in review mode.
#include "engine/core/Behaviour.h"

namespace Crashline {

class RateButton : public engine::Behaviour {
  public:
    /// Opens comment_download_link and stores "HaveRate" = 1.
    void ToRate();

  protected:
    void Start() override;
};

}  // namespace Crashline
