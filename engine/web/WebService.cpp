/*
 * Drives the transfers of all requests through one libcurl multi handle. Start configures an easy
 * handle and puts the transfer in active_; Input lets curl work, during which OnBody and OnHeader
 * store the answer. A transfer that ended goes to FollowRedirect, which may start it again, and
 * otherwise to Finish, which sets the result. Transfers that fail inside Start wait in completed_,
 * so their callbacks also run from Input. curl holds raw pointers into each WebTransfer, so Detach
 * must run before a started transfer is destroyed.
 */
#include "engine/web/WebService.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/web/Web.h"
#include "engine/web/WebTransfer.h"

namespace engine {
namespace {

void GlobalInit() {
    static std::once_flag once;
    // The initialisation is process-wide, so a second WebService in the same process must not
    // repeat it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address without its query: queries carry player and device values, logs do not need them.
std::string ForLog(const std::string& url) {
    return url.substr(0, url.find('?'));
}

/// The host of an address ("https://a.b:8080/x" -> "a.b"), lower case.
std::string HostOf(const std::string& url) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = url.find_first_of(":/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

/// Names reserved for examples and documentation never resolve; asking the resolver about them
/// only sends a query out for nothing (the shipped placeholder addresses use them).
bool ReservedName(const std::string& host) {
    // Matches the bare name or a suffix that starts with the dot: "example" and "api.example" are
    // reserved, "myexample" is not.
    for (const char* tld : {".example", ".invalid", ".test"}) {
        const std::string t = tld;
        if (host == t.substr(1) ||
            (host.size() > t.size() && host.compare(host.size() - t.size(), t.size(), t) == 0))
            return true;
    }
    return false;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    size_t n = size * count;
    // Counts the bytes kept so far plus the new piece, so a body of exactly maxBodyBytes passes.
    // This catches answers that announce no length, which CURLOPT_MAXFILESIZE_LARGE cannot refuse
    // in advance.
    if (t->response.size() + n > t->maxBodyBytes) {
        // Lets Finish tell this stop from other write errors and report DataProcessingError.
        t->tooLarge = true;
        return 0;  // anything short of n makes curl stop with a write error
    }
    t->response.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new status line: a redirect or a 100-continue came before the real answer.
        t->responseHeaders.clear();
        // Back to unknown, so DownloadProgress does not measure the real answer against the length
        // of an earlier one.
        t->expectedBytes = -1;
        return n;
    }
    auto colon = line.find(':');
    // The blank line that ends the headers has no colon. It must still return n, because a smaller
    // count makes curl abort the transfer.
    if (colon == std::string_view::npos) return n;
    std::string name(line.substr(0, colon));
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
    // A name that occurs twice keeps only its last value.
    t->responseHeaders[name] = std::string(value);
    if (name == "content-length") {
        char* end = nullptr;
        std::string v(value);
        long long len = std::strtoll(v.c_str(), &end, 10);
        // A value such as "12abc" stops the parse at 'a' and is ignored. The number serves
        // progress only; the body limit does not depend on it.
        if (end && *end == '\0' && len >= 0) t->expectedBytes = len;
    }
    return n;
}

}  // namespace

WebService::WebService(App&) {
    GlobalInit();
    multi_ = curl_multi_init();
    if (!multi_) Log::Error("web", "libcurl multi handle could not be created; every request will fail");
}

WebService::~WebService() {
    // NotePlaceholderHost has already logged a single failure in full, so only hosts with more get
    // a total.
    for (const auto& [host, n] : placeholderFailures_)
        if (n > 1) Log::Info("web", "{} request(s) to the placeholder host {} failed in this run", n, host);
    // Finds nothing left if Quit ran and no request was started since. It must come before
    // curl_multi_cleanup, as the easy handles have to leave the multi handle first.
    AbortAll("the App is shutting down");
    completed_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

void WebService::Quit() {
    // Must come first, since AbortAll empties active_, marked transfers included.
    FinishMarkedTransfers();
    AbortAll("the App is shutting down");
}

// Polls on its own instead of through Input and blocks the caller meanwhile. All active transfers
// advance and may finish here, but only marked ones keep the loop going.
void WebService::FinishMarkedTransfers() {
    // The longest wait a marked transfer still calls for, or 0 when none is left. With
    // kQuitWaitSeconds at 3, time limits of 1 and 10 give max(1, 3) = 3; a time limit of 0 counts
    // as 3 too.
    auto marked = [&] {
        double longest = 0;
        for (const auto& t : active_)
            if (t->finishOnQuit)
                longest =
                    std::max(longest, t->timeoutSeconds > 0 ? std::min(t->timeoutSeconds, kQuitWaitSeconds)
                                                            : kQuitWaitSeconds);
        return longest;
    };
    double wait = marked();
    if (!multi_ || wait <= 0) return;
    // Fixed once, so a redirect followed during the wait does not extend it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
    while (std::chrono::steady_clock::now() < deadline && marked() > 0) {
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            WebTransfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
            auto it =
                std::find_if(active_.begin(), active_.end(), [&](const auto& p) { return p.get() == raw; });
            if (it == active_.end()) continue;
            // active_ may hold the last reference, since the game can drop its handles; this copy
            // keeps the transfer alive after the erase.
            auto keep = *it;
            active_.erase(it);
            if (FollowRedirect(keep, msg->data.result)) continue;
            keep->onComplete = nullptr;  // no callbacks into a game that is ending
            Finish(*keep, msg->data.result);
        }
        // Sleeps until a socket is ready or 10 ms have passed, so the loop neither spins nor
        // misses the deadline by much.
        if (marked() > 0) curl_multi_poll(multi_, nullptr, 0, 10, nullptr);
    }
    if (marked() > 0) Log::Warning("web", "a request sent on quit did not finish within {} s", wait);
}

void WebService::NotePlaceholderHost(const WebTransfer& t, const std::string& host) {
    // A host seen for the first time starts at 0, so its first failure gives 1 and is logged in
    // full.
    int n = ++placeholderFailures_[host];
    if (n == 1)
        Log::Warning("web",
                     "{} {} failed: {} (a placeholder address: later requests to it are counted, not logged)",
                     t.method, ForLog(t.target), t.error);
    else if (n == 10 || n == 100 || n == 1000 || n == 10000)
        Log::Warning("web", "{} requests to the placeholder host {} have failed", n, host);
}

void WebService::Start(const std::shared_ptr<WebTransfer>& transfer) {
    WebTransfer& t = *transfer;
    // Queues the transfer instead of calling onComplete here, so the callback never runs inside
    // the caller's own SendWebRequest but in a later Input.
    auto failNow = [&](std::string why) {
        t.done = true;
        t.result = WebRequest::Result::ConnectionError;
        t.error = std::move(why);
        Log::Warning("web", "{} {} failed: {}", t.method, ForLog(t.target.empty() ? t.url : t.target),
                     t.error);
        completed_.push_back(transfer);
    };
    // Empty only on the first start. FollowRedirect sets the next address before calling Start
    // again, and that must not be reset to url.
    if (t.target.empty()) t.target = t.url;
    if (std::string host = HostOf(t.target); ReservedName(host)) {
        t.done = true;
        t.result = WebRequest::Result::ConnectionError;
        t.error = "Could not resolve host: " + host + " is a reserved name";
        NotePlaceholderHost(t, host);
        completed_.push_back(transfer);
        return;
    }
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) return failNow("libcurl could not create a transfer");

    curl_easy_setopt(easy, CURLOPT_URL, t.target.c_str());
    // CURLINFO_PRIVATE hands this pointer back when the transfer ends. It stays valid because
    // active_ holds shared pointers, so the transfer itself does not move when the vector grows.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps curl from using signals for time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Other schemes that curl can handle, such as file, are refused.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // FollowRedirect decides
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host; the peer check above only covers the chain up
    // to a known authority.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    // Ends the transfer early when the announced length is over the limit, with
    // CURLE_FILESIZE_EXCEEDED, which Finish treats like tooLarge.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBodyBytes));
    std::string agent = Application::ProductName() + "/" + Application::Version();
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());  // curl copies option strings
    if (t.timeoutSeconds > 0) {
        // curl reads a total time of 0 ms as no limit, so a tiny positive value is raised: 0.0004
        // s truncates to 0 ms and becomes 1.
        long ms = std::max(1L, static_cast<long>(t.timeoutSeconds * 1000.0));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
    }
    if (t.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets the body contain NUL bytes. curl reads t.body in place, so it
        // must not change until Detach.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());  // lives in the transfer
    }
    // curl copies each string into the list but not the list itself, so the transfer keeps it
    // until Detach frees it.
    curl_slist* list = nullptr;
    for (const auto& h : t.headers) list = curl_slist_append(list, h.c_str());
    list = curl_slist_append(list, "Expect:");  // no 100-continue round trip for larger posts
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    // Stored before the handle is added, so that Detach can release both handle and list if curl
    // refuses it.
    t.easy = easy;
    t.headerList = list;
    t.service = this;
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        Detach(t);
        return failNow("libcurl refused the transfer");
    }
    active_.push_back(transfer);
}

// Releases the curl side of a transfer; the cleared pointers make a second call do nothing. The
// header list goes last because the easy handle refers to it until its cleanup. Whatever is still
// needed from the easy handle must be read before this call.
void WebService::Detach(WebTransfer& t) {
    if (t.easy) {
        if (multi_) curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headerList) {
        curl_slist_free_all(static_cast<curl_slist*>(t.headerList));
        t.headerList = nullptr;
    }
    t.service = nullptr;
}

// The caller must already have taken the transfer out of active_, since a successful Start adds it
// again.
bool WebService::FollowRedirect(const std::shared_ptr<WebTransfer>& transfer, int code) {
    WebTransfer& t = *transfer;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    // With automatic following switched off, curl reports here the address it would have gone to,
    // already made absolute from a relative Location.
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (code != CURLE_OK || !redirect || !location || t.tooLarge) return false;
    // Copied because the string belongs to the easy handle, which Detach destroys before t.target
    // is set.
    const std::string next = location;
    // A restart sends the request's own headers again, and for 307 and 308 the body too, so they
    // must not reach another origin.
    if (!Web::SameOrigin(t.target, next)) {
        t.refusedRedirect = "redirect to " + ForLog(next) + " refused: not the same scheme, host and port";
        return false;
    }
    // Counts redirects already followed: exactly kMaxRedirects are followed and the next one is
    // refused.
    if (t.redirects >= Web::kMaxRedirects) {
        t.refusedRedirect = "more than " + std::to_string(Web::kMaxRedirects) + " redirects";
        return false;
    }
    Detach(t);
    // 307 and 308 repeat the request as it was; the others turn it into a GET without a body,
    // as browsers do.
    if (status != 307 && status != 308 && t.method == "POST") {
        t.method = "GET";
        // Frees the memory, which clear() need not do. It has to follow Detach, because curl reads
        // the body in place until then.
        std::string().swap(t.body);
    }
    t.redirects++;
    t.target = next;
    // OnBody appends, so the redirect's own body would otherwise stand in front of the real answer
    // and count towards the limit.
    t.response.clear();
    t.responseHeaders.clear();
    t.expectedBytes = -1;
    t.errorBuffer[0] = '\0';
    Log::Info("web", "following redirect {} to {}", status, ForLog(next));
    // If this start fails, the transfer is already done and waiting in completed_. Returning true
    // is still right then, as it keeps the caller from finishing it a second time.
    Start(transfer);
    return true;
}

void WebService::Finish(WebTransfer& t, int code) {
    long status = 0;
    // Read before Detach destroys the easy handle.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.responseCode = status;
    std::string detail = t.errorBuffer;
    Detach(t);
    t.done = true;

    // The order of these tests matters. When OnBody stops a transfer, curl also reports an error,
    // so testing the code first would turn an oversized answer into a ConnectionError. A refused
    // redirect ends with CURLE_OK and a 3xx status, so it passes the two tests after this one and
    // needs its own.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.result = WebRequest::Result::DataProcessingError;
        t.error = "response body larger than the limit of " + std::to_string(t.maxBodyBytes) + " bytes";
        std::string().swap(t.response);
    } else if (code != CURLE_OK) {
        t.result = WebRequest::Result::ConnectionError;
        t.error = code == CURLE_OPERATION_TIMEDOUT ? "Request timeout"
                                                   : curl_easy_strerror(static_cast<CURLcode>(code));
        if (!detail.empty()) t.error += " (" + detail + ")";
    } else if (status >= 400) {
        t.result = WebRequest::Result::ProtocolError;
        t.error = "HTTP " + std::to_string(status);
    } else if (!t.refusedRedirect.empty()) {
        t.result = WebRequest::Result::ProtocolError;
        t.error = "HTTP " + std::to_string(status) + ", " + t.refusedRedirect;
        std::string().swap(t.response);  // the body of a refused redirect is not the answer asked for
    } else if (t.decodeImage) {
        std::string why;
        // The received bytes stay in response, so Bytes() still gives the encoded file after
        // decoding.
        if (WebImage::Decode(t.response.data(), t.response.size(), t.image, why)) {
            t.result = WebRequest::Result::Success;
        } else {
            t.result = WebRequest::Result::DataProcessingError;
            t.error = why;
        }
    } else {
        t.result = WebRequest::Result::Success;
    }
    if (t.result != WebRequest::Result::Success)
        Log::Warning("web", "{} {} failed: {}: {}", t.method, ForLog(t.url), WebResultName(t.result),
                     t.error);
}

void WebService::Input() {
    if (active_.empty() && completed_.empty()) return;
    std::vector<std::shared_ptr<WebTransfer>> finished;
    // Swapped out so that a request which a callback starts, and which fails at once, lands in an
    // empty completed_ and waits for the next Input instead of changing the list being walked.
    finished.swap(completed_);
    if (!active_.empty()) {
        int running = 0;
        // Does what is possible without waiting; OnBody and OnHeader run inside this call.
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            WebTransfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
            // Copied now because msg belongs to curl and is no longer valid once Detach removes
            // the handle.
            CURLcode code = msg->data.result;
            auto it =
                std::find_if(active_.begin(), active_.end(), [&](const auto& p) { return p.get() == raw; });
            if (it == active_.end()) continue;
            auto keep = *it;
            active_.erase(it);
            // A transfer that was started again is not finished yet, so it gets no callback here.
            if (FollowRedirect(keep, code)) continue;
            Finish(*keep, code);
            finished.push_back(std::move(keep));
        }
    }
    // Callbacks last: they may start new requests, which must not disturb the loop above.
    for (auto& t : finished) {
        if (!t->onComplete) continue;
        // Moved out before the call, so a callback that sets a new OnComplete on its handle does
        // not destroy the function that is running.
        auto callback = std::move(t->onComplete);
        t->onComplete = nullptr;  // also breaks a handle the callback itself holds
        callback(WebRequest(t));
    }
}

void WebService::Abort(WebTransfer& t) {
    auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& p) { return p.get() == &t; });
    // Holds the transfer while its fields are written, even if the erase drops another owner.
    auto keep = it != active_.end() ? *it : nullptr;
    if (it != active_.end()) active_.erase(it);
    Detach(t);
    t.done = true;
    t.result = WebRequest::Result::ConnectionError;
    t.error = "Request aborted";
    // The transfer is not put in completed_ either, so Input never reports it; the part of the
    // body received so far stays readable.
    t.onComplete = nullptr;
}

void WebService::AbortAll(const char* why) {
    if (active_.empty()) return;
    Log::Info("web", "aborting {} request(s) still running: {}", active_.size(), why);
    // Takes the list first: clearing onComplete destroys what the callback captured, and such a
    // destructor could reach back into the service and change active_ during the loop.
    auto running = std::move(active_);
    active_.clear();
    for (auto& t : running) {
        Detach(*t);
        t->done = true;
        t->result = WebRequest::Result::ConnectionError;
        t->error = std::string("Request aborted: ") + why;
        t->onComplete = nullptr;
    }
}

// Only waits; a later Input must still move the data and finish transfers. The test for active
// transfers matters because curl_multi_poll sleeps for the full time even when it has no sockets
// to watch. A negative time counts as 0.
void WebService::Wait(int maxMilliseconds) {
    if (multi_ && !active_.empty())
        curl_multi_poll(multi_, nullptr, 0, std::max(0, maxMilliseconds), nullptr);
}

}  // namespace engine
