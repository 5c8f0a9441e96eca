#pragma once
// TourForceAuthPanel: the forced identity form ("Tour_ForceAuthPanel"), above every other
// canvas and blocking the input beneath. "AuthGroup" holds the inputs "Auth_InputName" and
// "Auth_InputId" and the button "Auth_SubBtn"; "ErrorGroup" is the error view with
// "Error_ReinputBtn" (the identity was refused); "ServiceErrorGroup" with "ServiceError_RetryBtn"
// says the service could not check it (not the player's typing). Nothing closes it but a check
// that passes.
//
// Submitting hands the two texts to the verification callback and clears both inputs at
// once, so the name and number are not on screen after submit; a second submit while a
// check runs is ignored.
//   arguments: (VeryCB)
#include <functional>
#include <string>

#include "game/compliance/PanelClass.h"

namespace Crashline {

class TourForceAuthPanel : public PanelClass {
  public:
    using Callback = std::function<void()>;
    using VeryCB = std::function<void(const std::string& name, const std::string& id, Callback onSuccess,
                                      Callback onFailure, Callback onServiceError)>;

    VeryCB veryCB;

    /// True while a submitted check has not answered.
    bool Checking() const { return checking_; }
    /// The error view is showing.
    bool ShowingError() const;
    /// The service error view is showing.
    bool ShowingServiceError() const;

  protected:
    bool OnInitFunc(const PanelArgs& args) override;
    void Register(std::map<std::string, std::function<void()>>& buttons) override;

  private:
    void Submit();
    enum class View { Form, Error, ServiceError };
    void Show(View view);
    bool checking_ = false;
};

}  // namespace Crashline
