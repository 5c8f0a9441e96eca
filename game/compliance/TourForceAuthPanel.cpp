/*
 * Runs the identity form as a small cycle: Submit passes the typed texts to veryCB with two
 * answers, one destroying the panel and the other bringing up the error view. From there the
 * reinput button returns to the form. checking_ spans the time between submit and answer.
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
    const auto* cb = std::any_cast<VeryCB>(&args[0]);
    if (!cb) return false;
    veryCB = *cb;
    checking_ = false;
    // The form may have been left on its error view, so each initialization starts from the input
    // group.
    ShowError(false);
    return true;
}

void TourForceAuthPanel::Register(std::map<std::string, std::function<void()>>& buttons) {
    buttons["Auth_SubBtn"] = [this] { Submit(); };
    buttons["Error_ReinputBtn"] = [this] { ShowError(false); };
}

void TourForceAuthPanel::ShowError(bool error) {
    if (engine::GameObject* g = Find("AuthGroup")) g->SetActive(!error);
    if (engine::GameObject* g = Find("ErrorGroup")) g->SetActive(error);
}

bool TourForceAuthPanel::ShowingError() const {
    engine::GameObject* g = Find("ErrorGroup");
    return g && g->ActiveSelf();
}

void TourForceAuthPanel::Submit() {
    // Tested before the fields are read, so an ignored press leaves the typed text alone.
    if (checking_ || !veryCB) return;
    engine::ui::InputField* nameField = Input(*this, "Auth_InputName");
    engine::ui::InputField* idField = Input(*this, "Auth_InputId");
    std::string name = nameField ? nameField->text : std::string();
    std::string id = idField ? idField->text : std::string();
    if (nameField) nameField->SetText("");
    if (idField) idField->SetText("");
    // Set before veryCB runs, because the callback may answer at once, and onFailure must be the
    // one to clear it.
    checking_ = true;
    // The answer may come after the panel is gone; the Ref is checked in both callbacks instead of
    // holding a raw this.
    engine::Ref<TourForceAuthPanel> self(this);
    auto onSuccess = [self] {
        // checking_ stays true here, so no further submit gets through while the panel is being
        // destroyed.
        if (TourForceAuthPanel* p = self.Get()) engine::Object::Destroy(p->GetGameObject());
    };
    auto onFailure = [self] {
        if (TourForceAuthPanel* p = self.Get()) {
            p->checking_ = false;
            p->ShowError(true);
        }
    };
    veryCB(name, id, onSuccess, onFailure);
}

}  // namespace Crashline
