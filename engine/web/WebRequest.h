#pragma once
// Web requests over the App's WebService (libcurl's multi interface, polled once per frame
// in the Input step). A request is a cheap shared handle: copies refer to one transfer,
// and a started transfer runs to its end even when every handle is dropped.
//
//   engine::Routine Fetch(MyBehaviour* self) {
//       auto req = engine::WebRequest::Get(url + "?" + engine::Web::BuildQuery({{"content", json}}));
//       req.SetTimeout(15);
//       req.SendWebRequest();
//       co_await req;                                   // resumes once IsDone()
//       if (req.GetResult() == engine::WebRequest::Result::Success) self->Use(req.Text());
//   }
//
// Results keep transport and HTTP failures apart: ConnectionError for DNS, refused
// connections, time-outs, TLS and aborts; ProtocolError for an HTTP status of 400 or more
// (the body is still readable); DataProcessingError for an answer the request could not
// take (larger than the body limit, or a picture that does not decode).
// https addresses verify the server's certificate against the system CA bundle.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/web/Web.h"
#include "engine/web/WebImage.h"

namespace engine {

struct WebTransfer;

class WebRequest {
  public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    static constexpr double kDefaultTimeoutSeconds = 10;
    static constexpr size_t kDefaultMaxBodyBytes = 8u << 20;  // 8 MiB

    /// An empty handle: IsDone() is true and nothing is sent.
    WebRequest();

    static WebRequest Get(std::string url);
    /// Form POST, "application/x-www-form-urlencoded", fields escaped and kept in order.
    static WebRequest Post(std::string url, const WebFields& fields);
    static WebRequest PostRaw(std::string url, std::string body, std::string contentType);
    /// GET of a PNG or JPEG picture, decoded to RGBA once it arrives (see Image()).
    static WebRequest GetTexture(std::string url);

    /// Adds a request header (before sending). Names or values holding line breaks or NUL
    /// are refused with a logged error, so a value cannot smuggle in headers of its own.
    void SetRequestHeader(std::string name, std::string value);
    /// Connect and total time limit in seconds (default 10); 0 means no limit.
    void SetTimeout(double seconds);
    double Timeout() const;
    /// Largest body accepted (default 8 MiB); a longer answer fails as DataProcessingError.
    void SetMaxBodyBytes(size_t bytes);
    /// Quitting waits for this request (at most WebService::kQuitWaitSeconds, or its own time
    /// limit when shorter) instead of aborting it: for reports sent as the game ends.
    void SetFinishOnQuit(bool finish);
    /// Called once on the main thread in the Input step after the request finishes
    /// (not after Abort, and not when the App shuts down with it still running).
    void OnComplete(std::function<void(const WebRequest&)> callback);

    /// Starts the transfer. A second call does nothing.
    WebRequest& SendWebRequest();
    /// Stops a running transfer: it ends at once as ConnectionError "Request aborted".
    void Abort();

    bool IsDone() const;
    Result GetResult() const;
    bool Succeeded() const { return GetResult() == Result::Success; }
    /// HTTP status, or 0 when no answer arrived.
    long ResponseCode() const;
    /// The body as text (bytes as received; the caller decides on the encoding).
    const std::string& Text() const;
    std::span<const uint8_t> Bytes() const;
    /// Empty on success; otherwise what went wrong, for the log.
    const std::string& Error() const;
    /// A response header by name (any letter case), or "".
    std::string GetResponseHeader(std::string_view name) const;
    /// 0..1 of the body received; 1 once done.
    float DownloadProgress() const;
    const std::string& Url() const;
    /// GetTexture requests: the decoded picture once Succeeded(), else nullptr.
    const WebImage* Image() const;

    explicit operator bool() const { return static_cast<bool>(transfer_); }

  private:
    friend class WebService;
    explicit WebRequest(std::shared_ptr<WebTransfer> t) : transfer_(std::move(t)) {}
    static WebRequest Make(std::string method, std::string url);
    std::shared_ptr<WebTransfer> transfer_;
};

const char* WebResultName(WebRequest::Result result);

}  // namespace engine
