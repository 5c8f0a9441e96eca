/*
 * Answers channel-library questions through the game's two-button panel. The presenter shows the
 * panel and answers true from its confirm button; a watcher object checks each frame for panels
 * that closed without that and answers false. Both sides share one flag per question, so the
 * library gets a single answer.
 */
#include "game/channels/ChannelDialogs.h"

#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/ChannelDialog.h"
#include "engine/serial/Reflect.h"
#include "game/ui/PopUpTwoButtonPanel.h"
#include "game/ui/PublicCanvas.h"

namespace Crashline {

/// Tells the library "cancel" when the panel closed through its close button: the confirm
/// button answers at once, so a panel gone without an answer was cancelled.
class ChannelDialogWatch : public engine::Behaviour {
  public:
    struct Open {
        engine::Ref<engine::GameObject> panel;
        engine::ChannelDialog::Answer answer;
        // Shared with the confirm callback, which sets it; the watcher then drops the entry
        // without answering.
        std::shared_ptr<bool> answered;
    };
    std::vector<Open> open;

  protected:
    void Update() override {
        std::vector<Open> keep;
        std::vector<engine::ChannelDialog::Answer> cancelled;
        for (auto& o : open) {
            if (*o.answered) continue;
            engine::GameObject* p = o.panel.Get();
            // A destroyed panel and a merely hidden one both count as closed.
            if (p && p->ActiveSelf()) {
                keep.push_back(o);
            } else {
                *o.answered = true;
                cancelled.push_back(o.answer);
            }
        }
        // The list is replaced before any answer runs, because an answer may open another dialog
        // and append to it; that new entry would otherwise be lost.
        open = std::move(keep);
        for (auto& a : cancelled) a(false);
    }
};

ENGINE_COMPONENT(ChannelDialogWatch) {}

void UseInGameChannelDialogs() {
    // Returning early leaves any presenter already set in place.
    if (engine::Application::IsHeadless()) return;
    engine::ChannelDialog::SetPresenter(
        [](const engine::ChannelDialog::Question& q, engine::ChannelDialog::Answer answer) {
            auto answered = std::make_shared<bool>(false);
            PopUpTwoButtonPanel::Show(
                q.message,
                [answer, answered] {
                    if (*answered) return;
                    *answered = true;
                    answer(true);
                },
                q.okButton, q.cancelButton);
            PublicCanvas* canvas = PublicCanvas::Instance();
            PopUpTwoButtonPanel* panel = canvas ? canvas->popUpTwoButtonPanel.Get() : nullptr;
            // The watcher needs a panel object to follow, so without one no entry is made.
            if (!panel) return;
            auto* watch = engine::GameObject::FindObjectOfType<ChannelDialogWatch>();
            if (!watch) {
                engine::GameObject* go = engine::GameObject::Create("ChannelDialogWatch");
                // The watcher is created at the first question and kept across scene loads, so
                // later questions find it again.
                engine::GameObject::DontDestroyOnLoad(go);
                watch = go->AddComponent<ChannelDialogWatch>();
            }
            watch->open.push_back({panel->GetGameObject(), answer, answered});
        });
}

}  // namespace Crashline
