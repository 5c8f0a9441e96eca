/*
 * Drives web requests through a running App against small local HTTP servers, then checks what the
 * caller is left with: result, status code, text, error, picture and log lines. A request is
 * created, configured and sent; after that, frames are pumped until it is done, unless Abort or an
 * App restart ends it first. The servers play the faults and record what reached them, so a test
 * can compare both ends of a transfer. The last tests skip the network and hand the picture
 * decoder bytes built here with stb_image_write or read from the fuzz corpus.
 */
#include "engine/web/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/web/WebService.h"
#include "fuzz/web/FuzzWebImage.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"
#include "tests/support/http/TestHttpServer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

using engine::WebImage;
using engine::WebRequest;
using Result = engine::WebRequest::Result;
using testsupport::TestHttpServer;

// The server and the log capture belong to the fixture, not to the App, so they keep their records
// when a test calls Restart. As members of the derived class they are destroyed before the
// AppFixture part.
class WebRequestTest : public testsupport::AppFixture {
  protected:
    // Frames go by at a fixed 1/60 s of game time, but transfers run on the real clock:
    // pump frames until the request ends or `realSeconds` of wall time pass.
    bool PumpUntil(const std::function<bool()>& condition, double realSeconds = 5) {
        // The deadline uses the steady clock, so a change of the system time cannot stretch or cut
        // the wait.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // The condition is tested before the clock, so one that already holds runs no frame at
        // all.
        while (!condition() && std::chrono::steady_clock::now() < until) {
            RunFrames(1);
            App().Get<engine::WebService>().Wait(2);
        }
        // Asked once more, because the last frame may have met the condition just as the time ran
        // out.
        return condition();
    }
    // Gives false when the request is still open after realSeconds. Callers wrap this in
    // ASSERT_TRUE, since results read from an unfinished request would mean nothing.
    bool Pump(const WebRequest& req, double realSeconds = 5) {
        return PumpUntil([&] { return req.IsDone(); }, realSeconds);
    }

    TestHttpServer server;
    engine::Log::Capture log;  // failures are expected here; keep them off the console
};

TEST_F(WebRequestTest, GetKeepsEachFaultModeApart) {
    // The 27 bytes expected for this route count the body exactly as it is spelled here, so
    // changing a letter in the key can break the case below.
    server.Answer("/ok", R"({"market_reviwed_status":1})", 200, "application/json");
    server.Error500("/500");
    // The stall is far longer than the 0.5 s timeout set in the loop, so the timeout is what ends
    // this request.
    server.Stall("/stall", 10.0);
    server.Garbage("/garbage");
    // 12u << 20 is 12,582,912 bytes. No SetMaxBodyBytes call is made in this test, so the refusal
    // expected below comes from the default limit.
    server.Huge("/huge", 12u << 20);
    server.Drop("/drop");

    // A code of 0 means that no HTTP status arrived. The /drop row shows that ConnectionError can
    // also come with a 200: the status was received, then the connection broke.
    struct Case {
        std::string url;
        Result result;
        long code;
        size_t bodyBytes;
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x";
    const Case cases[] = {
        {server.Url("/ok"), Result::Success, 200, 27},
        {server.Url("/500"), Result::ProtocolError, 500, 21},  // the error page stays readable
        {server.Url("/missing"), Result::ProtocolError, 404, 9},
        {server.Url("/stall"), Result::ConnectionError, 0, 0},
        {server.Url("/garbage"), Result::Success, 200, 512},  // HTTP was fine; reading it is the caller's job
        {server.Url("/huge"), Result::DataProcessingError, 200, 0},
        {server.Url("/drop"), Result::ConnectionError, 200, 0},
        {refused, Result::ConnectionError, 0, 0},
        // Names reserved for examples never resolve: failed at once, without asking a resolver.
        {"https://service.tamsel.example/ao2/u3d.php", Result::ConnectionError, 0, 0},
        {"http://user@host.invalid:8080/x", Result::ConnectionError, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto req = WebRequest::Get(c.url);
        req.SetTimeout(0.5);
        // A request that was not sent is not done either, so pumping it without SendWebRequest
        // would only use up the wait.
        EXPECT_FALSE(req.IsDone());
        req.SendWebRequest();
        ASSERT_TRUE(Pump(req));
        EXPECT_EQ(req.GetResult(), c.result) << engine::WebResultName(req.GetResult()) << ": " << req.Error();
        EXPECT_EQ(req.ResponseCode(), c.code);
        // For a connection error bodyBytes is not compared; the zeros in those rows are fillers.
        if (c.result != Result::ConnectionError) {
            EXPECT_EQ(req.Text().size(), c.bodyBytes);
        }
        // The error text is empty exactly when the result is Success, so either one can be used to
        // detect failure.
        EXPECT_EQ(req.Error().empty(), c.result == Result::Success) << req.Error();
        // Progress ends at 1 for failures too, so a progress bar cannot serve as a sign of
        // success.
        EXPECT_EQ(req.DownloadProgress(), 1.0f);
    }
    // One hit each: neither the good answer nor the timed-out request was asked for a second time.
    EXPECT_EQ(server.Hits("/ok"), 1);
    EXPECT_EQ(server.Hits("/stall"), 1);
}

TEST_F(WebRequestTest, APlaceholderHostIsWarnedAboutOnceThenCounted) {
    // Hides the fixture's member of the same name, so the counts below read this capture.
    engine::Log::Capture log;
    for (int i = 0; i < 12; ++i) {
        // The query differs on each pass while the host stays the same, which shows that the
        // warnings are grouped by host and not by URL.
        auto req = WebRequest::Get("https://collect.tamsel.example/shooter/s.php?n=" + std::to_string(i));
        req.SendWebRequest();
        ASSERT_TRUE(Pump(req));
        EXPECT_EQ(req.GetResult(), Result::ConnectionError);
    }
    auto other = WebRequest::Get("https://other.example/x");
    other.SendWebRequest();
    ASSERT_TRUE(Pump(other));
    // Two hosts were used, collect.tamsel.example and other.example, hence two warnings for 13
    // requests.
    EXPECT_EQ(log.Count("a placeholder address", engine::LogLevel::Warning), 2u) << "once per host";
    EXPECT_EQ(
        log.Count("10 requests to the placeholder host collect.tamsel.example", engine::LogLevel::Warning),
        1u);
    // Three lines for 13 failed requests: repeats to a known placeholder host do not each add a
    // warning.
    EXPECT_EQ(log.Count("failed", engine::LogLevel::Warning), 3u);
}

TEST_F(WebRequestTest, TimeoutAndBodyLimitErrorsSayWhatHappened) {
    server.Stall("/stall", 10.0);
    server.Answer("/big", std::string(5000, 'b'));  // announced length: refused before reading
    server.Huge("/stream", 5000);                   // no length: refused while reading

    // The limit of 0.3 s is well below the 10 s stall, so the error text has to name the timeout.
    auto slow = WebRequest::Get(server.Url("/stall"));
    slow.SetTimeout(0.3);
    slow.SendWebRequest();
    ASSERT_TRUE(Pump(slow));
    EXPECT_NE(slow.Error().find("timeout"), std::string::npos) << slow.Error();

    // Both ways of passing the limit must look the same to the caller: same result, same wording
    // and no partial text, even though /stream is cut off midway.
    for (const char* path : {"/big", "/stream"}) {
        auto req = WebRequest::Get(server.Url(path));
        req.SetMaxBodyBytes(1000);
        req.SendWebRequest();
        ASSERT_TRUE(Pump(req));
        EXPECT_EQ(req.GetResult(), Result::DataProcessingError) << path << ": " << req.Error();
        EXPECT_NE(req.Error().find("limit of 1000 bytes"), std::string::npos) << req.Error();
        EXPECT_TRUE(req.Text().empty());
    }
    EXPECT_TRUE(log.Contains("/stall failed", engine::LogLevel::Warning));
}

TEST_F(WebRequestTest, FormPostSendsEscapedFieldsInOrderWithHeaders) {
    server.Answer("/form", "thanks");
    auto req = WebRequest::Post(server.Url("/form"), {{"b", "x y&z"}, {"a", "1"}, {"中", "="}});
    req.SetRequestHeader("X-Game", "Crashline");
    // The line break in the value would end this header and begin a second one, so both names are
    // looked up on the server below. Only this header is dropped; the request itself still goes
    // out.
    req.SetRequestHeader("X-Evil", "v\r\nX-Injected: 1");  // refused, never sent
    req.SendWebRequest();
    ASSERT_TRUE(Pump(req));
    ASSERT_TRUE(req.Succeeded()) << req.Error();
    EXPECT_EQ(req.Text(), "thanks");

    auto seen = server.Requests("/form");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // Fields keep the order they were given in and are not sorted. The space becomes +, & becomes
    // %26, = becomes %3D, and 中 is written as its three UTF-8 bytes E4 B8 AD.
    EXPECT_EQ(seen[0].body, "b=x+y%26z&a=1&%E4%B8%AD=%3D");
    EXPECT_EQ(seen[0].Param("b"), "x y&z");
    EXPECT_EQ(seen[0].Param("中"), "=");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].Header("X-Game"), "Crashline");
    // A header that did not arrive reads as an empty string here.
    EXPECT_EQ(seen[0].Header("X-Evil"), "");
    EXPECT_EQ(seen[0].Header("X-Injected"), "");
    EXPECT_TRUE(log.Contains("refused request header 'X-Evil'", engine::LogLevel::Error));
}

TEST_F(WebRequestTest, RawPostAndEscapedQueryArriveIntact) {
    server.Answer("/raw", "ok");
    server.Answer("/q", "ok");
    // The note holds &, =, a space, # and ?, which all have a meaning of their own in a URL or a
    // form. The raw body must leave them untouched and the query must escape them.
    const std::string json = R"({"app_bundle_id":"com.tamsel.crashline","note":"a&b=c d#e?"})";

    auto post = WebRequest::PostRaw(server.Url("/raw"), json, "application/json");
    auto get =
        WebRequest::Get(server.Url("/q") + "?" + engine::Web::BuildQuery({{"content", json}, {"n", "2"}}));
    // Both requests are open at the same time. Each frame pumped for the first also serves the
    // second, so the order of the two waits does not matter.
    post.SendWebRequest();
    get.SendWebRequest();
    ASSERT_TRUE(Pump(post));
    ASSERT_TRUE(Pump(get));

    auto raw = server.Requests("/raw");
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].body, json);
    EXPECT_EQ(raw[0].Header("Content-Type"), "application/json");
    auto q = server.Requests("/q");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Param("content"), json);
    EXPECT_EQ(q[0].Param("n"), "2");
    EXPECT_EQ(q[0].params.size(), 2u);  // the value's '&' and '=' made no parameters of their own
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyOnTheSameHostAndNeverCarryAFormAway) {
    // Two loopback addresses are two hosts: what reaches 127.0.0.2 was carried away.
    TestHttpServer other(TestHttpServer::Transport::Plain, "127.0.0.2");
    // Builds a route that answers with the given status and a Location header and has no body of
    // its own.
    auto redirect = [](int status, std::string to) {
        testsupport::HttpRoute r;
        r.status = status;
        r.headers["Location"] = std::move(to);
        return r;
    };
    server.Answer("/verdict", "same host");
    other.Answer("/verdict", "other host");
    server.Set("/to-other", redirect(307, other.Url("/verdict")));
    // A Location without scheme and host is resolved against the address of the request, so it
    // stays on the same server.
    server.Set("/to-same", redirect(307, "/verdict"));
    server.Set("/see-other", redirect(303, server.Url("/verdict")));
    server.Set("/loop", redirect(302, "/loop"));
    // The address is the same and only the port differs, which already counts as another host.
    server.Set("/to-port", redirect(308, "http://127.0.0.1:" + std::to_string(other.Port()) + "/verdict"));

    struct Case {
        const char* path;
        bool post;
        Result result;
        const char* body;
        const char* method;  // of the request /verdict saw, or "" when it saw none
    } cases[] = {
        {"/to-other", true, Result::ProtocolError, "", ""},
        {"/to-other", false, Result::ProtocolError, "", ""},
        {"/to-port", true, Result::ProtocolError, "", ""},
        {"/to-same", true, Result::Success, "same host", "POST"},  // 307 repeats the form, to the same host
        {"/see-other", true, Result::Success, "same host", "GET"},
        {"/loop", false, Result::ProtocolError, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.post ? " POST" : " GET"));
        // Hits add up over the rows of the table, so each row compares against the count taken
        // just before it.
        const int before = server.Hits("/verdict");
        auto req = c.post ? WebRequest::Post(server.Url(c.path), {{"name", "张三"}, {"id", "sealed"}})
                          : WebRequest::Get(server.Url(c.path));
        req.SendWebRequest();
        ASSERT_TRUE(Pump(req));
        EXPECT_EQ(req.GetResult(), c.result) << req.Error();
        EXPECT_EQ(req.Text(), c.body);
        EXPECT_EQ(req.Error().empty(), c.result == Result::Success) << req.Error();
        auto seen = server.Requests("/verdict");
        if (*c.method) {
            // Has to be an ASSERT: if /verdict had seen nothing, seen.back() on an empty vector
            // would be undefined.
            ASSERT_EQ(server.Hits("/verdict"), before + 1);
            EXPECT_EQ(seen.back().method, c.method);
            // After a 303 the request is repeated as a GET without the form, so the name must be
            // gone; after a 307 it must still be there.
            EXPECT_EQ(seen.back().Param("name"), std::string(c.method) == "POST" ? "张三" : "");
        } else {
            EXPECT_EQ(server.Hits("/verdict"), before);
        }
    }
    EXPECT_EQ(other.AllRequests().size(), 0u) << "nothing reached the other host";
    // The first request plus one for each redirect followed. With the limit of 3 named in the log
    // text below, that makes 4 hits.
    EXPECT_EQ(server.Hits("/loop"), 1 + engine::Web::kMaxRedirects);
    EXPECT_TRUE(log.Contains("refused: not the same scheme, host and port", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("more than 3 redirects", engine::LogLevel::Warning));
}

TEST_F(WebRequestTest, CompletionCallbackRunsOnceInTheFrameAndMayChainRequests) {
    server.Answer("/first", "1");
    server.Answer("/second", "2");
    int calls = 0;
    std::string second;
    // Declared outside the callback so that the second request's handle is still there after the
    // callback returns and can be pumped below.
    std::optional<WebRequest> chained;
    auto first = WebRequest::Get(server.Url("/first"));
    first.OnComplete([&](const WebRequest& done) {
        ++calls;
        EXPECT_EQ(done.Text(), "1");
        chained = WebRequest::Get(server.Url("/second"));
        chained->OnComplete([&](const WebRequest& r) { second = r.Text(); });
        chained->SendWebRequest();
    });
    first.SendWebRequest();
    ASSERT_TRUE(Pump(first));
    // Holds only if the callback has already run by the time the first request is seen as done.
    ASSERT_TRUE(chained.has_value());
    ASSERT_TRUE(Pump(*chained));
    // Extra frames give a wrongly repeated callback the chance to show up in calls.
    RunFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(second, "2");
}

TEST_F(WebRequestTest, AbortEndsAtOnceWithoutCallback) {
    server.Stall("/stall", 10.0);
    bool called = false;
    auto req = WebRequest::Get(server.Url("/stall"));
    req.OnComplete([&](const WebRequest&) { called = true; });
    req.SendWebRequest();
    // Waits until the server has seen the request, so that Abort hits an open transfer and not one
    // that is still on its way.
    ASSERT_TRUE(PumpUntil([&] { return server.Hits("/stall") == 1; }));
    // No frame runs between this call and the checks below, so Abort itself must set the final
    // state.
    req.Abort();
    EXPECT_TRUE(req.IsDone());
    EXPECT_EQ(req.GetResult(), Result::ConnectionError);
    EXPECT_EQ(req.Error(), "Request aborted");
    // A callback that was merely postponed would fire during these frames.
    RunFrames(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(App().Get<engine::WebService>().Running(), 0);
}

TEST_F(WebRequestTest, RequestsRunningAtShutdownAreAborted) {
    server.Stall("/stall", 10.0);
    bool called = false;
    auto req = WebRequest::Get(server.Url("/stall"));
    req.OnComplete([&](const WebRequest&) { called = true; });
    req.SendWebRequest();
    RunFrames(2);
    ASSERT_FALSE(req.IsDone());
    // Replaces the App while the server, the log and this handle live on in the test, which is why
    // they can still be inspected.
    Restart();  // the old App ends with the transfer still open
    EXPECT_TRUE(req.IsDone());
    EXPECT_EQ(req.GetResult(), Result::ConnectionError);
    EXPECT_NE(req.Error().find("aborted"), std::string::npos) << req.Error();
    EXPECT_FALSE(called);
    // The handle outlives its App; using it does nothing harmful.
    req.Abort();
    req.SendWebRequest();
    EXPECT_TRUE(log.Contains("aborting 1 request(s)"));
}

TEST_F(WebRequestTest, QuittingWaitsABoundedTimeForRequestsMarkedToFinish) {
    server.Answer("/report", "ok");
    server.Stall("/slow-report", 30.0);
    auto marked = WebRequest::Post(server.Url("/report"), {{"k", "v"}});
    marked.SetFinishOnQuit(true);
    marked.SendWebRequest();
    auto stalled = WebRequest::Get(server.Url("/slow-report"));
    stalled.SetFinishOnQuit(true);
    stalled.SendWebRequest();
    // Sent in the last frame, never polled: only the quit path can deliver them.
    auto start = std::chrono::steady_clock::now();
    // The time is measured around the whole restart, because the wait for marked requests is part
    // of ending the old App.
    Restart();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(marked.Succeeded()) << marked.Error();
    ASSERT_EQ(server.Requests("/report").size(), 1u);
    EXPECT_EQ(server.Requests("/report").at(0).body, "k=v");
    EXPECT_EQ(stalled.GetResult(), Result::ConnectionError);
    // The stall lasts 30 s, so only a limit on the wait can end the quit this early. The extra 1.5
    // s is room for the restart itself.
    EXPECT_LT(took, engine::WebService::kQuitWaitSeconds + 1.5) << "a stalled service does not hold the quit";
    EXPECT_TRUE(log.Contains("did not finish within"));
}

TEST_F(WebRequestTest, ServiceThatGoesDownAndComesBack) {
    testsupport::HttpRoute error;
    error.status = 503;
    testsupport::HttpRoute ok;
    ok.body = "back";
    server.Script("/collect", {error, ok});
    // Uses EXPECT_TRUE because a fatal ASSERT needs a function returning void, and this lambda
    // returns the request.
    auto get = [&] {
        auto req = WebRequest::Get(server.Url("/collect"));
        req.SetTimeout(2);
        req.SendWebRequest();
        EXPECT_TRUE(Pump(req));
        return req;
    };
    EXPECT_EQ(get().GetResult(), Result::ProtocolError);
    EXPECT_EQ(get().Text(), "back");
    EXPECT_EQ(get().Text(), "back");  // the last scripted answer repeats

    // Requests are now refused at the connection, so the result changes from a protocol error with
    // a status to a connection error with code 0.
    server.Stop();
    auto down = get();
    EXPECT_EQ(down.GetResult(), Result::ConnectionError);
    EXPECT_EQ(down.ResponseCode(), 0);
    ASSERT_TRUE(server.Start());  // same port, same script, same records
    EXPECT_EQ(get().Text(), "back");
    // Three requests before the stop and one after the restart. The one sent while the server was
    // down reached nobody and is not counted.
    EXPECT_EQ(server.Hits("/collect"), 4);
}

TEST_F(WebRequestTest, HttpsVerifiesTheServerCertificate) {
    TestHttpServer tls(TestHttpServer::Transport::SelfSignedTls);
    tls.Answer("/secret", "should not be read");
    auto req = WebRequest::Get(tls.Url("/secret"));
    req.SendWebRequest();
    ASSERT_TRUE(Pump(req));
    EXPECT_EQ(req.GetResult(), Result::ConnectionError);
    EXPECT_NE(req.Error().find("certificate"), std::string::npos) << req.Error();
    // The transfer ended while the connection was being set up, so the path was never sent to the
    // unverified server.
    EXPECT_EQ(tls.Hits("/secret"), 0);
}

// --- a routine waiting for a request -------------------------------------------------

struct Fetcher : engine::Behaviour {
    std::string url;
    std::string got;
    int framesWaited = 0;
    bool finished = false;

    // Start reads url through Run, so the test must set url before the first frame that starts
    // this component.
    void Start() override { StartCoroutine(Run(this)); }
    // The coroutine keeps a plain pointer to the component, so the component must outlive it. The
    // local req is stored in the coroutine frame and survives the wait.
    static engine::Routine Run(Fetcher* self) {
        auto req = WebRequest::Get(self->url);
        req.SendWebRequest();
        co_await req;
        // The routine resumes on failure as well as on success, so the outcome has to be checked
        // here. The prefix makes a failure visible in the test's comparison.
        self->got = req.Succeeded() ? req.Text() : "error: " + req.Error();
        // Set last, so that whoever sees finished also finds got filled in.
        self->finished = true;
    }
};

TEST_F(WebRequestTest, RoutineResumesWhenItsRequestIsDone) {
    server.Stall("/slow", 0.2, "late answer");
    NewScene();
    auto* fetcher = engine::GameObject::Create("Fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/slow");
    // Three frames without pauses are expected to pass well within the 0.2 s stall, so the routine
    // must still be waiting.
    RunFrames(3);
    EXPECT_FALSE(fetcher->finished);
    EXPECT_TRUE(PumpUntil([&] { return fetcher->finished; }));
    EXPECT_EQ(fetcher->got, "late answer");
}

// --- pictures ------------------------------------------------------------------------

std::string Png2x2() {
    // Top row first, four bytes per pixel: red and green, then blue and white with alpha 128.
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string out;
    // The writer takes a plain function pointer, so the lambda captures nothing and receives the
    // string through ctx. It appends, so output that comes in several pieces is joined. The final
    // 8 is the row length: 2 pixels of 4 bytes.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, 2, 2, 4, px, 8);
    return out;
}

TEST_F(WebRequestTest, TextureRequestDecodesPicturesAndRejectsOthers) {
    server.Answer("/pic.png", Png2x2(), 200, "image/png");
    server.Garbage("/noise.png");
    auto pic = WebRequest::GetTexture(server.Url("/pic.png"));
    auto noise = WebRequest::GetTexture(server.Url("/noise.png"));
    pic.SendWebRequest();
    noise.SendWebRequest();
    ASSERT_TRUE(Pump(pic));
    ASSERT_TRUE(Pump(noise));

    ASSERT_TRUE(pic.Succeeded()) << pic.Error();
    ASSERT_NE(pic.Image(), nullptr);
    EXPECT_EQ(pic.Image()->width, 2);
    EXPECT_EQ(pic.Image()->height, 2);
    ASSERT_EQ(pic.Image()->pixels.size(), 16u);
    // Rows come bottom first, as textures keep them: the file's lower row (blue, then the
    // half-transparent white) leads, its upper row (red, green) follows.
    const std::vector<uint8_t> bottomFirst = {0,   0, 255, 255, 255, 255, 255, 128,
                                              255, 0, 0,   255, 0,   255, 0,   255};
    EXPECT_EQ(pic.Image()->pixels, bottomFirst);

    // The HTTP transfer was fine, as with /garbage in the first test, but a texture request also
    // has to decode the body, so noise fails here.
    EXPECT_EQ(noise.GetResult(), Result::DataProcessingError);
    EXPECT_EQ(noise.Image(), nullptr);
    EXPECT_NE(noise.Error().find("picture"), std::string::npos);
}

std::string Jpeg8x8() {
    uint8_t px[8 * 8 * 3];
    // Pixels 0 to 31 are the upper four rows and get (250, 10, 10); from 32 on, blue is raised and
    // the last line lowers red, giving (10, 10, 250).
    for (int i = 0; i < 64; ++i) {
        px[i * 3] = 250;  // red on top, blue below
        px[i * 3 + 1] = 10;
        px[i * 3 + 2] = i < 32 ? 10 : 250;
        if (i >= 32) px[i * 3] = 10;
    }
    std::string out;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, 8, 8, 3, px, 95);
    return out;
}

// Computes the checksum that PNG stores after each chunk, one bit at a time, over count bytes
// starting at from. The caller must keep the range inside the string.
uint32_t Crc32(const std::string& bytes, size_t from, size_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < from + count; ++i) {
        // The cast keeps a byte above 127 from being sign-extended, which would disturb the upper
        // 24 bits.
        crc ^= static_cast<uint8_t>(bytes[i]);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the XOR is
        // applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TEST_F(WebRequestTest, JpegPicturesDecodeBottomRowFirst) {
    server.Answer("/pic.jpg", Jpeg8x8(), 200, "image/jpeg");
    auto pic = WebRequest::GetTexture(server.Url("/pic.jpg"));
    pic.SendWebRequest();
    ASSERT_TRUE(Pump(pic));
    ASSERT_TRUE(pic.Succeeded()) << pic.Error();
    const WebImage* image = pic.Image();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, 8);
    ASSERT_EQ(image->height, 8);
    ASSERT_EQ(image->pixels.size(), 8u * 8u * 4u);
    const uint8_t* bottom = image->pixels.data();
    // Skips 7 rows of 8 pixels with 4 bytes each, 224 bytes, to reach the last stored row, which
    // is the top of the picture.
    const uint8_t* top = image->pixels.data() + 7 * 8 * 4;
    // JPEG is lossy, so colours are compared with wide margins around 250 and 10 instead of exact
    // values.
    EXPECT_GT(bottom[2], 200);  // blue
    EXPECT_LT(bottom[0], 60);
    EXPECT_GT(top[0], 200);  // red
    EXPECT_LT(top[2], 60);
    EXPECT_EQ(top[3], 255);  // opaque
}

TEST(WebImageDecode, RefusesPicturesLargerThanTheCapBeforeDecodingThem) {
    // Valid headers (checksum included) claiming 8192 x 8192 pixels (256 MiB of RGBA), and
    // nothing behind them that could be decoded.
    std::string png = Png2x2();
    // Writes a 32-bit number with the highest byte first, as PNG stores it: 8192 becomes 00 00 20
    // 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, so the width starts at
    // 16.
    put32(16, 8192);                    // IHDR width
    put32(20, 8192);                    // IHDR height
    // Must come after both size writes, since the checksum covers them. It spans 17 bytes from
    // offset 12, so the stored value follows at 29.
    put32(29, Crc32(png, 12, 4 + 13));  // IHDR checksum: chunk type and data
    std::string jpeg = Jpeg8x8();
    // Finds the marker of the baseline frame header, which holds the picture's size.
    const size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // The marker and the segment length take 2 bytes each and the precision 1, so height is at 5
    // and width at 7. The bytes 20 00 in hex make 8192.
    for (size_t at : {sof + 5, sof + 7}) {  // height, width
        jpeg[at] = static_cast<char>(0x20);
        jpeg[at + 1] = 0;
    }
    struct Case {
        const char* what;
        std::string bytes;
        // Counted in pixels, not bytes, and inclusive: 8 x 8 = 64 passes a cap of 64 and fails at
        // 63, just as 2 x 2 = 4 passes at 4 and fails at 3.
        int64_t cap;
        bool ok;
    } cases[] = {
        {"huge PNG header", png, WebImage::kMaxPixels, false},
        {"huge JPEG header", jpeg, WebImage::kMaxPixels, false},
        {"small JPEG under the cap", Jpeg8x8(), 64, true},
        {"small JPEG over the cap", Jpeg8x8(), 63, false},
        {"small picture under a tight cap", Png2x2(), 4, true},
        {"small picture over a tighter cap", Png2x2(), 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebImage out;
        std::string error;
        EXPECT_EQ(WebImage::Decode(c.bytes.data(), c.bytes.size(), out, error, c.cap), c.ok) << error;
        if (!c.ok) {
            EXPECT_TRUE(out.Empty());
            EXPECT_TRUE(out.pixels.empty());
            // The doctored files would fail to decode anyway, so the wording proves that it was
            // the size check that refused them.
            EXPECT_NE(error.find("larger than allowed"), std::string::npos) << error;
        }
    }
}

TEST(WebImageDecode, ProgressivePicturesDecodeAndEndlessScansAreRefused) {
    // A file that cannot be opened yields an empty string, not an error, so a missing seed shows
    // up as a failed decode below.
    auto seed = [](const char* name) {
        std::ifstream in(testsupport::CorpusDir("fuzz/web/corpus") / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    WebImage out;
    std::string error;
    const std::string progressive = seed("progressive_16x16.jpg");
    ASSERT_TRUE(WebImage::Decode(progressive.data(), progressive.size(), out, error)) << error;
    EXPECT_EQ(out.width, 16);
    EXPECT_GT(out.pixels[0], 150);  // red
    // The same picture with its first scan repeated 150 times: each is a pass over the picture.
    const std::string endless = seed("progressive_150_extra_scans.jpg");
    // Reuses out, which still holds the 16-pixel-wide picture, so the last check also proves that
    // a refusal clears the earlier pixels.
    EXPECT_FALSE(WebImage::Decode(endless.data(), endless.size(), out, error));
    EXPECT_NE(error.find("more than 100 scans"), std::string::npos) << error;
    EXPECT_TRUE(out.pixels.empty());
}

TEST(WebImageDecode, PictureFuzzCorpusKeepsTheDecodersPromise) {
    int seeds = testsupport::ForEachSeed(
        "fuzz/web/corpus", [](const std::string& bytes) { EXPECT_TRUE(fuzzing::DecodePictureOnce(bytes)); });
    // Without this, an empty or misplaced corpus folder would let the test pass with nothing
    // decoded.
    EXPECT_GT(seeds, 0);
}

}  // namespace
