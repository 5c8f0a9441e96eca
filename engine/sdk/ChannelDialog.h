#pragma once
// The dialogs a store channel's library puts up itself (its exit question, its login screen).
// On a device the library draws them; on the desktop the game gives a presenter that shows
// them as in-game dialogs, and tests answer them:
//
//   engine::ChannelDialog::SetPresenter([](const auto& q, auto answer) { /* a two-button panel */ });
//   engine::ChannelDialog::Ask("退出游戏", "确定要退出游戏吗？", "退出", "取消", [](bool ok) { ... });
//   engine::ChannelDialog::AnswerOpen(true);   // a test presses the first button
//
// Without a presenter a question stays open until answered (logged once per App).
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ChannelDialog {
  public:
    struct Question {
        std::string title, message, okButton, cancelButton;
    };
    using Answer = std::function<void(bool ok)>;
    using Presenter = std::function<void(const Question& question, Answer answer)>;

    static void Ask(std::string title, std::string message, std::string okButton, std::string cancelButton,
                    Answer answer);
    /// Where questions are shown in the current App (none: they wait for AnswerOpen).
    static void SetPresenter(Presenter presenter);
    /// Questions asked and not yet answered, oldest first.
    static std::vector<Question> Open();
    /// Answers the oldest open question; false when none is open.
    static bool AnswerOpen(bool ok);
};

}  // namespace engine
