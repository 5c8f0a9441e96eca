#pragma once
// PopPanel: a message box above every other canvas ("PopuPanel"): the text "Content" and the
// button "CloseBtn", which destroys the panel and then runs the close callback. The message is
// a key of the localization table (its Chinese text) and shows in the current language.
//   arguments: (std::string message, std::function<void()> closeCallback)
#include <functional>
#include <string>

#include "game/compliance/PanelClass.h"

namespace Crashline {

class PopPanel : public PanelClass {
  public:
    std::function<void()> cb;

    /// Creates a "PopuPanel" at the top level of the scene showing `message`.
    static PopPanel* Show(const std::string& message, std::function<void()> closeCallback);
    /// The message as shown.
    std::string Message() const;

  protected:
    bool OnInitFunc(const PanelArgs& args) override;
    void Register(std::map<std::string, std::function<void()>>& buttons) override;
};

}  // namespace Crashline
