#pragma once
// EnglishHide: its object is hidden unless the language is "Chinese" (notices that only Chinese
// players get). Decided when it first runs and again whenever the language changes, hidden or not.
#include "engine/core/Behaviour.h"

namespace Crashline {

class EnglishHide : public engine::Behaviour {
  public:
    /// Shows the object in Chinese, hides it otherwise.
    void Apply();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Crashline
