#pragma once
// PopUpPanel: a message with one button on the public canvas. The pane scales in with an
// overshoot (0.5 s, scaled time); the button closes the panel, then runs the callback.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Crashline {

class PopUpPanel : public engine::Behaviour {
  public:
    static constexpr const char* kDefaultCaption = "确定";

    engine::Ref<engine::ui::Text> showText;
    engine::Ref<engine::ui::Text> buttonText;  // may be absent
    engine::Ref<engine::Transform> pane;
    std::function<void()> action;

    /// Shows `content` (a table key) with one button captioned `caption`; `action` (may be
    /// empty) runs after the button closed the panel. Makes the public canvas if the scene has none.
    static void Show(const std::string& content, std::function<void()> action = {},
                     const std::string& caption = kDefaultCaption);

    void ToShow(const std::string& content, std::function<void()> callback, const std::string& caption);
    /// The button: closes the panel, runs the callback, plays the button sound.
    void CloseButton();
};

}  // namespace Crashline
