#pragma once
// AutoLocalization: shows its label's text in the current language. The label's Chinese text
// in the scene is the key; when the component first runs it takes that text as its key, shows
// the entry for it, and once more 0.01 s later so a text another component writes in its first
// frame is replaced too. With isUpdate the label is refreshed every 0.5 s (scaled time), so it
// follows key and language changes by itself; other labels follow on ReflashAll.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/common/ListedComponent.h"

namespace Crashline {

class AutoLocalization : public Orvo::Template::ListedComponent<AutoLocalization> {
  public:
    engine::Ref<engine::ui::Text> text;  // the label on the same object (found when unset)
    std::string key;
    bool isUpdate = false;

    /// Sets the label to the entry for `key` in the current language.
    void Reflash();
    /// Reflash on every live instance (after a language change).
    static void ReflashAll();
    /// Gives the AutoLocalization on `label`'s object the key `newKey` (and the label, when it
    /// has none yet) and refreshes it; a label without one is left alone.
    static void ResetKey(engine::ui::Text* label, const std::string& newKey);

  protected:
    void Start() override;

  private:
    void ScheduleUpdate();
    bool keyGiven_ = false;  // ResetKey ran before Start: keep its key
};

}  // namespace Crashline
