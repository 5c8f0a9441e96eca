// The event log's writer thread: what a job does to the file, a log far longer than the window
// delivered whole, writing failures, and kills in the middle of a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/analytics/AnalysisManager.h"
#include "game/analytics/EventLogWriter.h"
#include "game/analytics/FileUtils.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Consent.h"
#include "tests/support/http/TestHttpServer.h"

using namespace Tamsel::Analysis;
using Tamsel::Utils::FileUtils;

namespace {

std::shared_ptr<EventItem> Record(const std::string& code) {
    auto e = std::make_shared<EventItem>();
    auto f = e->Fields();
    for (int i = 0; i < EventItem::kFieldCount; ++i) *f[static_cast<size_t>(i)] = "v" + std::to_string(i);
    e->access_event_code = code;
    e->access_datetime = "2027-01-03 10:00:00:00";
    return e;
}

std::vector<std::shared_ptr<EventItem>> Records(const std::string& prefix, int n) {
    std::vector<std::shared_ptr<EventItem>> out;
    for (int i = 0; i < n; ++i) out.push_back(Record(prefix + std::to_string(i)));
    return out;
}

std::vector<std::string> Codes(const std::vector<std::shared_ptr<EventItem>>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e->access_event_code);
    return out;
}

class EventLogWriterTest : public testsupport::AppFixture {
  protected:
    std::string Path() const { return DataDir() + "/tmAnalysis.txt"; }
    std::vector<std::string> FileCodes() const {
        return Codes(AnalysisManager::Deserialize(FileUtils::ReadFile(Path())));
    }
};

TEST_F(EventLogWriterTest, AJobDropsDeliveredRecordsAppendsNewOnesAndReadsTheNextFew) {
    engine::Log::Capture quiet;
    const std::string a = Record("a")->ToString(), b = Record("b")->ToString(), c = Record("c")->ToString();
    struct Case {
        const char* what;
        std::string file;
        EventLogWriter::Job job;
        std::vector<std::string> after;  // codes in the file after the job
        std::vector<std::string> read;
        size_t total;
        int damaged;
    } cases[] = {
        {"a missing file reads as empty", "", {{}, {}, 0, 256}, {}, {}, 0, 0},
        {"a read changes nothing", a + "^|^" + b, {{}, {}, 1, 5}, {"a", "b"}, {"b"}, 2, 0},
        {"drop the oldest, append one", a + "^|^" + b, {{a}, {c}, 0, 5}, {"b", "c"}, {"b", "c"}, 2, 0},
        {"a drop may name a record appended by the same job",
         a,
         {{c}, {b, c}, 1, 1},
         {"a", "b"},
         {"b"},
         2,
         0},
        {"of two equal records one goes", a + "^|^" + a + "^|^" + b, {{a}, {}, 0, 0}, {"a", "b"}, {}, 2, 0},
        {"a drop that finds nothing changes nothing else", a, {{b}, {}, 0, 1}, {"a"}, {"a"}, 1, 0},
        {"damaged records are passed over and left out of a rewrite",
         "junk^|^" + a + "^|^",
         {{}, {b}, 0, 9},
         {"a", "b"},
         {"a", "b"},
         2,
         2},
        {"records past the ones read are copied as they are",
         a + "^|^" + b + "^|^" + c,
         {{}, {a}, 0, 1},
         {"a", "b", "c", "a"},
         {"a"},
         4,
         0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path());
        if (!c.file.empty()) FileUtils::WriteFile(Path(), c.file);
        EventLogWriter::Job carry;
        EventLogWriter::Result r = EventLogWriter::Run(Path(), c.job, carry);
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(FileCodes(), c.after);
        EXPECT_EQ(Codes(r.read), c.read);
        EXPECT_EQ(r.total, c.total);
        EXPECT_EQ(r.damaged, c.damaged);
        EXPECT_TRUE(carry.drops.empty() && carry.appends.empty());
    }
}

TEST_F(EventLogWriterTest, ALogThatCannotBeWrittenStaysAsItWasAndTheChangesWait) {
    const std::string a = Record("a")->ToString(), b = Record("b")->ToString();
    FileUtils::WriteFile(Path(), a);
    std::filesystem::create_directory(Path() + ".tmp");  // the temporary file cannot be made
    EventLogWriter::Job carry;
    EventLogWriter::Result r = EventLogWriter::Run(Path(), {{a}, {b}, 0, 5}, carry);
    EXPECT_NE(r.error.find("cannot create"), std::string::npos) << r.error;
    EXPECT_EQ(FileCodes(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(carry.appends.size(), 1u);

    std::filesystem::remove(Path() + ".tmp");
    r = EventLogWriter::Run(Path(), {{}, {}, 0, 5}, carry);  // the next job takes them along
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(FileCodes(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(Codes(r.read), (std::vector<std::string>{"b"}));
}

TEST_F(EventLogWriterTest, AKilledJobLeavesTheOldLogOrTheNewOne) {
    const auto base = Records("r", 2000);
    FileUtils::WriteFile(Path(), AnalysisManager::Serialize(base));
    const std::string extra = Record("extra")->ToString();
    size_t extras = 0;  // a child killed between its two jobs leaves one more
    for (int round = 0; round < 20; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            EventLogWriter::Job carry;
            for (;;) {
                EventLogWriter::Run(Path(), {{}, {extra}, 0, 1}, carry);
                EventLogWriter::Run(Path(), {{extra}, {}, 0, 1}, carry);
            }
        }
        usleep(static_cast<useconds_t>(1000 + round * 337 % 5000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        engine::Log::Capture log;
        const auto now = AnalysisManager::Deserialize(FileUtils::ReadFile(Path()));
        EXPECT_FALSE(log.Contains("damaged")) << "round " << round;
        ASSERT_TRUE(now.size() == base.size() + extras || now.size() == base.size() + extras + 1)
            << "round " << round << ": " << now.size() << " records";
        extras = now.size() - base.size();
        for (size_t i = 0; i < base.size(); ++i) ASSERT_EQ(*now[i], *base[i]) << "round " << round;
        for (size_t i = base.size(); i < now.size(); ++i) ASSERT_EQ(now[i]->access_event_code, "extra");
        std::filesystem::remove(Path() + ".tmp");
    }
}

class LongEventLog : public testsupport::AppFixture {};

TEST_F(LongEventLog, ALogLongerThanTheWindowIsHeldAWindowAtATimeAndDeliveredWhole) {
    SetFramePacing(std::chrono::milliseconds(1));
    engine::Log::Capture quiet;
    testsupport::GiveConsent();
    const std::string path = DataDir() + "/tmAnalysis.txt";
    constexpr int kRecords = 600;  // the window is refilled from the file twice
    FileUtils::WriteFile(path, AnalysisManager::Serialize(Records("r", kRecords)));
    testsupport::TestHttpServer server;
    server.Answer("/s", "ok");

    auto* go = engine::GameObject::Create("Analysis");
    go->SetActive(false);
    auto* m = go->AddComponent<AnalysisManager>();
    m->hostUrl = server.Url("/s");
    m->_httpNum = 4;
    m->_timeInterval = 0;  // a tick every frame
    m->_saveTimeInterval = 0.5f;
    go->SetActive(true);
    EXPECT_FALSE(m->Loaded()) << "the file is read off the frame";
    ASSERT_TRUE(RunUntil([&] { return m->Loaded(); }, 5));
    EXPECT_EQ(m->Items().size(), AnalysisManager::kWindow) << "only the window is in memory";
    EXPECT_EQ(m->Count(), static_cast<size_t>(kRecords));
    m->Event("late");  // after the whole file, though it is not in memory yet

    size_t most = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            most = std::max(most, m->Items().size());
            return m->Count() == 0;
        },
        120))
        << m->Count() << " left, " << server.Hits("/s") << " requests";
    EXPECT_LE(most, AnalysisManager::kWindow + 1);
    std::vector<std::string> sent, expected = Codes(Records("r", kRecords));
    expected.push_back("late");
    for (const auto& r : server.Requests("/s")) sent.push_back(r.Param("access_event_code"));
    // Four requests are open at a time, so neighbours may arrive in either order.
    std::sort(sent.begin(), sent.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sent, expected) << "every record once";
    m->SaveIfNeeded();
    EXPECT_TRUE(FileUtils::ReadFile(path).empty());
}

}  // namespace
