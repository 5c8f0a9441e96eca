// A writer process is killed with SIGKILL at random moments; every value whose Set had
// returned before the kill must be there afterwards, and the store must open cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/AppFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Value i of the writer; the mix of types and sizes makes commits span one or several pages.
void WriteValue(PrefsStore& store, int i) {
    switch (i % 3) {
        case 0:
            store.SetInt("i" + std::to_string(i), i * 7);
            break;
        case 1:
            store.SetFloat("f" + std::to_string(i), static_cast<float>(i) * 0.5f);
            break;
        default:
            store.SetString("s" + std::to_string(i),
                            std::string(static_cast<size_t>(i % 3000 + 1), char('a' + i % 26)));
    }
    store.SetInt("last", i);  // one key overwritten on every step
}

bool HasValue(PrefsStore& store, int i) {
    switch (i % 3) {
        case 0:
            return store.GetInt("i" + std::to_string(i), -1) == i * 7;
        case 1:
            return store.GetFloat("f" + std::to_string(i), -1.0f) == static_cast<float>(i) * 0.5f;
        default:
            return store.GetString("s" + std::to_string(i)) ==
                   std::string(static_cast<size_t>(i % 3000 + 1), char('a' + i % 26));
    }
}

[[noreturn]] void RunWriter(const std::string& path, int first, int reportFd) {
    PrefsStore store(path);
    for (int i = first; i < first + 1000000; ++i) {
        WriteValue(store, i);
        // Reported only after the Set returned: the parent may rely on everything up to here.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) break;
    }
    _exit(0);
}

}  // namespace

TEST(PrefsKill, ValuesWhoseSetReturnedSurviveSigkill) {
    testsupport::TempDir dir;
    const std::string path = (dir.Path() / "prefs.db").string();
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> pauseUs(0, 12000);
    int next = 0;  // first index the next writer writes
    int rounds = 0;

    for (; rounds < 220; ++rounds) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(path, next, fds[1]);
        }
        close(fds[1]);
        // Some kills land while the writer is still opening (or creating) the store.
        int pause = rounds % 10 == 0 ? pauseUs(rng) / 20 : pauseUs(rng);
        usleep(static_cast<useconds_t>(pause));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        int last = next - 1;
        int value = 0;
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
        close(fds[0]);

        Log::Capture log;
        {
            PrefsStore check(path);
            ASSERT_TRUE(check.Persistent()) << "round " << rounds;
            for (int i = next; i <= last; ++i)
                ASSERT_TRUE(HasValue(check, i)) << "round " << rounds << " value " << i;
            if (last >= 0) {
                EXPECT_GE(check.GetInt("last", -1), last);
            }
        }
        ASSERT_EQ(log.Count("", LogLevel::Warning), 0u) << "round " << rounds << ": " << log.Lines()[0].text;
        next = last + 1;
    }

    // Nothing was ever moved aside, and the whole history is still there at the end.
    for (auto& e : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    }
    PrefsStore final(path);
    for (int i = 0; i < next; ++i) ASSERT_TRUE(HasValue(final, i)) << i;
    EXPECT_GT(next, rounds);  // the writers made real progress between kills
}
