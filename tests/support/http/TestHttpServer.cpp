/*
 * Runs a real HTTP or HTTPS server on a thread of the test process and answers each path from a
 * script. Serve records a request, counts the earlier ones for the same path and lets RouteFor
 * pick the reply by that count; the route's mode then makes the reply normal, late, cut off,
 * random or very long. Tests change scripts and read the recorded requests while the server runs,
 * so one mutex guards both. Stop raises the stopping flag before it joins the thread, since a
 * stalled reply would otherwise hold up the join.
 */
#include "tests/support/http/TestHttpServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

namespace testsupport {

struct TestHttpServer::Impl {
    // A handler, when set, wins over the list. Without one the list must not be empty, because
    // RouteFor takes size() - 1; Script adds a default route to an empty list for that reason.
    struct PathScript {
        std::vector<HttpRoute> routes;
        std::function<HttpRoute(const RecordedRequest&)> handler;
    };

    mutable std::mutex mutex;
    std::condition_variable wake;  // stalls wait on it so Stop() can end them
    std::map<std::string, PathScript> scripts;
    std::vector<RecordedRequest> requests;
    // Atomic because the Huge reply reads it without holding the mutex.
    std::atomic<bool> stopping{false};

    std::unique_ptr<httplib::Server> server;
    std::thread thread;

    HttpRoute RouteFor(const RecordedRequest& req, int hitIndex) {
        std::unique_lock lock(mutex);
        auto it = scripts.find(req.path);
        if (it == scripts.end()) {
            HttpRoute none;
            none.status = 404;
            none.body = "not found";
            return none;
        }
        if (it->second.handler) {
            // The handler is copied and called with the mutex released, so it may call Hits() or
            // Script() on this server without a deadlock, and replacing it meanwhile does not
            // destroy the one that is running.
            auto handler = it->second.handler;
            lock.unlock();
            return handler(req);
        }
        const auto& routes = it->second.routes;
        // The last route repeats once the list is used up: with three routes, hits 0, 1, 2, 3 and
        // 4 get routes 0, 1, 2, 2 and 2.
        size_t i = std::min(static_cast<size_t>(hitIndex), routes.size() - 1);
        return routes[i];
    }

    void Serve(const httplib::Request& in, httplib::Response& out) {
        RecordedRequest req;
        req.method = in.method;
        req.path = in.path;
        auto q = in.target.find('?');
        if (q != std::string::npos) req.query = in.target.substr(q + 1);
        req.body = in.body;
        for (const auto& [k, v] : in.params) req.params.emplace(k, v);
        for (const auto& [k, v] : in.headers) req.headers.emplace(k, v);
        int hitIndex = 0;
        {
            // Counting and recording share one lock, so two requests arriving together for the
            // same path get different indexes. The request is added after the count, which makes
            // the first index 0.
            std::lock_guard lock(mutex);
            for (const auto& r : requests) hitIndex += r.path == req.path ? 1 : 0;
            requests.push_back(req);
        }
        HttpRoute route = RouteFor(req, hitIndex);
        for (const auto& [k, v] : route.headers) out.set_header(k, v);

        switch (route.mode) {
            case HttpRoute::Mode::Stall: {
                std::unique_lock lock(mutex);
                // The wait gives up the mutex, so other requests are served meanwhile. It ends
                // after stallSeconds or as soon as Stop() is called, and then the normal answer
                // follows.
                wake.wait_for(lock, std::chrono::duration<double>(route.stallSeconds),
                              [this] { return stopping.load(); });
                [[fallthrough]];
            }
            case HttpRoute::Mode::Answer:
                out.status = route.status;
                out.set_content(route.body, route.contentType);
                break;
            case HttpRoute::Mode::Drop:
                out.status = 200;
                // Announce a body, then fail the provider: the connection closes mid-reply.
                out.set_content_provider(1024, "text/plain",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                break;
            case HttpRoute::Mode::Garbage: {
                std::string noise(512, '\0');
                // An xorshift generator with a fixed start gives the same 512 bytes for every
                // request, so a failing test can be repeated. The start must not be zero, or every
                // byte would be zero.
                uint32_t x = 2463534242u;
                for (auto& c : noise) {
                    x ^= x << 13;
                    x ^= x >> 17;
                    x ^= x << 5;
                    c = static_cast<char>(x & 0xFF);
                }
                out.status = 200;
                out.set_content(noise, "application/json");
                break;
            }
            case HttpRoute::Mode::Huge: {
                out.status = 200;
                size_t total = route.hugeBytes;
                // The provider is called after Serve has returned, so the count of bytes sent
                // cannot be a local variable; the shared pointer keeps it alive and common to all
                // copies of the lambda.
                auto sent = std::make_shared<size_t>(0);
                out.set_chunked_content_provider("text/plain",
                                                 [this, total, sent](size_t, httplib::DataSink& sink) {
                                                     if (stopping) return false;
                                                     static const std::string chunk(64 * 1024, 'x');
                                                     // The last piece is cut to what remains: 100000
                                                     // bytes go out as 65536 and then 34464. A total of 0
                                                     // writes nothing and finishes on the first call.
                                                     size_t n = std::min(chunk.size(), total - *sent);
                                                     if (n > 0 && !sink.write(chunk.data(), n)) return false;
                                                     *sent += n;
                                                     if (*sent >= total) sink.done();
                                                     return true;
                                                 });
                break;
            }
        }
    }
};

// A missing parameter and one sent empty both give an empty string; look in params to tell them
// apart.
std::string RecordedRequest::Param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// HTTP header names ignore case, so this scans with strcasecmp instead of using find().
std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

namespace {

// A throw-away key and certificate for 127.0.0.1, signed by itself.
struct SelfSigned {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    SelfSigned() {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        // The destructor still works after this early return, since both OpenSSL free functions
        // accept null.
        if (!key || !cert) return;
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from an hour ago until a day from now, so a small clock difference does not make
        // it not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        // Signing comes last because the signature covers the fields set above.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

}  // namespace

TestHttpServer::TestHttpServer(Transport transport, std::string address)
    : impl_(std::make_unique<Impl>()), transport_(transport), address_(std::move(address)) {
    Start();
}

TestHttpServer::~TestHttpServer() {
    Stop();
}

// Does nothing when already running. After a Stop() it takes the same port again, so earlier URLs,
// scripts and recorded requests stay valid.
bool TestHttpServer::Start() {
    if (Running()) return true;
    impl_->stopping = false;
    std::unique_ptr<httplib::Server> server;
    if (transport_ == Transport::SelfSignedTls) {
        SelfSigned tls;  // the server keeps its own references
        server = std::make_unique<httplib::SSLServer>(tls.cert, tls.key);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    // An idle connection keeps a worker busy until its timeout, and Stop() has to wait for the
    // workers, so the timeouts are short.
    server->set_keep_alive_timeout(1);
    server->set_read_timeout(2, 0);
    auto serve = [impl = impl_.get()](const httplib::Request& in, httplib::Response& out) {
        impl->Serve(in, out);
    };
    server->Get(".*", serve);
    server->Post(".*", serve);
    server->Put(".*", serve);
    if (port_ == 0) {
        port_ = server->bind_to_any_port(address_);
        if (port_ <= 0) {
            // Back to 0, so that a later Start() asks for any free port again.
            port_ = 0;
            return false;
        }
    } else if (!server->bind_to_port(address_, port_)) {
        return false;
    }
    impl_->server = std::move(server);
    impl_->thread = std::thread([s = impl_->server.get()] { s->listen_after_bind(); });
    // stop() is ignored until the loop runs, so do not return before it does.
    while (!impl_->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void TestHttpServer::Stop() {
    if (!impl_->server) return;
    {
        // The flag is set under the mutex so that a stall cannot test it, miss the notification
        // and then sleep its full time.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->server->stop();
    // The thread uses the server through a raw pointer, so it must end before the server is
    // destroyed.
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->server.reset();
}

bool TestHttpServer::Running() const {
    return impl_->server != nullptr;
}

std::string TestHttpServer::Url(std::string_view path) const {
    const char* scheme = transport_ == Transport::SelfSignedTls ? "https" : "http";
    return std::string(scheme) + "://" + address_ + ":" + std::to_string(port_) + std::string(path);
}

void TestHttpServer::Set(const std::string& path, HttpRoute route) {
    Script(path, {std::move(route)});
}

void TestHttpServer::Script(const std::string& path, std::vector<HttpRoute> routes) {
    if (routes.empty()) routes.emplace_back();
    std::lock_guard lock(impl_->mutex);
    // Replaces the whole entry, handler included, but not the recorded hits: after two hits on a
    // path, a new list of three routes starts at its third.
    impl_->scripts[path] = {std::move(routes), {}};
}

void TestHttpServer::Answer(const std::string& path, std::string body, int status, std::string contentType) {
    HttpRoute r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    Set(path, std::move(r));
}

void TestHttpServer::Drop(const std::string& path) {
    HttpRoute r;
    r.mode = HttpRoute::Mode::Drop;
    Set(path, r);
}

void TestHttpServer::Stall(const std::string& path, double seconds, std::string body) {
    HttpRoute r;
    r.mode = HttpRoute::Mode::Stall;
    r.stallSeconds = seconds;
    r.body = std::move(body);
    Set(path, std::move(r));
}

void TestHttpServer::Error500(const std::string& path) {
    Answer(path, "Internal Server Error", 500);
}

void TestHttpServer::Garbage(const std::string& path) {
    HttpRoute r;
    r.mode = HttpRoute::Mode::Garbage;
    Set(path, r);
}

void TestHttpServer::Huge(const std::string& path, size_t bytes) {
    HttpRoute r;
    r.mode = HttpRoute::Mode::Huge;
    r.hugeBytes = bytes;
    Set(path, r);
}

void TestHttpServer::Handle(const std::string& path,
                            std::function<HttpRoute(const RecordedRequest&)> handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[path] = {{}, std::move(handler)};
}

// Counts requests as they arrive, so paths without a script and replies still stalling are
// included.
int TestHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    int n = 0;
    for (const auto& r : impl_->requests) n += r.path == path ? 1 : 0;
    return n;
}

std::vector<RecordedRequest> TestHttpServer::Requests(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> out;
    for (const auto& r : impl_->requests)
        if (r.path == path) out.push_back(r);
    return out;
}

std::vector<RecordedRequest> TestHttpServer::AllRequests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

int TestHttpServer::UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 1;  // port 1 on loopback refuses too
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back. Nothing reserves
    // it after the close, so use it soon.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);  // never listened on, so connections are refused
    return port;
}

}  // namespace testsupport
