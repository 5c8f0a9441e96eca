/*
 * Asks for a name and a number, passes both to the callback received as the panel's single
 * argument, and lets that callback's answer decide what happens next. OnInitFunc must store the
 * callback first, since Submit does nothing without one. A pass destroys the panel's object; a
 * refusal or a service fault switches views through Show, and checking_ holds back further submits
 * until the answer comes.
 */
#include "game/compliance/TourForceAuthPanel.h"

#include "engine/serial/Reflect.h"
#include "engine/ui/InputField.h"

namespace Crashline {

ENGINE_COMPONENT(TourForceAuthPanel) {}

namespace {
engine::ui::InputField* Input(const PanelClass& panel, const std::string& name) {
    engine::GameObject* go = panel.Find(name);
    return go ? go->GetComponent<engine::ui::InputField>() : nullptr;
}
}  // namespace

bool TourForceAuthPanel::OnInitFunc(const PanelArgs& args) {
    if (args.size() != 1) return false;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing.
    const auto* cb = std::any_cast<VeryCB>(&args[0]);
    if (!cb) return false;
    veryCB = *cb;
    checking_ = false;
    Show(View::Form);
    // Return in the number field (the form's last) sends the form, as its button does.
    if (engine::ui::InputField* idField = Input(*this, "Auth_InputId")) {
        // Dropping this owner's earlier handler keeps a repeated init from submitting twice per
        // Return.
        idField->onSubmit.RemoveOwner(this);
        idField->onSubmit.Add([this](const std::string&) { Submit(); }, this);
    }
    return true;
}

void TourForceAuthPanel::Register(std::map<std::string, std::function<void()>>& buttons) {
    buttons["Auth_SubBtn"] = [this] { Submit(); };
    buttons["Error_ReinputBtn"] = [this] { Show(View::Form); };
    buttons["ServiceError_RetryBtn"] = [this] { Show(View::Form); };
}

void TourForceAuthPanel::Show(View view) {
    if (engine::GameObject* g = Find("AuthGroup")) g->SetActive(view == View::Form);
    if (engine::GameObject* g = Find("ErrorGroup")) g->SetActive(view == View::Error);
    if (engine::GameObject* g = Find("ServiceErrorGroup")) g->SetActive(view == View::ServiceError);
}

bool TourForceAuthPanel::ShowingServiceError() const {
    engine::GameObject* g = Find("ServiceErrorGroup");
    return g && g->ActiveSelf();
}

bool TourForceAuthPanel::ShowingError() const {
    engine::GameObject* g = Find("ErrorGroup");
    return g && g->ActiveSelf();
}

void TourForceAuthPanel::Submit() {
    if (checking_ || !veryCB) return;
    engine::ui::InputField* nameField = Input(*this, "Auth_InputName");
    engine::ui::InputField* idField = Input(*this, "Auth_InputId");
    std::string name = nameField ? nameField->text : std::string();
    std::string id = idField ? idField->text : std::string();
    if (nameField) nameField->SetText("");
    if (idField) idField->SetText("");
    // Set before the call because the callback may answer at once; setting it afterwards would
    // leave the form locked.
    checking_ = true;
    // The answer may come after the panel is gone, so the lambdas test a Ref instead of capturing
    // this.
    engine::Ref<TourForceAuthPanel> self(this);
    auto onSuccess = [self] {
        if (TourForceAuthPanel* p = self.Get()) engine::Object::Destroy(p->GetGameObject());
    };
    auto failed = [self](View view) {
        if (TourForceAuthPanel* p = self.Get()) {
            p->checking_ = false;
            p->Show(view);
        }
    };
    veryCB(
        name, id, onSuccess, [failed] { failed(View::Error); }, [failed] { failed(View::ServiceError); });
}

}  // namespace Crashline
