#pragma once
// The App's web service: owns the libcurl multi handle and every running transfer, polls
// them once per frame in the Input step and finishes the ones that ended. Requests still
// running when the App ends are aborted cleanly (no callbacks into a dying game), except
// those marked SetFinishOnQuit: quitting first waits a bounded time for them.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/App.h"

typedef void CURLM;

namespace engine {

struct WebTransfer;

class WebService : public Service {
  public:
    /// The longest quitting waits for requests marked to finish on quit.
    static constexpr double kQuitWaitSeconds = 3.0;

    explicit WebService(App& app);
    ~WebService() override;
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    void Input() override;
    void Quit() override;

    /// Transfers started and not yet finished.
    int Running() const { return static_cast<int>(active_.size()); }
    /// Blocks for socket activity up to `maxMilliseconds` (typical 1-10); a headless loop
    /// waiting only for the network idles here instead of spinning.
    void Wait(int maxMilliseconds);

    // Used by WebRequest.
    void Start(const std::shared_ptr<WebTransfer>& transfer);
    void Abort(WebTransfer& transfer);

  private:
    /// Restarts a transfer that ended in a redirect it may follow (same scheme, host and
    /// port, at most Web::kMaxRedirects); true when it did. A redirect it may not follow is
    /// noted in the transfer, and Finish fails the request with it.
    bool FollowRedirect(const std::shared_ptr<WebTransfer>& transfer, int curlCode);
    void Finish(WebTransfer& t, int curlCode);
    void Detach(WebTransfer& t);
    void AbortAll(const char* why);
    void FinishMarkedTransfers();

    /// Requests to a reserved (placeholder) host fail the same way every time: the first is
    /// logged, the rest counted, with a count at 10, 100, 1000 ... and one at shutdown.
    void NotePlaceholderHost(const WebTransfer& t, const std::string& host);

    CURLM* multi_ = nullptr;
    std::map<std::string, int> placeholderFailures_;
    std::vector<std::shared_ptr<WebTransfer>> active_;
    // Finished outside the poll (failed to start, aborted): their callbacks wait for it.
    std::vector<std::shared_ptr<WebTransfer>> completed_;
};

}  // namespace engine
