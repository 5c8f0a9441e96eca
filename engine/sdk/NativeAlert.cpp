/*
 * Keeps the record of raised alerts, matches replies to them and passes the reply text to the
 * game. Show records an alert and has the subclass present it; Reply closes the matching one and
 * then runs the handler. The alert object belongs to a per-App service.
 */
#include "engine/sdk/NativeAlert.h"

#include <charconv>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/sdk/DesktopNativeAlert.h"

namespace engine {
namespace {

class NativeAlertService : public Service {
  public:
    explicit NativeAlertService(App&) {}
    // Built on first need, so a Use() before that means no desktop alert is made. After
    // Use(nullptr) the next call makes a new one.
    NativeAlert& Alert() {
        if (!alert) alert = std::make_unique<DesktopNativeAlert>();
        return *alert;
    }
    std::unique_ptr<NativeAlert> alert;
};

// The whole text must be a number. For "300,1,2" the split at the first comma leaves "1,2", where
// parsing stops early, so it is refused. Values too large for int are refused too.
bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

std::optional<AlertReply> ParseAlertReply(std::string_view text) {
    size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    AlertReply reply;
    if (!ParseInt(text.substr(0, comma), reply.tag)) return std::nullopt;
    if (!ParseInt(text.substr(comma + 1), reply.button)) return std::nullopt;
    return reply;
}

void NativeAlert::Show(const AlertRequest& request) {
    shown_.push_back(request);
    // Listed before Present, so a reply sent from within Present finds the alert open.
    open_.push_back(request);
    Log::Info("sdk", "native alert {} raised: {}", request.tag, request.title);
    Present(request);
}

void NativeAlert::Reply(std::string_view message) {
    if (auto reply = ParseAlertReply(message)) {
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            if (it->tag != reply->tag) continue;
            // Copied because erase destroys the element that Dismiss still needs. The loop must
            // end after this, as `it` is no longer valid.
            AlertRequest answered = *it;
            open_.erase(it);
            Dismiss(answered);
            break;
        }
    }
    if (!handler_) {
        if (!warnedNoHandler_)
            Log::Warning("sdk", "native alert reply \"{}\" has no handler; dropped", message);
        warnedNoHandler_ = true;
        return;
    }
    // The handler may raise the alert again: it gets its own copy of the text.
    ReplyHandler h = handler_;
    // Calling the local copy keeps the callable alive even if the handler replaces itself through
    // SetReplyHandler.
    h(std::string(message));
}

void NativeAlert::SetReplyHandler(ReplyHandler handler) {
    handler_ = std::move(handler);
}

int NativeAlert::ShownCount(int tag) const {
    int n = 0;
    for (const AlertRequest& r : shown_) n += r.tag == tag ? 1 : 0;
    return n;
}

NativeAlert& NativeAlert::Current() {
    return App::Current().Get<NativeAlertService>().Alert();
}

void NativeAlert::Use(std::unique_ptr<NativeAlert> alert) {
    App::Current().Get<NativeAlertService>().alert = std::move(alert);
}

}  // namespace engine
