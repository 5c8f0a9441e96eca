#pragma once
// Small helpers the public canvas's panels share.
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Crashline {

/// Puts the entry of `key` for the current language into the label (none: nothing); a text
/// that is no key of the table shows as written.
void SetPanelText(engine::ui::Text* label, const std::string& key);
/// The panel pop: scale 0 to 1 over 0.5 s with an overshooting ease-out, on scaled time.
void ScaleIn(engine::Transform* pane);

}  // namespace Crashline
