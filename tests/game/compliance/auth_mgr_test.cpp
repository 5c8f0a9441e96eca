// AuthMgr against a loopback anti-addiction and holiday service: the identity panel, the
// requests byte for byte, the minors' play window under a set clock, the spending caps and
// the play period reported on quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiHelpers.h"
#include "engine/web/Web.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/AES.h"
#include "game/compliance/AuthMgr.h"
#include "game/compliance/AuthUtils.h"
#include "game/compliance/PopPanel.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/compliance/TourForceAuthPanel.h"
#include "game/services/TMSDKCanvas.h"
#include "tests/support/AppFixture.h"
#include "tests/support/http/TestHttpServer.h"

using namespace Crashline;
using engine::PlayerPrefs;
using engine::WallClock;

namespace {

// 32 characters long, the length the cipher demands of its key.
constexpr const char* kKey = "k3y-of-32-bytes-for-the-service!";
constexpr const char* kGameKey = "0123456789abcdef0123456789abcdef";
// Characters 7 to 14 hold the birth date, 19491231, which the tests expect to find stored as
// 1949-12-31.
constexpr const char* kValidId = "11010519491231002X";
constexpr const char* kName = "张三";
constexpr const char* kOk =
    R"({"errcode":0,"errmsg":"","data":{"status":0,"pi":"1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u"}})";

// Gives every test a loopback server, a log capture and helpers that fill in the identity panel
// the way a player would. A test usually sets the clock and the service addresses first, calls
// Start, then submits and waits with Settled.
class AuthTest : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The play window and the calendar day are judged in local time, so the offset is fixed at
        // UTC+8 instead of depending on the machine.
        WallClock::SetUtcOffset(8 * 3600);
        SetFramePacing(std::chrono::microseconds(500));
    }
    // Without these overrides AuthMgr runs offline and applies the local rules alone. Restart
    // drops them, so a test that goes on after a restart calls this again.
    void Online() {
        BuildSettings::Override("AntiAddictionHost", server.Url());
        BuildSettings::Override("AntiAddictionGameKey", kGameKey);
        BuildSettings::Override("CipherKey", kKey);
    }
    void HolidayService(const std::string& answer) {
        BuildSettings::Override("HolidayHost", server.Url());
        server.Answer("/jiari/", answer);
    }
    // Returns once the holiday lookup has ended, because the play-day decision and the panel
    // depend on it. EXPECT is used since ASSERT cannot leave a function that returns a value.
    AuthMgr* Start() {
        auto* go = engine::GameObject::Create("AuthMgr");
        auto* mgr = go->AddComponent<AuthMgr>();
        EXPECT_TRUE(PumpUntil([&] { return mgr->HolidayChecked(); }));
        return mgr;
    }
    /// Frames until the condition holds or `realSeconds` of wall time pass (requests run on
    /// the real clock, frames on the simulated one).
    bool PumpUntil(const std::function<bool()>& condition, double realSeconds = 15) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!condition() && std::chrono::steady_clock::now() < until) RunFrames(1);
        // Evaluated once more after the loop, so a timeout gives false while a condition met by
        // the last frame still counts.
        return condition();
    }
    // Searched for on each call and null when there is none. A kept pointer would dangle once an
    // accepted identity closes the panel.
    static TourForceAuthPanel* Panel() { return engine::GameObject::FindObjectOfType<TourForceAuthPanel>(); }
    static PopPanel* Pop() { return engine::GameObject::FindObjectOfType<PopPanel>(); }
    // The ASSERTs leave this helper alone, not the calling test, which carries on after a failure
    // here.
    void Submit(const std::string& name, const std::string& id) {
        TourForceAuthPanel* p = Panel();
        ASSERT_TRUE(p);
        p->Find("Auth_InputName")->GetComponent<engine::ui::InputField>()->SetText(name);
        p->Find("Auth_InputId")->GetComponent<engine::ui::InputField>()->SetText(id);
        ASSERT_TRUE(engine::ui::Click(p->Find("Auth_SubBtn")));
    }
    /// Frames until the panel is gone or shows its error view.
    bool Settled() {
        // The null test comes first, since the panel may vanish in any frame; a vanished panel
        // means that the identity was accepted.
        return PumpUntil(
            [] { return !Panel() || Panel()->ShowingError() || Panel()->ShowingServiceError(); });
    }
    // The birthday falls on 1 March, so on the December dates used here it has passed and the age
    // is simply 2026 minus the year: 2014 gives 12.
    static void MinorBornIn(int year) { PlayerPrefs::SetString("PlayerBir", fmt::format("{}-03-01", year)); }

    testsupport::TestHttpServer server;
    engine::Log::Capture log;
};

TEST_F(AuthTest, OfflineTheLocalRulesDecideAndThePanelAsksOnce) {
    WallClock::SetLocal(2026, 12, 23, 15, 0, 0, true);
    AuthMgr* mgr = Start();
    EXPECT_FALSE(mgr->isOnline) << "the desktop build has no anti-addiction address";
    ASSERT_TRUE(Panel());
    // The 32-character identifier is stored before anything has been submitted; the online
    // requests send it as their ai field.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerPi").size(), 32u);
    mgr->InitIdentity();
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<TourForceAuthPanel>().size(), 1u)
        << "one panel at a time";

    // The valid number with its last character changed from X to 1, so that the check character
    // alone is at fault.
    Submit(kName, "110105194912310021");
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Panel()->ShowingError());
    EXPECT_FALSE(Panel()->Find("AuthGroup")->ActiveSelf());
    EXPECT_EQ(Panel()->Find("Auth_InputId")->GetComponent<engine::ui::InputField>()->text, "")
        << "cleared on submit";
    EXPECT_TRUE(engine::ui::Click(Panel()->Find("Error_ReinputBtn")));
    EXPECT_FALSE(Panel()->ShowingError());

    Submit(kName, "11010519491231002x");
    RunFrames(2);
    EXPECT_FALSE(Panel()) << "a valid number closes the panel";
    EXPECT_EQ(PlayerPrefs::GetString("PlayerBir"), "1949-12-31");
    ASSERT_TRUE(mgr->auth);
    // 2026 - 1949 is 77, but the birthday on 31 December is still eight days away.
    EXPECT_EQ(mgr->auth->age, 76);
    EXPECT_FALSE(mgr->Watching());
    EXPECT_EQ(server.AllRequests().size(), 0u);

    // The stored preferences survive a restart, so the second start finds the birth date and has
    // no reason to ask.
    Restart();
    Start();
    EXPECT_FALSE(Panel()) << "asked once: the birth date is kept";
}

TEST_F(AuthTest, AnIdentityIsFollowedByTheConsentPopup) {
    auto* canvasObject = engine::GameObject::Create("TMSDKCanvas");
    auto* popup = engine::GameObject::Create("PrivacyPopUp");
    // Hidden beforehand, so that finding it active later can be put down to the accepted identity.
    popup->SetActive(false);
    canvasObject->AddComponent<TMSDKCanvas>()->privacyPopUp = popup;
    RunFrames(1);
    Start();
    EXPECT_FALSE(popup->ActiveSelf()) << "not before the identity";
    Submit(kName, kValidId);
    RunFrames(1);
    EXPECT_TRUE(popup->ActiveSelf());
}

TEST_F(AuthTest, UnreadableBirthDateAsksAgainWithoutDeletingIt) {
    // Eight digits without dashes do not parse. The player is asked again, yet the stored text
    // stays as it was until a new identity replaces it.
    PlayerPrefs::SetString("PlayerBir", "19491231");
    Start();
    EXPECT_TRUE(Panel());
    EXPECT_EQ(PlayerPrefs::GetString("PlayerBir"), "19491231");
    EXPECT_TRUE(log.Contains("stored birth date is unreadable"));
}

TEST_F(AuthTest, CheckAndQueryRequestsByteForByte) {
    Online();
    // Status 1 is not a final answer: it makes the client follow up with /QueryIdCard, whose
    // status 0 then accepts the identity.
    server.Answer("/CheckIdCard", R"({"errcode":0,"errmsg":"","data":{"status":1,"pi":"1fffbjzos82b"}})");
    server.Answer("/QueryIdCard", R"({"errcode":0,"errmsg":"","data":{"status":0,"pi":""}})");
    AuthMgr* mgr = Start();
    EXPECT_TRUE(mgr->isOnline);
    // Read before submitting, so both requests are compared with the identifier that stood at that
    // moment.
    std::string ai = PlayerPrefs::GetString("PlayerPi");
    Submit(kName, kValidId);
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(Panel());
    EXPECT_EQ(PlayerPrefs::GetString("PlayerBir"), "1949-12-31");

    std::string common =
        std::string("gameKey=") + kGameKey + "&version=1.0.0&platform=Android&id=" + kGameKey + "&ai=" + ai;
    auto checks = server.Requests("/CheckIdCard");
    ASSERT_EQ(checks.size(), 1u);
    // The name travels as UTF-8 with three escaped bytes for each character, 张 becoming %E5%BC%A0.
    // A second escaping would turn each % into %25 and fail this comparison.
    EXPECT_EQ(checks[0].body, common + "&name=%E5%BC%A0%E4%B8%89&idNum=" + kValidId)
        << "the number as entered, escaped once by the form";
    EXPECT_EQ(checks[0].Param("idNum"), kValidId);
    auto queries = server.Requests("/QueryIdCard");
    ASSERT_EQ(queries.size(), 1u);
    // The follow-up repeats the common fields alone, without the name or the number.
    EXPECT_EQ(queries[0].body, common);
}

TEST_F(AuthTest, EveryKindOfFailureShowsTheErrorView) {
    Online();
    // A second loopback address is another host: a redirect there must carry nothing away.
    testsupport::TestHttpServer other(testsupport::TestHttpServer::Transport::Plain, "127.0.0.2");
    other.Answer("/CheckIdCard", kOk);
    // One way for a submission to fail: script prepares the server or the settings, logged is the
    // text expected in the log, and serviceFault picks which of the two error views must appear.
    struct Case {
        const char* what;
        std::function<void()> script;
        const char* logged;
        bool serviceFault;  // the service view, not "enter a correct number"
    };
    const Case cases[] = {
        {"service error",
         [&] { server.Answer("/CheckIdCard", R"({"errcode":1003,"errmsg":"game key unknown"})"); },
         "防沉迷，响应数据错误描述:  game key unknown", true},
        {"refused",
         [&] { server.Answer("/CheckIdCard", R"({"errcode":0,"errmsg":"","data":{"status":2,"pi":""}})"); },
         "认证失败", false},
        {"query says no",
         [&] {
             server.Answer("/CheckIdCard", R"({"errcode":0,"data":{"status":1,"pi":"p"}})");
             // The service did answer here, so the player is told to correct the entry, even
             // though the answer carries an error message.
             server.Answer("/QueryIdCard", R"({"errcode":0,"errmsg":"still unknown","data":{"status":2}})");
         },
         "防沉迷，响应数据错误描述:  still unknown", false},
        {"HTTP 500", [&] { server.Error500("/CheckIdCard"); }, "请求失败", true},
        {"HTTP 404", [&] { server.Answer("/CheckIdCard", "no such page", 404); }, "请求失败", true},
        {"dropped", [&] { server.Drop("/CheckIdCard"); }, "请求失败", true},
        {"not JSON", [&] { server.Answer("/CheckIdCard", "<html>maintenance</html>"); }, "响应无法读取",
         true},
        {"garbage", [&] { server.Garbage("/CheckIdCard"); }, "响应无法读取", true},
        {"redirected to another host",
         [&] {
             testsupport::HttpRoute moved;
             // A 307 asks the client to repeat the same method and body at the new address, so
             // following it would hand the whole form to the other host.
             moved.status = 307;
             moved.headers["Location"] = other.Url("/CheckIdCard");
             server.Set("/CheckIdCard", moved);
         },
         "not the same scheme, host and port", true},
        {"plain http to another host",
         [&] { BuildSettings::Override("AntiAddictionHost", "http://auth.example.com:8080"); },
         "only https may carry an identity", true},
    };
    Start();
    // All cases share one running game and one panel, so each must end with the entry form usable
    // again for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.script();
        Submit(kName, kValidId);
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(Panel());
        EXPECT_EQ(Panel()->ShowingServiceError(), c.serviceFault);
        EXPECT_EQ(Panel()->ShowingError(), !c.serviceFault);
        EXPECT_FALSE(Panel()->Checking()) << "the player may submit again";
        EXPECT_TRUE(log.Contains(c.logged));
        // A failed check must leave no birth date, or the next start would take the player as
        // identified.
        EXPECT_EQ(PlayerPrefs::GetString("PlayerBir"), "");
        // The two views have separate buttons, and pressing the right one has to clear both error
        // states.
        engine::ui::Click(Panel()->Find(c.serviceFault ? "ServiceError_RetryBtn" : "Error_ReinputBtn"));
        EXPECT_FALSE(Panel()->ShowingError() || Panel()->ShowingServiceError());
    }
    // Ten cases, of which the last sends nothing. The exact count also shows that a failed request
    // is not repeated on its own.
    EXPECT_EQ(server.Hits("/CheckIdCard"), 9) << "nothing is sent over plain http to another host";
    EXPECT_TRUE(other.AllRequests().empty()) << "the form never reached the host a redirect named";
}

TEST_F(AuthTest, SecondSubmitWhileCheckingIsIgnored) {
    Online();
    // Half a second is long enough for the second submission to arrive while the first is
    // unanswered.
    server.Stall("/CheckIdCard", 0.5, kOk);
    Start();
    Submit(kName, kValidId);
    EXPECT_TRUE(Panel()->Checking());
    Submit(kName, kValidId);
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(Panel());
    // Counted at the server, so a second request would show even if the panel closed as expected.
    EXPECT_EQ(server.Hits("/CheckIdCard"), 1);
}

TEST_F(AuthTest, StalledHolidayLookupEndsAtFiveSeconds) {
    WallClock::SetLocal(2026, 12, 26, 20, 10, 0, true);  // a Saturday
    BuildSettings::Override("HolidayHost", server.Url());
    // Holds the answer for 30 seconds, far beyond the lookup's own limit, so the client's timeout
    // must end the wait. The answer would have been 2, which grants the day.
    server.Stall("/jiari/", 30, "2");
    MinorBornIn(2014);
    auto start = std::chrono::steady_clock::now();
    AuthMgr* mgr = Start();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Measured on the real clock with wide margins: the lower bound shows that the client did
    // wait, the upper one that it gave up long before the server would have answered.
    EXPECT_GT(took, 4.5);
    EXPECT_LT(took, 8.0);
    EXPECT_FALSE(mgr->canPlayDate) << "without an answer only Fridays count";
    ASSERT_TRUE(Pop());
    ASSERT_EQ(server.Requests("/jiari/").size(), 1u);
    // The day is sent as year, month and day without separators, taken from the local date.
    EXPECT_EQ(server.Requests("/jiari/")[0].query, "d=20261226");
}

TEST_F(AuthTest, MinorsPlayOnlyInTheEveningHourOfAPlayDay) {
    struct Case {
        const char* what;
        int day, hour, minute;
        const char* holiday;  // nullptr: no holiday service
        bool stopped;         // the message shows at start
    };
    // The rows vary one thing at a time. 19:59 misses the window by a minute on a granted day; an
    // error page counts as no answer, which leaves Fridays; a weekday answered with 3 opens while
    // one answered with 0 does not.
    const Case cases[] = {
        {"Saturday 19:59", 26, 19, 59, "2", true},
        {"Saturday 20:30", 26, 20, 30, "2", false},
        {"Saturday 20:10, error page", 26, 20, 10, "<html>502</html>", true},
        {"Wednesday 20:10", 23, 20, 10, "0", true},
        {"Wednesday holiday 20:10", 23, 20, 10, "3", false},
        {"Friday 20:10, no service", 25, 20, 10, nullptr, false},
        {"Saturday 20:10, no service", 26, 20, 10, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game for each row. It also drops the holiday address of the row before: the last
        // Saturday row would otherwise still get the 3 given earlier and be allowed to play.
        Restart();
        WallClock::SetUtcOffset(8 * 3600);
        WallClock::SetLocal(2026, 12, c.day, c.hour, c.minute, 0, true);
        if (c.holiday) HolidayService(c.holiday);
        // Stored before Start, so the manager finds an identity and judges the age at once without
        // showing the panel.
        MinorBornIn(2014);
        AuthMgr* mgr = Start();
        ASSERT_TRUE(mgr->auth);
        EXPECT_EQ(mgr->auth->age, 12);
        // Gives the message time to appear, since the check that opens it follows the holiday
        // lookup.
        RunFrames(2);
        EXPECT_EQ(Pop() != nullptr, c.stopped);
        if (Pop()) {
            EXPECT_EQ(Pop()->Message(), AuthMgr::kPlayTimeMessage);
        }
    }
}

TEST_F(AuthTest, TheWindowClosesAtNineAndClosingTheMessageQuits) {
    WallClock::SetLocal(2026, 12, 26, 20, 59, 30, true);
    HolidayService("2");
    MinorBornIn(2010);  // 16: still a minor
    Start();
    // One second more than the watch interval, so that the repeated check runs at least once while
    // the window is open.
    RunSeconds(AuthMgr::kWatchSeconds + 1);
    EXPECT_FALSE(Pop());
    WallClock::Advance(60);  // 21:00:30
    RunSeconds(AuthMgr::kWatchSeconds + 1);
    ASSERT_TRUE(Pop());
    // The message by itself does not end the game; the quit request comes from closing it.
    EXPECT_FALSE(App().QuitRequested());
    ASSERT_TRUE(engine::ui::Click(Pop()->Find("CloseBtn")));
    RunFrames(1);
    EXPECT_TRUE(App().QuitRequested());
}

TEST_F(AuthTest, SpendingCapsByAge) {
    // One purchase attempt: the amount asked for, the amount already spent this month, and the
    // exact message expected when it is refused.
    struct Case {
        int birthYear;  // on 2026-12-23
        int value, monthSoFar;
        const char* refusal;  // nullptr: allowed
    };
    // The rows sit on both sides of each limit. At 12 years a single 50 passes and 51 does not;
    // with 200 already spent a purchase of 50 passes, with 201 it is refused. At 16 the same edges
    // lie at 100 and 400, and at 18 there is no cap.
    const Case cases[] = {
        {2019, 1, 0, "您未满8岁，不能消费"},
        {2014, 50, 200, nullptr},
        {2014, 51, 0, "您未满16岁，单次消费金额不能超过50元"},
        {2014, 50, 201, "您未满16岁，本月累计消费不能超过200元"},
        {2010, 100, 400, nullptr},
        {2010, 101, 0, "您未满18岁，单次消费金额不能超过100元"},
        {2010, 1, 401, "您未满18岁，本月累计消费不能超过400元"},
        {2008, 5000, 90000, nullptr},
    };
    WallClock::SetLocal(2026, 12, 23, 15, 0, 0, true);
    AuthMgr* mgr = Start();
    // This must come before the loop, while no identity has been set. The refusal is explained in
    // the log.
    EXPECT_FALSE(mgr->IsCanBuy(1)) << "no identity, no purchase";
    EXPECT_TRUE(log.Contains("has not been identified"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.birthYear << " " << c.value << " " << c.monthSoFar);
        // Sets the age directly instead of going through the panel, giving 7, 12, 16 and 18 for
        // the birth years used.
        mgr->auth = AuthClass{2026 - c.birthYear};
        PlayerPrefs::SetInt("Consume", c.monthSoFar);
        // Month and year have to match the clock, otherwise the stored sum would count as 0 and
        // the monthly limits would not be reached.
        PlayerPrefs::SetInt("ConsumeMonth", 12);
        PlayerPrefs::SetInt("ConsumeYear", 2026);
        EXPECT_EQ(mgr->IsCanBuy(c.value), c.refusal == nullptr);
        PopPanel* pop = Pop();
        EXPECT_EQ(pop != nullptr, c.refusal != nullptr);
        if (pop && c.refusal) {
            EXPECT_EQ(pop->Message(), c.refusal);
            // Closes the message and lets a frame remove it, so that the next row does not find
            // this one.
            engine::ui::Click(pop->Find("CloseBtn"));
            RunFrames(1);
        }
    }
    EXPECT_FALSE(App().QuitRequested()) << "a spending message only closes";
}

TEST_F(AuthTest, MonthOfSpendingCarriesItsYear) {
    WallClock::SetLocal(2026, 12, 23, 15, 0, 0, true);
    AuthMgr* mgr = Start();
    mgr->auth = AuthClass{12};
    // 300 is above the monthly cap of 200 for a 12-year-old, so the purchase below can pass only
    // if last year's sum is ignored.
    PlayerPrefs::SetInt("Consume", 300);
    PlayerPrefs::SetInt("ConsumeMonth", 12);
    PlayerPrefs::SetInt("ConsumeYear", 2025);  // last December
    EXPECT_EQ(AuthMgr::MonthConsume(), 0);
    EXPECT_TRUE(mgr->IsCanBuy(50));
    // Starts the sum afresh and stamps the current year: 30, not 330. The next 20 fall in the same
    // month and are added, giving 50.
    mgr->Consume(30);
    EXPECT_EQ(PlayerPrefs::GetInt("Consume"), 30);
    EXPECT_EQ(PlayerPrefs::GetInt("ConsumeYear"), 2026);
    mgr->Consume(20);
    EXPECT_EQ(PlayerPrefs::GetInt("Consume"), 50);
    WallClock::SetLocal(2027, 1, 2, 10, 0, 0, true);
    // Both month and year have changed, so the 50 from December is dropped and the sum is 5.
    mgr->Consume(5);
    EXPECT_EQ(PlayerPrefs::GetInt("Consume"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("ConsumeMonth"), 1);
}

TEST_F(AuthTest, PlayPeriodReachesTheServiceOnQuit) {
    Online();
    server.Answer("/ReportLogInOut", R"({"errcode":0})");
    // The quit record is expected to hold exactly this second although frames run in between, so
    // the clock has to stand still.
    WallClock::SetUnixTime(1766750400, true);
    PlayerPrefs::SetString("PlayerBir", "1990-05-06");
    PlayerPrefs::SetString("PlayerPi", "0123456789abcdef0123456789abcdef");
    Start();
    RunSeconds(3);
    // Read before the restart ends this run; the reported start time is checked against it further
    // down.
    double played = engine::Time::RealtimeSinceStartup();
    EXPECT_EQ(server.Hits("/ReportLogInOut"), 0);
    Restart();  // the game ends
    // A copy taken now, so the report of the second run cannot disturb the checks made on this
    // one.
    auto reports = server.Requests("/ReportLogInOut");
    EXPECT_EQ(reports.size(), 1u);

    // Closed at once, while the holiday lookup still runs: the stored identity is reported too.
    Online();
    server.Stall("/jiari/", 10, "0");
    BuildSettings::Override("HolidayHost", server.Url());
    // Created directly, because Start would wait for the holiday lookup, and this part needs the
    // game to close while that is still pending.
    engine::GameObject::Create("AuthMgr")->AddComponent<AuthMgr>();
    RunFrames(2);
    Restart();
    EXPECT_EQ(server.Requests("/ReportLogInOut").size(), 2u);
    // Checked again as an ASSERT, since the lines below index the first report.
    ASSERT_EQ(reports.size(), 1u);
    std::string prefix = std::string("gameKey=") + kGameKey +
                         "&version=1.0.0&platform=Android&id=" + kGameKey + "&collections=";
    ASSERT_EQ(reports[0].body.rfind(prefix, 0), 0u) << reports[0].body;
    std::string records = reports[0].Param("collections");
    // Escaping the decoded records must give back the rest of the body, which shows they were
    // escaped exactly once and that no field follows them.
    EXPECT_EQ(engine::Web::EscapeURL(records), reports[0].body.substr(prefix.size()));
    // The reported pi is the birth date written in base 26, from 19900506, followed by the stored
    // identifier.
    std::string pi = AuthUtils::ConvertToCharacter(19900506) + "0123456789abcdef0123456789abcdef";
    // Two records are expected, the start of play with bt 1 and the end with bt 0. The
    // back-references require the same si, di and pi in both, while the start time is captured for
    // the check below.
    std::regex shape(
        R"re(\[\{"no":0,"si":"([0-9a-f]{32})","bt":1,"ot":(\d+),"ct":0,"di":"([0-9a-f]{32})","pi":"(\w+)"\},)re"
        R"re(\{"no":1,"si":"\1","bt":0,"ot":1766750400,"ct":0,"di":"\3","pi":"\4"\}\])re");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(records, m, shape)) << records;
    EXPECT_EQ(m[4].str(), pi);
    // The start is reported as the quit time minus the time played. Records hold whole seconds,
    // hence the tolerance of one second.
    EXPECT_NEAR(1766750400 - std::stoll(m[2].str()), played, 1.0);
}

// Reads in binary mode, so the search sees the bytes exactly as they lie on disk.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The whole path a player takes on a fresh start of the shipped boot scene.
TEST_F(AuthTest, FreshPlainStartAsksForTheIdentityAndLeavesNoNameOrNumberBehind) {
    Online();
    HolidayService("0");
    server.Answer("/CheckIdCard", kOk);
    server.Answer("/ReportLogInOut", R"({"errcode":0})");
    WallClock::SetLocal(2026, 12, 23, 15, 0, 0, true);
    // Consent is recorded in advance, so the privacy scene does not wait for the player.
    PrivacyPopUp::SetHaveAgree(true);
    ASSERT_TRUE(LoadScene("Privacy"));
    ASSERT_TRUE(PumpUntil([] { return Panel() != nullptr; })) << "a fresh start asks for the identity";
    RunSeconds(1);
    ASSERT_TRUE(Panel()) << "the panel outlives the move from the privacy scene to the boot scene";
    const std::string wrongId = "110105194912310021";
    Submit(kName, wrongId);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Panel()->ShowingError());
    EXPECT_EQ(server.Hits("/CheckIdCard"), 0) << "a number failing the local rules is not sent";
    engine::ui::Click(Panel()->Find("Error_ReinputBtn"));
    Submit(kName, kValidId);
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(Panel());
    RunSeconds(2);  // the boot scene moves on to the menu; nothing asks again
    EXPECT_FALSE(Panel());
    // Quitting sends the play period. The search below comes after it, so that anything written on
    // the way out is covered too.
    Restart();
    EXPECT_EQ(server.Hits("/ReportLogInOut"), 1);

    // The number without its check character is searched as well, which also finds copies ending
    // in a lower-case x; the escaped name finds copies of the request body, and the rejected
    // number must not linger either.
    const std::string secrets[] = {kName, kValidId, "11010519491231002", wrongId,
                                   engine::Web::EscapeURL(kName)};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir())) {
        if (!entry.is_regular_file()) continue;
        std::string bytes = Slurp(entry.path());
        for (const auto& s : secrets)
            EXPECT_EQ(bytes.find(s), std::string::npos) << s << " in " << entry.path();
    }
    // An empty log would let the loop below pass without having looked at anything.
    EXPECT_GT(log.Lines().size(), 0u);
    for (const auto& line : log.Lines())
        for (const auto& s : secrets) EXPECT_EQ(line.text.find(s), std::string::npos) << line.text;
    // Proves that the service's answer was logged at all, which gives the masking check its
    // meaning.
    EXPECT_TRUE(log.Contains("验证响应"));
    EXPECT_FALSE(log.Contains("1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u")) << "the answer's pi is masked";
    EXPECT_EQ(PlayerPrefs::GetString("PlayerBir"), "1949-12-31");
}

}  // namespace
