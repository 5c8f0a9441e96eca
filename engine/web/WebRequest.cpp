/*
 * Builds requests as shared WebTransfer state and gives handles their setters, send, abort and
 * result accessors. The factories fill in method, address, body and headers; headers, time limit
 * and body limit can change only until SendWebRequest sets sent. WebService then writes the
 * outcome into the same transfer, where any copy of the handle reads it. An empty handle has no
 * transfer, so the methods test for that and answer as a finished ConnectionError.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/web/WebService.h"
#include "engine/web/WebTransfer.h"

namespace engine {
namespace {

// Text() and Url() return this by reference for an empty handle, so it needs static lifetime.
const std::string kEmpty;

// NUL is refused along with line breaks because the service passes each header to curl as a C
// string, which would end there.
bool SafeHeaderPart(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Accepts only visible ASCII, 33 to 126, without a colon. SetRequestHeader relies on the first
// colon ending the name when it looks for earlier values.
bool HeaderName(std::string_view s) {
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u > 32 && u < 127 && c != ':';
    });
}

}  // namespace

const char* WebResultName(WebRequest::Result result) {
    switch (result) {
        case WebRequest::Result::InProgress:
            return "InProgress";
        case WebRequest::Result::Success:
            return "Success";
        case WebRequest::Result::ConnectionError:
            return "ConnectionError";
        case WebRequest::Result::ProtocolError:
            return "ProtocolError";
        case WebRequest::Result::DataProcessingError:
            return "DataProcessingError";
    }
    return "?";
}

WebRequest::WebRequest() = default;

WebRequest WebRequest::Make(std::string method, std::string url) {
    auto t = std::make_shared<WebTransfer>();
    t->method = std::move(method);
    t->url = std::move(url);
    return WebRequest(std::move(t));
}

WebRequest WebRequest::Get(std::string url) {
    return Make("GET", std::move(url));
}

WebRequest WebRequest::Post(std::string url, const WebFields& fields) {
    WebRequest r = Make("POST", std::move(url));
    r.transfer_->body = Web::BuildQuery(fields);
    r.transfer_->headers.push_back("Content-Type: application/x-www-form-urlencoded");
    return r;
}

WebRequest WebRequest::PostRaw(std::string url, std::string body, std::string contentType) {
    WebRequest r = Make("POST", std::move(url));
    r.transfer_->body = std::move(body);
    // An empty or unusable type is left out without a log entry; libcurl then sends its own
    // default for a POST, application/x-www-form-urlencoded.
    if (SafeHeaderPart(contentType) && !contentType.empty())
        r.transfer_->headers.push_back("Content-Type: " + contentType);
    return r;
}

WebRequest WebRequest::GetTexture(std::string url) {
    WebRequest r = Make("GET", std::move(url));
    r.transfer_->decodeImage = true;
    return r;
}

void WebRequest::SetFinishOnQuit(bool finish) {
    // Not blocked by sent: the service reads the flag only while quitting, so a running request
    // can still be marked.
    if (transfer_) transfer_->finishOnQuit = finish;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (!transfer_ || transfer_->sent) return;
    if (!HeaderName(name) || !SafeHeaderPart(value)) {
        Log::Error("web", "refused request header '{}': bad characters in its name or value", name);
        return;
    }
    // A later value replaces an earlier one, as with the form's own Content-Type.
    std::string prefix = name + ":";
    // Compares up to and including the colon, ignoring case. Setting "content-type" removes
    // "Content-Type: text/plain" but keeps "Content-Type-X: 1", whose 13th character is '-' and
    // not ':'.
    auto sameName = [&](const std::string& h) {
        return h.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), h.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    std::erase_if(transfer_->headers, sameName);
    transfer_->headers.push_back(name + ": " + value);
}

void WebRequest::SetTimeout(double seconds) {
    // A negative value becomes 0 and so means no limit.
    if (transfer_ && !transfer_->sent) transfer_->timeoutSeconds = std::max(0.0, seconds);
}

double WebRequest::Timeout() const {
    return transfer_ ? transfer_->timeoutSeconds : 0;
}

void WebRequest::SetMaxBodyBytes(size_t bytes) {
    if (transfer_ && !transfer_->sent) transfer_->maxBodyBytes = bytes;
}

void WebRequest::OnComplete(std::function<void(const WebRequest&)> callback) {
    if (transfer_) transfer_->onComplete = std::move(callback);
}

WebRequest& WebRequest::SendWebRequest() {
    if (!transfer_ || transfer_->sent) return *this;
    transfer_->sent = true;
    App* app = App::TryCurrent();
    if (!app) {
        // No service will ever poll this transfer, so it is finished here; otherwise a routine
        // waiting for IsDone() would never resume.
        transfer_->done = true;
        transfer_->result = Result::ConnectionError;
        transfer_->error = "no running App to send the request";
        Log::Error("web", "{}", transfer_->error);
        return *this;
    }
    app->Get<WebService>().Start(transfer_);
    return *this;
}

void WebRequest::Abort() {
    if (!transfer_ || transfer_->done) return;
    // service is set only from Start to Detach. Without it the request was never started, and
    // marking it sent keeps a later SendWebRequest from starting it.
    if (transfer_->service) {
        transfer_->service->Abort(*transfer_);
    } else {
        transfer_->sent = true;
        transfer_->done = true;
        transfer_->result = Result::ConnectionError;
        transfer_->error = "Request aborted";
    }
}

bool WebRequest::IsDone() const {
    return !transfer_ || transfer_->done;
}

WebRequest::Result WebRequest::GetResult() const {
    return transfer_ ? transfer_->result : Result::ConnectionError;
}

long WebRequest::ResponseCode() const {
    return transfer_ ? transfer_->responseCode : 0;
}

const std::string& WebRequest::Text() const {
    return transfer_ ? transfer_->response : kEmpty;
}

std::span<const uint8_t> WebRequest::Bytes() const {
    const std::string& s = Text();
    // The span covers the string's own buffer, so it goes stale when a running transfer appends
    // more data or the last owner of the transfer goes away.
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

const std::string& WebRequest::Error() const {
    static const std::string none = "empty request";
    return transfer_ ? transfer_->error : none;
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    if (!transfer_) return {};
    std::string key(name);
    // OnHeader stores names in lower case, so the key is folded the same way.
    for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = transfer_->responseHeaders.find(key);
    return it == transfer_->responseHeaders.end() ? std::string() : it->second;
}

float WebRequest::DownloadProgress() const {
    if (!transfer_ || transfer_->done) return 1.0f;
    // Without a usable Content-Length, progress stays 0 until the request is done. With one, 2 MiB
    // received of 8 MiB gives 0.25.
    if (transfer_->expectedBytes <= 0) return 0.0f;
    return std::min(
        1.0f, static_cast<float>(transfer_->response.size()) / static_cast<float>(transfer_->expectedBytes));
}

const std::string& WebRequest::Url() const {
    return transfer_ ? transfer_->url : kEmpty;
}

const WebImage* WebRequest::Image() const {
    // Testing decodeImage makes a successful plain Get return nullptr instead of an empty picture.
    if (!transfer_ || !transfer_->decodeImage || transfer_->result != Result::Success) return nullptr;
    return &transfer_->image;
}

}  // namespace engine
