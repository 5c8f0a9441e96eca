#pragma once
// A real HTTP server on 127.0.0.1 (an ephemeral port) for tests of the web layer and the
// services above it. Each path is scripted with what it answers: a body and status, a
// dropped connection, a stall, HTTP 500, garbage, or a huge body. Every request is counted
// and recorded. The server runs in its own thread; Stop() (or the destructor) ends it and
// wakes any stalled answer, so a test never hangs on shutdown.
//
//   testsupport::TestHttpServer server;
//   server.Answer("/ao2/u3d.php", R"({"market_reviwed_status":1})");
//   server.Stall("/slow", 5.0);
//   auto url = server.Url("/ao2/u3d.php") + "?content=" + ...;
//   ... EXPECT_EQ(server.Hits("/ao2/u3d.php"), 1);
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

/// What one request to a path gets.
struct HttpRoute {
    enum class Mode {
        Answer,   // status, headers and body as given
        Drop,     // promises a body, sends headers only and closes the connection
        Stall,    // waits stallSeconds (or until Stop), then answers as Answer
        Garbage,  // status 200, "application/json", 512 bytes of binary noise
        Huge,     // status 200, hugeBytes of 'x' streamed in chunks (no length announced)
    };
    Mode mode = Mode::Answer;
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::map<std::string, std::string> headers;
    double stallSeconds = 0;
    size_t hugeBytes = 0;
};

/// One request as the server saw it.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;  // the raw text after '?', still escaped
    std::string body;
    std::multimap<std::string, std::string> params;  // decoded query (and form) parameters
    std::multimap<std::string, std::string> headers;

    /// The first value of a decoded parameter, or "" without one.
    std::string Param(const std::string& name) const;
    std::string Header(const std::string& name) const;
};

class TestHttpServer {
  public:
    enum class Transport {
        Plain,
        SelfSignedTls,  // https with a fresh self-signed certificate no CA vouches for
    };
    /// Starts at once on `address` (any loopback address: 127.0.0.2 is a second host for tests
    /// of cross-host behaviour) with an ephemeral port.
    explicit TestHttpServer(Transport transport = Transport::Plain, std::string address = "127.0.0.1");
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    /// "http://<address>:<port>" (https for TLS) followed by the path.
    std::string Url(std::string_view path = "") const;

    // Scripting, per path (the path without its query). Unscripted paths answer 404.
    void Set(const std::string& path, HttpRoute route);
    /// The n-th request gets the n-th route; the last one repeats.
    void Script(const std::string& path, std::vector<HttpRoute> routes);
    void Answer(const std::string& path, std::string body, int status = 200,
                std::string contentType = "text/plain; charset=utf-8");
    void Drop(const std::string& path);
    void Stall(const std::string& path, double seconds, std::string body = "late");
    void Error500(const std::string& path);
    void Garbage(const std::string& path);
    void Huge(const std::string& path, size_t bytes);
    /// Computes each answer from the request.
    void Handle(const std::string& path, std::function<HttpRoute(const RecordedRequest&)> handler);

    int Hits(const std::string& path) const;
    std::vector<RecordedRequest> Requests(const std::string& path) const;
    /// Every request in arrival order, whatever its path.
    std::vector<RecordedRequest> AllRequests() const;

    /// Stops listening and wakes stalled answers; safe to call twice.
    void Stop();
    /// Listens again on the same port after Stop (a service that went down and came back).
    bool Start();
    bool Running() const;

    /// A loopback port with nobody listening: connecting to it is refused.
    static int UnusedPort();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    Transport transport_;
    std::string address_;
};

}  // namespace testsupport
