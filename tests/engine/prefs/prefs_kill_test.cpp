// A writer process is killed with SIGKILL at random moments; every value whose Set had
// returned before the kill must be there afterwards, and the store must open cleanly. Starts
// that repair a damaged store are killed the same way, and the player's store always comes back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// ---- kills during a repair --------------------------------------------------------------

namespace {

// A player's store whose header was wiped after the last backup: the repair must bring back
// the newer values from the damaged file itself, whatever moment a kill lands on.
constexpr int kCoins = 6302;
constexpr int kStoryPassed = 9;
constexpr int kLevels = 300;

std::string LevelPath(int i) {
    return std::string(90, char('a' + i % 26)) + std::to_string(i);
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void MakeDamagedPlayerStore(const fs::path& dir) {
    const std::string path = (dir / "prefs.db").string();
    {
        PrefsStore store(path);
        store.SetInt("GameCoins", 6000);
        store.SetInt("StoryLevelPassed", kStoryPassed - 1);
        for (int i = 0; i < kLevels; ++i)
            store.SetString("HistoryBestPathStory" + std::to_string(i), LevelPath(i));
        store.SafePoint();
        store.WaitForHelper();
        store.SetInt("GameCoins", kCoins);
        store.SetInt("StoryLevelPassed", kStoryPassed);
    }
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f << std::string(100, '\0');
}

// What a start does first: open (and so repair) the store, take the first scene load's backup,
// then play on. Writes one byte to `doneFd` once all that is done.
[[noreturn]] void RunStart(const std::string& path, int doneFd) {
    Log::Capture quiet;
    PrefsStore store(path);
    store.GetInt("GameCoins");
    store.SafePoint();
    store.WaitForHelper();
    char done = 1;
    if (write(doneFd, &done, 1) != 1) _exit(1);
    for (int i = 0;; ++i) store.SetInt("PlayLevelStory1", i);
}

// Starts a game on `path` and kills it after `delayUs`; returns how long it took to be done,
// or -1 when it was killed first.
double StartAndKill(const std::string& path, int delayUs) {
    int fds[2];
    if (pipe(fds) != 0) return -2;
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunStart(path, fds[1]);
    }
    close(fds[1]);
    double took = -1;
    if (delayUs < 0) {
        char done = 0;
        if (read(fds[0], &done, 1) == 1)
            took =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    } else {
        usleep(static_cast<useconds_t>(delayUs));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    return took;
}

}  // namespace

TEST(PrefsKill, KillsDuringARepairNeverLoseTheCoinsOrTheProgress) {
    testsupport::TempDir pristine;
    MakeDamagedPlayerStore(pristine.Path());
    const std::string damaged = Bytes(pristine.Path() / "prefs.db");

    // How long an undisturbed start takes to repair, back up and be playing: the kills land
    // anywhere from the first instant to well after it.
    double startUs = 0;
    {
        testsupport::TempDir dir;
        for (auto& e : fs::directory_iterator(pristine.Path()))
            fs::copy_file(e.path(), dir.Path() / e.path().filename());
        startUs = StartAndKill((dir.Path() / "prefs.db").string(), -1);
        ASSERT_GT(startUs, 0);
    }
    std::printf("an undisturbed start repairs and is playing after %.1f ms\n", startUs / 1000);
    std::mt19937 rng(20270103);
    std::uniform_int_distribution<int> delay(0, static_cast<int>(startUs * 1.3));
    std::uniform_int_distribution<int> kills(1, 3);

    for (int round = 0; round < 60; ++round) {
        testsupport::TempDir dir;
        for (auto& e : fs::directory_iterator(pristine.Path()))
            fs::copy_file(e.path(), dir.Path() / e.path().filename());
        const std::string path = (dir.Path() / "prefs.db").string();
        // One start killed, or a second killed while it repairs what the first left.
        for (int k = kills(rng); k > 0; --k) StartAndKill(path, delay(rng));

        Log::Capture log;
        PrefsStore check(path);
        ASSERT_TRUE(check.Persistent()) << "round " << round;
        ASSERT_EQ(check.GetInt("GameCoins"), kCoins) << "round " << round;
        ASSERT_EQ(check.GetInt("StoryLevelPassed"), kStoryPassed) << "round " << round;
        for (int i = 0; i < kLevels; ++i)
            ASSERT_EQ(check.GetString("HistoryBestPathStory" + std::to_string(i)), LevelPath(i))
                << "round " << round << " level " << i;
        // The damaged bytes are still there, exactly as found, in one moved-aside copy.
        int copies = 0;
        for (auto& e : fs::directory_iterator(dir.Path())) {
            std::string name = e.path().filename().string();
            if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
                ++copies;
                EXPECT_TRUE(Bytes(e.path()) == damaged) << "round " << round << " " << name;
            }
        }
        EXPECT_LE(copies, 1) << "round " << round;
    }
}
