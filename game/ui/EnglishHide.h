#pragma once
// EnglishHide: its object is hidden unless the language is "Chinese" (notices that only Chinese players get).
// Decided once, when it first runs.
#include "engine/core/Behaviour.h"

namespace Crashline {

class EnglishHide : public engine::Behaviour {
  protected:
    void Start() override;
};

}  // namespace Crashline
