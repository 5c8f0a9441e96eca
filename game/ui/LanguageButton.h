#pragma once
// LanguageButton: the settings page's language switch. Each press swaps Chinese and English,
// stores the choice and refreshes every localized label at once; its value label names the
// current language in that language ("中文", "English").
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Crashline {

class LanguageButton : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> valueText;

    /// Bound to the button: the other language, for every label on screen and every later start.
    void SwitchLanguage();

  protected:
    void Start() override;

  private:
    void ShowLanguage();
};

}  // namespace Crashline
