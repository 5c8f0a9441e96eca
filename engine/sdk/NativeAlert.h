#pragma once
// The platform's native alert: a titled message with an accept and a second button. The game
// raises one with Show(); the platform reports the pressed button back as the text
// "tag,button" (button 1 is accept, 0 the other), which goes to the reply handler the game
// set. Each App has one; the desktop one (DesktopNativeAlert) draws an in-game dialog a
// person answers with the mouse. Tests answer with Reply():
//
//   auto& alerts = engine::NativeAlert::Current();
//   alerts.SetReplyHandler([](const std::string& msg) { popups->onAlertViewClick(msg); });
//   alerts.Show({.title = "隐私政策", .tag = 300, .message = "...", .okButton = "接受", .cancelButton =
//   "隐私条款"}); alerts.Reply("300,1");   // as if the player pressed accept
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AlertRequest {
    std::string title;
    int tag = 0;
    std::string message;
    std::string okButton;
    std::string cancelButton;
    /// The store-rating variant with a row of five stars.
    bool fiveStars = false;
};

struct AlertReply {
    int tag = 0;
    int button = 0;
    bool operator==(const AlertReply&) const = default;
};

/// Reads a reply "tag,button": two decimal integers (each may carry a leading minus) joined by
/// one comma and nothing else. Anything else ("300", "a,1", "300,1,2", " 300,1") is no reply.
std::optional<AlertReply> ParseAlertReply(std::string_view text);

class NativeAlert {
  public:
    using ReplyHandler = std::function<void(const std::string& message)>;

    virtual ~NativeAlert() = default;

    /// Raises an alert; it stays open until a reply with its tag arrives.
    void Show(const AlertRequest& request);
    /// The platform's report of a pressed button. A well-formed reply closes the oldest open
    /// alert with its tag; every text, well-formed or not, goes to the reply handler.
    void Reply(std::string_view message);
    /// Where replies go (the game's alert handler); none drops them with a log line.
    void SetReplyHandler(ReplyHandler handler);

    /// Every alert raised in this App, oldest first.
    const std::vector<AlertRequest>& Shown() const { return shown_; }
    /// The alerts raised and not yet answered, oldest first.
    const std::vector<AlertRequest>& Open() const { return open_; }
    /// How many alerts with this tag were raised.
    int ShownCount(int tag) const;

    /// The current App's alert (created on first use: the desktop dialog).
    static NativeAlert& Current();
    /// Chooses the current App's alert (a device alert, or a test double).
    static void Use(std::unique_ptr<NativeAlert> alert);

  protected:
    /// Puts the alert on screen.
    virtual void Present(const AlertRequest& request) = 0;
    /// Takes an answered alert off the screen.
    virtual void Dismiss(const AlertRequest& request) {}

  private:
    std::vector<AlertRequest> shown_;
    std::vector<AlertRequest> open_;
    ReplyHandler handler_;
    bool warnedNoHandler_ = false;
};

}  // namespace engine
