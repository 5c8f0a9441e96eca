#pragma once
// PopUpTwoButtonPanel: a message with a confirm and a close button on the public canvas. The
// confirm button closes the panel and runs the callback; the close button only closes it.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Crashline {

class PopUpTwoButtonPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> showText;
    engine::Ref<engine::ui::Text> okButtonText;
    engine::Ref<engine::ui::Text> closeButtonText;
    engine::Ref<engine::Transform> pane;
    std::function<void()> action;

    /// Shows `content` with a confirm button (`okCaption`, runs `action`) and a close button
    /// (`closeCaption`). Texts are table keys. Makes the public canvas if the scene has none.
    static void Show(const std::string& content, std::function<void()> action,
                     const std::string& okCaption = "确定", const std::string& closeCaption = "取消");

    void ToShow(const std::string& content, std::function<void()> callback, const std::string& okCaption,
                const std::string& closeCaption);
    void OKButton();
    void CloseButton();
};

}  // namespace Crashline
