#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/analytics/AnalysisManager.h"
#include "game/analytics/EventItem.h"
#include "game/analytics/FileUtils.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Consent.h"
#include "tests/support/http/TestHttpServer.h"

using namespace Tamsel::Analysis;
using Tamsel::Utils::FileUtils;

namespace {

// Gives every field a value of its own, "v0" to "v11" by position, so a field that lands in the
// wrong place is noticed: os_platform is the fourth and must read "v3". The event code is set last
// because the loop has already filled it with "v10".
EventItem Sample(const std::string& code) {
    EventItem e;
    auto f = e.Fields();
    for (int i = 0; i < EventItem::kFieldCount; ++i) *f[static_cast<size_t>(i)] = "v" + std::to_string(i);
    e.access_event_code = code;
    return e;
}

class EventLog : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        testsupport::GiveConsent();
    }
    AnalysisManager* Make(const std::string& host) {
        auto* go = engine::GameObject::Create("Analysis");
        go->SetActive(false);
        auto* m = go->AddComponent<AnalysisManager>();
        m->hostUrl = host;
        go->SetActive(true);
        m->SaveIfNeeded();  // the file is read on the log's own thread: wait for it, as a few frames would
        return m;
    }
};

}  // namespace

TEST_F(EventLog, FileFormAndParsingEdgeCases) {
    EventItem empty;
    EXPECT_EQ(empty.ToString(),
              "device_type=|*|device_name=|*|device_uniqueIdentifier=|*|os_platform=|*|language_code=|*|"
              "connection_type=|*|carrier_name=|*|app_id=|*|app_name=|*|app_version=|*|access_event_code=|*|"
              "access_datetime=");
    EXPECT_TRUE(AnalysisManager::Deserialize("").empty()) << "an empty file is an empty list";

    std::vector<std::shared_ptr<EventItem>> list{std::make_shared<EventItem>(Sample("a")),
                                                 std::make_shared<EventItem>(Sample("b"))};
    std::string text = AnalysisManager::Serialize(list);
    // The first separator has to start exactly where the first record's text ends.
    EXPECT_EQ(text.find("^|^"), list[0]->ToString().size()) << "records joined by ^|^, none after the last";
    auto back = AnalysisManager::Deserialize(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1]->access_event_code, "b");
    EXPECT_EQ(back[0]->os_platform, "v3");

    ASSERT_EQ(AnalysisManager::Deserialize(list[0]->ToString()).size(), 1u) << "one record, no separator";

    // Separators and "=" inside values are escaped, so every value reads back whole.
    for (const char* value : {"x=y", "x|*|y", "x^|^y", "|", "=3D", "a^", "^|", "=", "|*"}) {
        // The odd value sits in two fields of the first record, and an ordinary second record
        // shows whether a separator leaked out. Partial separators matter as well: an unescaped
        // "|*" before the real "|*|" would read "|*|*|" and split too early.
        EventItem odd = Sample(value);
        odd.device_name = value;
        auto reloaded = AnalysisManager::Deserialize(AnalysisManager::Serialize(
            {std::make_shared<EventItem>(odd), std::make_shared<EventItem>(Sample("next"))}));
        ASSERT_EQ(reloaded.size(), 2u) << value;
        EXPECT_EQ(*reloaded[0], odd) << value;
        EXPECT_EQ(reloaded[1]->access_event_code, "next") << value;
    }
    // "=" is written as "=3D" and "|" as "=7C". As "=" is itself escaped, a value that already
    // looks like an escape survives: "=3D" is stored as "=3D3D" and reads back as "=3D".
    EXPECT_NE(Sample("x=y|z").ToString().find("access_event_code=x=3Dy=7Cz|*|"), std::string::npos);

    // Files written before the escape read as they always did.
    std::string old = Sample("c").ToString();
    auto at = old.find("access_event_code=c");
    // 19 is the length of "access_event_code=c", so the whole field is swapped. In "x=y" the "="
    // is not followed by an escape code, which is why it is taken as a bare one.
    auto reloaded = AnalysisManager::Deserialize(std::string(old).replace(at, 19, "access_event_code=x=y"));
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_EQ(reloaded[0]->access_event_code, "x") << "a bare '=' still ends the value";
    // The split now yields one piece more than there are fields. Pieces are assigned by position,
    // so "y" takes the place of access_datetime and the real time is left over.
    reloaded = AnalysisManager::Deserialize(std::string(old).replace(at, 19, "access_event_code=x|*|y"));
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_EQ(reloaded[0]->access_event_code, "x");
    EXPECT_EQ(reloaded[0]->access_datetime, "y") << "a stray separator in an old file shifts the fields";

    engine::Log::Capture quiet;
    reloaded = AnalysisManager::Deserialize(list[0]->ToString() + "^|^garbage without fields");
    EXPECT_EQ(reloaded.size(), 1u) << "a damaged record is skipped, the good one kept";
    EXPECT_TRUE(quiet.Contains("damaged"));
}

TEST_F(EventLog, AccessTimeHasAColonBeforeTheHundredths) {
    std::tm t{};
    t.tm_year = 2020 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    // -1 lets mktime work out daylight saving for the local zone, so the time formats back to
    // 14:07:09 wherever the test runs.
    t.tm_isdst = -1;
    // 0.25 has an exact binary form, so the hundredths come out as 25 with no rounding doubt.
    double epoch = static_cast<double>(std::mktime(&t)) + 0.25;
    EXPECT_EQ(FormatAccessTime(epoch), "2020-03-05 14:07:09:25");
}

TEST_F(EventLog, UploadQueryEscapesEveryValue) {
    auto* m = Make("http://collect.test/shooter/s.php");
    EventItem e = Sample("Open Level&1");
    e.device_uniqueIdentifier = "id/1";
    std::string url = m->GetUrl(e);
    // rfind with position 0 is a prefix test. It fixes the order of the first parameters and shows
    // that the device identifier travels under the shorter name unique_id, with "/" written as
    // %2F.
    EXPECT_EQ(
        url.rfind("http://collect.test/shooter/s.php?debug=1&device_type=v0&device_name=v1&unique_id=id%2F1",
                  0),
        0u)
        << url;
    EXPECT_NE(url.find("&access_event_code=Open+Level%261&access_datetime=v11"), std::string::npos) << url;
}

TEST_F(EventLog, ServerDownThenUpDeliversEveryRecordInOrder) {
    SetFramePacing(std::chrono::milliseconds(1));
    engine::Log::Capture quiet;
    testsupport::TestHttpServer server;
    server.Stop();  // down at first
    auto* m = Make(server.Url("/shooter/s.php"));
    for (const char* id : {"first", "second", "third"}) m->Event(id);
    RunSeconds(9);
    EXPECT_EQ(m->Items().size(), 3u) << "nothing leaves the list while the server is down";
    m->SaveIfNeeded();

    // A new run loads the stored list and delivers it once the server is back.
    Restart();
    testsupport::GiveConsent();
    SetFramePacing(std::chrono::milliseconds(1));
    ASSERT_TRUE(server.Start());
    server.Answer("/shooter/s.php", "ok");
    m = Make(server.Url("/shooter/s.php"));
    ASSERT_EQ(m->Items().size(), 3u);
    ASSERT_TRUE(RunUntil([&] { return m->Items().empty(); }, 30));
    auto reqs = server.Requests("/shooter/s.php");
    std::vector<std::string> order;
    for (auto& r : reqs) order.push_back(r.Param("access_event_code"));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    RunSeconds(11);
    EXPECT_TRUE(AnalysisManager::Deserialize(FileUtils::ReadFile(m->filePath())).empty())
        << "the delivered list is saved";
}

TEST_F(EventLog, OnlyARecordRefusedForItsContentLeavesTheListAndItIsKeptAside) {
    SetFramePacing(std::chrono::milliseconds(1));
    engine::Log::Capture quiet;
    struct Case {
        int status;
        bool setAside;  // the server faults the record itself
    } cases[] = {{400, true},  {413, true},  {422, true},  {401, false}, {403, false}, {404, false},
                 {405, false}, {408, false}, {429, false}, {500, false}, {503, false}};
    testsupport::TestHttpServer server;
    std::atomic<int> status{200};
    server.Handle("/s", [&](const testsupport::RecordedRequest& r) {
        testsupport::HttpRoute route;
        route.status = r.Param("access_event_code") == "poison" ? status.load() : 200;
        return route;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Restart();
        testsupport::GiveConsent();
        SetFramePacing(std::chrono::milliseconds(1));
        std::filesystem::remove(DataDir() + "/tmAnalysis.txt");
        std::filesystem::remove(DataDir() + "/tmAnalysis.rejected.txt");
        status = c.status;
        auto* m = Make(server.Url("/s"));
        m->Event("poison");
        m->Event("good");
        if (c.setAside)
            RunUntil([&] { return m->Items().empty(); }, 12);
        else
            RunSeconds(9);  // two upload rounds
        m->SaveIfNeeded();
        std::vector<std::string> left;
        for (auto& item : m->Items()) left.push_back(item->access_event_code);
        if (c.setAside) {
            EXPECT_TRUE(left.empty()) << "one poison record cannot hold the queue";
            auto aside = AnalysisManager::Deserialize(FileUtils::ReadFile(m->rejectedFilePath()));
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(aside[0]->access_event_code, "poison");
        } else {
            EXPECT_EQ(left, (std::vector<std::string>{"poison", "good"}))
                << "kept, in order, for the next try";
            EXPECT_FALSE(std::filesystem::exists(m->rejectedFilePath()));
            EXPECT_GT(m->RetryInterval(), m->_timeInterval) << "tries back off";
        }
    }
}

TEST_F(EventLog, AServerAnsweringNotFoundLosesNoEventAndIsAskedLessAndLessOften) {
    SetFramePacing(std::chrono::microseconds(200));
    engine::Log::Capture quiet;
    testsupport::TestHttpServer server;
    server.Answer("/s", "no such page", 404);
    auto* m = Make(server.Url("/s"));
    for (int i = 0; i < 19; ++i) m->Event("e" + std::to_string(i));
    RunSeconds(90);
    m->SaveIfNeeded();
    EXPECT_EQ(m->Items().size(), 19u);
    EXPECT_EQ(AnalysisManager::Deserialize(FileUtils::ReadFile(m->filePath())).size(), 19u);
    EXPECT_LE(server.Hits("/s"), 6) << "8, 16, 32 s ... between tries, not one every 4 s";
    EXPECT_EQ(quiet.Count("event upload failed", engine::LogLevel::Warning),
              static_cast<size_t>(server.Hits("/s")))
        << "one line per longer pause";

    // The address is mended: everything goes, and the pause ends.
    server.Answer("/s", "ok");
    ASSERT_TRUE(RunUntil([&] { return m->Items().empty(); }, 400));
    EXPECT_EQ(m->RetryInterval(), m->_timeInterval);
}

TEST_F(EventLog, AKilledSaveNeverTearsTheLog) {
    std::string path = DataDir() + "/tmAnalysis.txt";
    // Both texts have the same length, so a mixture of the two would have the right size; only
    // comparing the content reveals it.
    std::string oldText(200000, 'o');
    FileUtils::WriteFile(path, oldText);
    std::string newText(200000, 'n');
    for (int round = 0; round < 30; ++round) {
        pid_t pid = fork();
        // A failed fork returns -1, and kill with -1 would signal every process the user may
        // signal, so the test must stop here.
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child never leaves this loop. It ends only by the signal, so it cannot carry on
            // into the rest of the test run.
            for (;;) {
                FileUtils::WriteFile(path, newText);
                FileUtils::WriteFile(path, oldText);
            }
        }
        // The delay varies so that the kill lands at different points of a write: 500 µs in round
        // 0, 637 in round 1, and 3377 in round 21, after which the remainder wraps and round 22
        // waits 514.
        usleep(static_cast<useconds_t>(500 + round * 137 % 3000));
        kill(pid, SIGKILL);
        // Reaps the child and makes sure it is gone before the file is read, so no write can still
        // be under way.
        waitpid(pid, nullptr, 0);
        std::string text = FileUtils::ReadFile(path);
        EXPECT_TRUE(text == oldText || text == newText)
            << "round " << round << ": " << text.size() << " bytes";
    }
}

TEST_F(EventLog, EventsRecordedJustBeforeTheGameQuitsOrPausesAreSaved) {
    engine::Log::Capture quiet;
    auto* m = Make("http://127.0.0.1:9/unused");
    RunFrames(1);
    m->Event("beforePause");
    App().SendApplicationPause(true);  // the system may end a paused app without a word
    // Reads the file itself while the game is still paused, so the save must have happened in the
    // pause call and not in a later frame.
    EXPECT_EQ(AnalysisManager::Deserialize(FileUtils::ReadFile(m->filePath())).size(), 1u);
    App().SendApplicationPause(false);
    m->Event("beforeQuit");
    Restart();  // quits well before the next periodic save check
    m = Make("http://127.0.0.1:9/unused");
    ASSERT_EQ(m->Items().size(), 2u) << "nothing recorded before the quit is lost";
    EXPECT_EQ(m->Items()[1]->access_event_code, "beforeQuit");
}

TEST_F(EventLog, AStalledServerGetsOneRequestPerRecordAtATimeAndEachGivesUp) {
    // Request time-outs are real seconds: frames are paced to about real time here.
    SetFramePacing(std::chrono::milliseconds(17));
    engine::Log::Capture quiet;
    testsupport::TestHttpServer server;
    server.Stall("/s", 60.0);
    auto* m = Make(server.Url("/s"));
    // The timer ticks every 0.25 s while a request may stay open for 1.2 s, so several ticks fall
    // within one open request. The server would hold its answer for 60 s, which leaves the
    // time-out as the only way the request can end here.
    m->_timeInterval = 0.25f;
    m->_requestTimeout = 1.2f;
    m->Event("stuck");
    ASSERT_TRUE(RunUntil([&] { return server.Requests("/s").size() == 1; }, 2));
    RunSeconds(0.8f);  // three more ticks while the first request is open
    EXPECT_EQ(server.Requests("/s").size(), 1u) << "no second request while one is open";
    // The time-out frees the record for another attempt, and a later tick sends it again. The
    // second request therefore shows both that the first was given up and that the record was
    // kept.
    ASSERT_TRUE(RunUntil([&] { return server.Requests("/s").size() == 2; }, 3))
        << "the request gave up; asked again";
    EXPECT_EQ(m->Items().size(), 1u) << "a record whose request failed stays";
    server.Stop();
}
