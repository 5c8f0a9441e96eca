/*
 * Keeps yes-or-no questions in a per-App queue until each is answered. Ask queues the question
 * first and then hands it to the presenter, if one is set, with a callback. That callback and
 * AnswerOpen both end in Finish, which unlists the question and runs the asker's answer.
 */
#include "engine/sdk/ChannelDialog.h"

#include <deque>
#include <memory>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Shared by the queue and the presenter's callback, so a button pressed after AnswerOpen still
// finds a live object and its answered flag.
struct Pending {
    ChannelDialog::Question question;
    ChannelDialog::Answer answer;
    bool answered = false;
};

struct DialogState : Service {
    explicit DialogState(App&) {}
    ChannelDialog::Presenter presenter;
    std::deque<std::shared_ptr<Pending>> open;
    bool warned = false;
};

DialogState& State() {
    return App::Current().Get<DialogState>();
}

void Finish(std::shared_ptr<Pending> p, bool ok) {
    if (p->answered) return;  // a dialog answers once
    p->answered = true;
    auto& open = State().open;
    // Compares pointers, so two questions with the same text stay distinct. Erasing before the
    // answer runs lets that answer call Ask or Open without meeting this question again.
    std::erase(open, p);
    if (p->answer) p->answer(ok);
}

}  // namespace

void ChannelDialog::Ask(std::string title, std::string message, std::string okButton,
                        std::string cancelButton, Answer answer) {
    DialogState& s = State();
    auto p = std::make_shared<Pending>(
        Pending{{std::move(title), std::move(message), std::move(okButton), std::move(cancelButton)},
                std::move(answer)});
    s.open.push_back(p);
    Log::Info("sdk", "channel dialog: {}", p->question.title);
    if (s.presenter) {
        s.presenter(p->question, [p](bool ok) { Finish(p, ok); });
    } else if (!s.warned) {
        s.warned = true;
        Log::Info("sdk", "no presenter for channel dialogs: they wait for an answer from a test");
    }
}

void ChannelDialog::SetPresenter(Presenter presenter) {
    State().presenter = std::move(presenter);
}

std::vector<ChannelDialog::Question> ChannelDialog::Open() {
    std::vector<Question> out;
    for (auto& p : State().open) out.push_back(p->question);
    return out;
}

bool ChannelDialog::AnswerOpen(bool ok) {
    auto& open = State().open;
    if (open.empty()) return false;
    std::shared_ptr<Pending> oldest = open.front();  // Finish takes it off the list
    Finish(oldest, ok);
    return true;
}

}  // namespace engine
