#pragma once
// Internal to engine/web: the state of one transfer, shared by WebRequest handles and
// the WebService that drives it. Not for use outside this module.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"

typedef void CURL;

namespace engine {

class WebService;

struct WebTransfer {
    // What to send.
    std::string method = "GET";
    std::string url;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    double timeoutSeconds = WebRequest::kDefaultTimeoutSeconds;
    size_t maxBodyBytes = WebRequest::kDefaultMaxBodyBytes;
    bool decodeImage = false;
    bool finishOnQuit = false;
    std::function<void(const WebRequest&)> onComplete;

    // Where it stands.
    bool sent = false;
    bool done = false;
    WebRequest::Result result = WebRequest::Result::InProgress;
    long responseCode = 0;
    std::string response;
    std::string error;
    std::map<std::string, std::string> responseHeaders;  // lower-case names
    WebImage image;
    bool tooLarge = false;
    long long expectedBytes = -1;
    // Redirects are followed here, not by curl, so each one is checked before anything is sent.
    std::string target;           // where the transfer goes now: url, or the last redirect followed
    int redirects = 0;            // followed so far
    std::string refusedRedirect;  // why a redirect was not followed; the request then fails

    // Owned by the service while running.
    CURL* easy = nullptr;
    void* headerList = nullptr;  // curl_slist*
    char errorBuffer[256] = {};
    WebService* service = nullptr;
};

}  // namespace engine
