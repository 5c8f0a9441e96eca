/*
 * Routes the channel library's questions to the game's two-button panel and carries the player's
 * choice back. Present shows a question and hands it to a watch object that outlives scenes. The
 * confirm button answers directly, while the watch looks on each update for panels hidden or
 * destroyed without an answer. Both paths share one flag per question, so the library hears at
 * most one answer to it.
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

namespace {
struct Asked {
    engine::ChannelDialog::Question question;
    engine::ChannelDialog::Answer answer;
    // Shared by the copies of a question, so a flag set by the button is seen by the watch and the
    // other way round.
    std::shared_ptr<bool> answered;
};
void Present(const Asked& asked);
}  // namespace

/// Tells the library "cancel" when the player closed the panel through its close button (the
/// confirm button answers at once, so a panel hidden without an answer was cancelled). A panel
/// destroyed with its scene was never answered: the question is asked again.
class ChannelDialogWatch : public engine::Behaviour {
  public:
    struct Open {
        engine::Ref<engine::GameObject> panel;
        Asked asked;
    };
    std::vector<Open> open;

  protected:
    void Update() override {
        std::vector<Open> keep;
        std::vector<Asked> cancelled, again;
        for (auto& o : open) {
            if (*o.asked.answered) continue;
            engine::GameObject* p = o.panel.Get();
            if (!p)
                again.push_back(o.asked);
            else if (p->ActiveSelf())
                keep.push_back(o);
            else {
                *o.asked.answered = true;
                cancelled.push_back(o.asked);
            }
        }
        // The list is replaced before the callbacks run. An answer may lead to a new question, and
        // Present adds to open: inside the loop above that could invalidate its iterators, and
        // before this line the new entry would be overwritten.
        open = std::move(keep);
        for (auto& a : cancelled) a.answer(false);
        for (auto& a : again) Present(a);
    }
};

ENGINE_COMPONENT(ChannelDialogWatch) {}

namespace {
void Present(const Asked& asked) {
    auto answered = asked.answered;
    auto answer = asked.answer;
    PopUpTwoButtonPanel::Show(
        asked.question.message,
        [answer, answered] {
            if (*answered) return;
            *answered = true;
            answer(true);
        },
        asked.question.okButton, asked.question.cancelButton);
    PublicCanvas* canvas = PublicCanvas::Instance();
    PopUpTwoButtonPanel* panel = canvas ? canvas->popUpTwoButtonPanel.Get() : nullptr;
    if (!panel) return;
    auto* watch = engine::GameObject::FindObjectOfType<ChannelDialogWatch>();
    // Made for the first question and reused afterwards. It has to survive scene loads to notice
    // that a panel did not.
    if (!watch) {
        engine::GameObject* go = engine::GameObject::Create("ChannelDialogWatch");
        engine::GameObject::DontDestroyOnLoad(go);
        watch = go->AddComponent<ChannelDialogWatch>();
    }
    watch->open.push_back({panel->GetGameObject(), asked});
}
}  // namespace

void UseInGameChannelDialogs() {
    if (engine::Application::IsHeadless()) return;
    InstallInGameChannelDialogs();
}

void InstallInGameChannelDialogs() {
    engine::ChannelDialog::SetPresenter(
        [](const engine::ChannelDialog::Question& q, engine::ChannelDialog::Answer answer) {
            Present({q, std::move(answer), std::make_shared<bool>(false)});
        });
}

}  // namespace Crashline
