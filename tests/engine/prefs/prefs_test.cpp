/*
 * Exercises the preference store from typed reads and writes up to recovery from damaged, missing
 * and unusable database files. Many tests use the PlayerPrefs statics on top of an AppFixture,
 * which supplies the data folder, and call Restart() so that values have to come back from disk.
 * The recovery tests build prefs.db with a PrefsStore of their own, close it, alter the files, and
 * only then make the first PlayerPrefs call, so that this call meets the altered state. The
 * parameterised suites share one shape: a table row pairs a function that changes the files with
 * the values a run must then read. Log::Capture objects count the warnings, because a recovery has
 * to be reported as well as happen.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsSalvage.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/AppFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Prefs = testsupport::AppFixture;

// Reads in binary mode so the bytes can be compared exactly. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content; an empty string leaves a file of zero bytes. The stream closes on
// return, so the bytes are in the file before the caller opens it again.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lists the damaged stores that a repair set aside. rfind with position 0 is a "starts with" test,
// and names containing "-wal" are skipped so that a log moved along with its store does not count
// as a second copy.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0 &&
            e.path().filename().string().find("-wal") == std::string::npos)
            out.push_back(e.path());
    return out;
}

// Runs SQL on the file behind the store's back. A failed ASSERT leaves only this helper, not the
// calling test. On success the connection is closed before returning, so the store does not share
// the file with it.
void Exec(const fs::path& db, const char* sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
}

}  // namespace

// Writes each value through one setter and reads it through all three getters: the matching one
// must return the value, the other two their defaults.
TEST_F(Prefs, TypedValuesReadBackAndOtherTypesReadAsDefault) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> set;
        int wantInt;             // with default -1
        float wantFloat;         // with default -1.5
        std::string wantString;  // with default "none"
    };
    // No case stores -1, -1.5 or "none", so a default can't be mistaken for a stored value.
    const std::vector<Case> cases = {
        {"int", [](auto& k) { PlayerPrefs::SetInt(k, 42); }, 42, -1.5f, "none"},
        {"int extremes", [](auto& k) { PlayerPrefs::SetInt(k, INT32_MIN); }, INT32_MIN, -1.5f, "none"},
        {"zero int is a value, not a default", [](auto& k) { PlayerPrefs::SetInt(k, 0); }, 0, -1.5f, "none"},
        {"float", [](auto& k) { PlayerPrefs::SetFloat(k, 3.25f); }, -1, 3.25f, "none"},
        {"tiny float keeps its bits", [](auto& k) { PlayerPrefs::SetFloat(k, 1.17549435e-38f); }, -1,
         1.17549435e-38f, "none"},
        {"string", [](auto& k) { PlayerPrefs::SetString(k, "hello"); }, -1, -1.5f, "hello"},
        {"empty string is a value", [](auto& k) { PlayerPrefs::SetString(k, ""); }, -1, -1.5f, ""},
        {"sql-looking string", [](auto& k) { PlayerPrefs::SetString(k, "x'); DROP TABLE prefs; --\""); }, -1,
         -1.5f, "x'); DROP TABLE prefs; --\""},
        {"numeric text stays text", [](auto& k) { PlayerPrefs::SetString(k, "12"); }, -1, -1.5f, "12"},
        {"retyped key takes the new type",
         [](auto& k) {
             // Both writes go to the same key. The second must replace the type as well as the
             // value, so GetInt gives -1 afterwards, not the old 5.
             PlayerPrefs::SetInt(k, 5);
             PlayerPrefs::SetFloat(k, 0.5f);
         },
         -1, 0.5f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Case names differ, so each case starts on a key that was never stored and HasKey must
        // first say false.
        std::string key = std::string("key ") + c.name;
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        c.set(key);
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), c.wantInt);
        // Exact comparison is intended: a float must come back with the bits it was stored with,
        // even 1.17549435e-38f, the smallest normal float.
        EXPECT_EQ(PlayerPrefs::GetFloat(key, -1.5f), c.wantFloat);
        EXPECT_EQ(PlayerPrefs::GetString(key, "none"), c.wantString);
    }
    // Without a default argument a missing key reads as 0, 0.0f or an empty string.
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    // Not-finite floats are refused; what was stored stays.
    Log::Capture log;
    PlayerPrefs::SetFloat("time", 12.5f);
    // Two writes are refused here, NaN and infinity, yet the count below expects a single warning,
    // so the message is not repeated for the second.
    PlayerPrefs::SetFloat("time", std::nanf(""));
    PlayerPrefs::SetFloat("time", INFINITY);
    EXPECT_EQ(PlayerPrefs::GetFloat("time", 1.0f), 12.5f);
    EXPECT_EQ(log.Count("not finite", LogLevel::Warning), 1u);
}

TEST_F(Prefs, IntegersKeepSixtyFourBitsAndReadAsTheNearestInt) {
    // None of these fits in 32 bits. 2147483648 is one past INT32_MAX, and plain truncation would
    // turn 4294967295 into -1 and (1 << 40) + 5 into 5.
    const int64_t cases[] = {4294967295LL, (1LL << 40) + 5, INT64_MAX, -(1LL << 33), INT64_MIN, 2147483648LL};
    for (int64_t v : cases) PlayerPrefs::SetInt64("k" + std::to_string(v), v);
    // Forces the values through the file, so the 64 bits must survive storage and not just the
    // running store.
    Restart();
    for (int64_t v : cases) {
        std::string key = "k" + std::to_string(v);
        EXPECT_EQ(PlayerPrefs::GetInt64(key), v);
        // GetInt clamps to the end of the range on the value's own side: 2147483648 reads as
        // 2147483647, and -(1 << 33) as -2147483648.
        EXPECT_EQ(PlayerPrefs::GetInt(key), v > 0 ? INT32_MAX : INT32_MIN) << v;  // never wrapped to -1
    }
    // The other direction widens: an int stored by SetInt is readable as 64 bits with its sign
    // kept.
    PlayerPrefs::SetInt("small", -7);
    EXPECT_EQ(PlayerPrefs::GetInt64("small"), -7);
}

TEST_F(Prefs, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "2");
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist must do nothing and leave the other keys alone.
    PlayerPrefs::DeleteKey("never stored");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 9);
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::SetInt("a", 3);  // the store is still usable afterwards
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
}

TEST_F(Prefs, UnicodeAndOddKeysSurviveRestart) {
    // Covers multi-byte text, quoting and format characters, bytes that are not valid UTF-8, and a
    // key and value far longer than usual. The binary strings carry explicit lengths (5 and 12
    // bytes), which must match the literals if these are edited.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"金币", "一百"},
        {"car 🚗 Time3", "emoji ✓"},
        {"it's \"quoted\" %s ?1 \\", "'\"`"},
        {std::string("\x01\x7f\xc3\x28\xff", 5), std::string("\xfe\x80 not utf-8", 12)},
        {std::string(2000, 'k'), std::string(100000, 'v')},
    };
    for (auto& [k, v] : pairs) PlayerPrefs::SetString(k, v);
    PlayerPrefs::SetInt("Time3BestCup", 3);
    PlayerPrefs::SetFloat("Time3BestTime", 61.125f);
    PlayerPrefs::Save();

    Restart();
    EXPECT_TRUE(App().Get<PrefsStore>().Persistent());
    EXPECT_TRUE(fs::exists(fs::path(DataDir()) / "prefs.db"));
    for (auto& [k, v] : pairs) {
        EXPECT_TRUE(PlayerPrefs::HasKey(k)) << k.substr(0, 20);
        EXPECT_EQ(PlayerPrefs::GetString(k), v) << k.substr(0, 20);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Time3BestCup"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("Time3BestTime"), 61.125f);
    EXPECT_FALSE(PlayerPrefs::HasKey("金"));  // keys are matched whole, not by prefix
}

TEST_F(Prefs, DamagedValuesReadAsDefaultsWithOneWarning) {
    fs::path db = fs::path(DataDir()) / "prefs.db";
    // The temporary store is destroyed at the end of this statement, so the table exists and the
    // file is closed before Exec adds rows to it.
    PrefsStore(db.string()).Save();  // creates the file
    // Rows whose type tag disagrees with what is stored (a hand-edited or half-restored file).
    Exec(db,
         "INSERT INTO prefs VALUES('Coins', 0, 'lots'), ('BestTime', 1, x'00ff'), "
         "('Name', 2, 12), ('Unknown', 7, 1), ('Good', 0, 5), ('Huge', 1, 1e300), ('NaN', 1, NULL)");
    Log::Capture log;
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("BestTime", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Name", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("Unknown", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("Good"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("Huge", -1.0f), -1.0f);  // past the float range
    // The NULL row stands for a stored NaN, since SQLite turns NaN into NULL when it is bound as a
    // value.
    EXPECT_EQ(PlayerPrefs::GetFloat("NaN", -1.0f), -1.0f);
    // Six of the seven rows were read as damaged above, but the warning must appear once, not once
    // per key.
    EXPECT_EQ(log.Count("damaged value", LogLevel::Warning), 1u);
    PlayerPrefs::SetInt("Coins", 10);  // a write repairs the row
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
}

// ---- damaged stores ---------------------------------------------------------------------

namespace {

// A player's store: coins and progress among enough levels to span many pages. The backup is
// taken at a safe point; the coins change and one key is deleted after it.
constexpr int kLevels = 400;
// The two amounts differ so that a test can tell where the coins came from: 500 means the backup,
// 650 the store file or a copy of it.
constexpr int kCoinsAtBackup = 500;
constexpr int kCoinsNow = 650;

// Gives each level a distinct text, so that it can be searched for in the raw file. Level 27 is
// 120 times 'b' followed by "27". With the number at the end, a value cut short no longer compares
// equal.
std::string LevelValue(int i) {
    return std::string(120, char('a' + i % 26)) + std::to_string(i);
}

void WritePlayerStore(const fs::path& db, bool keepBackup) {
    {
        // The inner scope destroys the store before the function returns, so the caller damages a
        // closed file. Closing it this way leaves the backup at its earlier state, which the cases
        // expecting 500 coins rely on.
        PrefsStore store(db.string());
        store.SetInt("Coins", kCoinsAtBackup);
        store.SetInt("StoryLevelIndex", 7);
        store.SetFloat("Time3BestTime", 61.125f);
        store.SetInt("Deleted", 1);
        for (int i = 0; i < kLevels; ++i) store.SetString("level" + std::to_string(i), LevelValue(i));
        store.SafePoint();
        // The backup must be finished before the next writes. Otherwise it could already hold the
        // new coins, or lack the key deleted below.
        store.WaitForHelper();
        store.SetInt("Coins", kCoinsNow);
        store.DeleteKey("Deleted");
    }
    std::error_code ec;
    // The error_code overload keeps a missing backup from throwing.
    if (!keepBackup) fs::remove(db.string() + ".bak", ec);
}

// Overwrites the page of the file that holds `text` (a leaf of the table) with junk.
void OverwritePageHolding(const fs::path& db, const std::string& text) {
    // Searches the raw bytes, so the text must lie in one piece in the main file.
    std::string bytes = ReadFile(db);
    size_t at = bytes.find(text);
    ASSERT_NE(at, std::string::npos);
    // Rounds down to the start of a 4096-byte page: an offset of 9000 gives 8192. Page 0 is
    // refused because it also holds the database header, which would make this a different kind of
    // damage.
    size_t page = at / 4096 * 4096;
    ASSERT_GT(page, 0u);
    // Opening for both input and output writes in place; output alone would empty the file first.
    std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(page));
    f << std::string(4096, '\x5a');
}

// The expectations depend on each other. With wantCoins 0 the level and row counts are not looked
// at, and wantDeleted matters only when wantAll is true. wantDeleted is true where the damaged
// file can't show whether a key was deleted or lost, so the backup's old row comes back.
struct DamageCase {
    const char* name;
    bool keepBackup;
    std::function<void(const fs::path& db)> damage;
    int wantCoins;     // 0: nothing recovered
    bool wantAll;      // every level is back
    bool wantDeleted;  // false: the deleted key must stay deleted
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the case name instead of the object's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

// AppFixture is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DamagedPrefs : public testsupport::AppFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPrefs, KeepsWhatIsReadableAndTheBackupFillsTheRest) {
    const DamageCase& c = GetParam();
    fs::path db = fs::path(DataDir()) / "prefs.db";
    WritePlayerStore(db, c.keepBackup);
    c.damage(db);
    // Taken after the damage and before the store is first opened, as the reference for the copy
    // that the repair sets aside.
    std::string damagedBytes = ReadFile(db);

    {
        Log::Capture log;
        // This first read opens the damaged store and triggers the repair, so the capture has to
        // be in place before it.
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), c.wantCoins);
        EXPECT_TRUE(App().Get<PrefsStore>().Persistent());
        // ASSERT, because the next line takes the last captured entry and needs one to exist. The
        // repair message must also be the last thing logged.
        ASSERT_EQ(log.Count("damaged", LogLevel::Warning), 1u);
        const std::string& line = log.Lines().back().text;
        if (c.wantCoins == 0) {
            EXPECT_NE(line.find("starting on defaults"), std::string::npos) << line;
        } else {
            // "... carried over <n> row(s) read from it and <m> from the backup copy": every row
            // of the store is accounted for.
            size_t n = 0, m = 0;
            size_t at = line.find("carried over ");
            ASSERT_NE(at, std::string::npos) << line;
            // sscanf returns the number of values it converted; less than 2 means the wording
            // changed and the counts can't be used.
            ASSERT_EQ(std::sscanf(line.c_str() + at, "carried over %zu row(s) read from it and %zu", &n, &m),
                      2)
                << line;
            if (c.wantAll) {
                // The 400 levels plus Coins, StoryLevelIndex and Time3BestTime make 403 rows, or
                // 404 when the deleted key returns from the backup.
                EXPECT_EQ(n + m, size_t(kLevels + 3 + (c.wantDeleted ? 1 : 0))) << line;
            }
            if (!c.keepBackup) {
                // Without a backup file nothing may be credited to it.
                EXPECT_EQ(m, 0u);
            }
        }
    }
    if (c.wantCoins != 0) {
        EXPECT_EQ(PlayerPrefs::GetInt("StoryLevelIndex"), 7);
        EXPECT_EQ(PlayerPrefs::GetFloat("Time3BestTime"), 61.125f);
        // A level is back whole or not at all, never cut.
        int levels = 0;
        for (int i = 0; i < kLevels; ++i) {
            std::string key = "level" + std::to_string(i);
            if (!PlayerPrefs::HasKey(key)) continue;
            ++levels;
            ASSERT_EQ(PlayerPrefs::GetString(key), LevelValue(i));
        }
        // Checks both directions: a case that expects losses fails if all 400 levels are back,
        // since its damage then no longer tests anything.
        EXPECT_EQ(levels == kLevels, c.wantAll) << levels;
        if (c.wantAll) {
            EXPECT_EQ(PlayerPrefs::HasKey("Deleted"), c.wantDeleted);
        }
    } else {
        EXPECT_FALSE(PlayerPrefs::HasKey("level1"));
    }
    auto copies = CorruptCopies(DataDir());
    // Exactly one copy: the repair must neither drop the damaged file nor set it aside twice.
    ASSERT_EQ(copies.size(), 1u);
    // Compares inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(ReadFile(copies[0]) == damagedBytes);  // the player's bytes are kept as found

    PlayerPrefs::SetInt("Coins", 120);
    // Captures only the second start, which must find an ordinary store and have nothing to
    // repair.
    Log::Capture log;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 120);
    EXPECT_EQ(PlayerPrefs::GetInt("StoryLevelIndex"), c.wantCoins ? 7 : 0);
    EXPECT_EQ(log.Count("damaged"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, DamagedPrefs,
    ::testing::Values(
        // The end of the tree is gone; the rows before the cut are newer than the backup.
        DamageCase{"Truncated", true, [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2); },
                   kCoinsNow, true, true},
        DamageCase{"TruncatedWithoutBackup", false,
                   [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2); }, kCoinsNow, false,
                   false},
        // The leaf holding the coins is junk: they come from the backup, the rest from the file.
        DamageCase{"CoinsPageOverwritten", true,
                   [](const fs::path& db) { OverwritePageHolding(db, "Coins"); }, kCoinsAtBackup, true, true},
        DamageCase{"MiddlePageOverwritten", true,
                   [](const fs::path& db) { OverwritePageHolding(db, LevelValue(200)); }, kCoinsNow, true,
                   true},
        // Header or first page wiped: the table is still there, found without any backup.
        DamageCase{"HeaderGone", false,
                   [](const fs::path& db) {
                       // Zeroes the 100-byte SQLite header in place and leaves the rest of the
                       // first page alone. There is no backup here, so a returning "Deleted" key
                       // could only come from remains of the deleted row in the file.
                       std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
                       f << std::string(100, '\0');
                   },
                   kCoinsNow, true, false},
        DamageCase{"FirstPageGone", false,
                   [](const fs::path& db) {
                       // Zeroes the whole first page, so the schema that names the table and its
                       // root page is gone too, not just the header.
                       std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
                       f << std::string(4096, '\0');
                   },
                   kCoinsNow, true, false},
        // A file read to its end keeps its deletions; the backup adds nothing.
        DamageCase{"ForeignSchema", true,
                   [](const fs::path& db) { Exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
                   kCoinsNow, true, false},
        DamageCase{"TruncatedInsideHeader", true, [](const fs::path& db) { fs::resize_file(db, 60); },
                   kCoinsAtBackup, true, true},
        DamageCase{"EmptyFile", true, [](const fs::path& db) { WriteFile(db, ""); }, kCoinsAtBackup, true,
                   true},
        DamageCase{"GarbageBytesWithoutBackup", false,
                   [](const fs::path& db) {
                       std::string junk;
                       // A fixed formula gives the same junk on each run. It begins 7, 138, 18,
                       // which is not the start of an SQLite file.
                       for (int i = 0; i < 5000; ++i) junk += char((i * 131 + 7) % 251);
                       WriteFile(db, junk);
                   },
                   0, false, false},
        DamageCase{"PrefsTableWithOtherColumns", false,
                   [](const fs::path& db) {
                       std::error_code ec;
                       // The old file has to go first, or CREATE TABLE would fail on the existing
                       // prefs table. The result is a valid database whose table has the right
                       // name but no usable columns.
                       fs::remove(db, ec);
                       Exec(db, "CREATE TABLE prefs(k TEXT PRIMARY KEY, v BLOB)");
                   },
                   0, false, false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(Prefs, SceneLoadsAndQuitRefreshTheBackupCopy) {
    fs::path backup = fs::path(DataDir()) / "prefs.db.bak";
    auto backedUpCoins = [&] {
        // Reads the backup file itself instead of asking the running store. It gives -1 when the
        // key is absent, which can't be confused with the 5 and 6 stored below.
        SalvageResult r = SalvagePrefs(backup.string());
        auto it = r.rows.find("Coins");
        return it == r.rows.end() ? -1 : static_cast<int>(it->second.i);
    };
    PlayerPrefs::SetInt("Coins", 5);
    Restart();  // quit
    EXPECT_EQ(backedUpCoins(), 5);
    PlayerPrefs::SetInt("Coins", 6);
    EXPECT_EQ(backedUpCoins(), 5);  // a write alone does not touch the backup
    ASSERT_TRUE(LoadScene("TestScene"));
    // The scene load leaves the copy to the store's helper, so the backup may be read only after
    // waiting for it.
    App().Get<PrefsStore>().WaitForHelper();
    EXPECT_EQ(backedUpCoins(), 6);
}

// ---- unwritable data folder -------------------------------------------------------------

class UnwritablePrefs : public testsupport::AppFixture {
  protected:
    // The order matters: the blocking file goes into the original folder first, and only then is
    // dataDir extended to a path running through it.
    void Configure(AppConfig& config) override {
        // A data folder below a regular file can never be created, even for root.
        WriteFile(fs::path(config.dataDir) / "blocker", "x");
        config.dataDir += "/blocker/data";
    }
};

TEST_F(UnwritablePrefs, FallsBackToMemoryForThisRun) {
    Log::Capture log;
    PlayerPrefs::SetInt("MusicOpen", 0);
    // The default of 1 differs from the stored 0, so this shows that the write was held in memory.
    EXPECT_EQ(PlayerPrefs::GetInt("MusicOpen", 1), 0);
    EXPECT_FALSE(App().Get<PrefsStore>().Persistent());
    EXPECT_EQ(log.Count("in memory", LogLevel::Warning), 1u);
}

// ---- a start without a store ------------------------------------------------------------

namespace {

struct MissingCase {
    const char* name;
    std::function<void(const fs::path& db)> leave;  // turns a player's store into what a start finds
    int wantCoins;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

// Overwrites in place and keeps the file's length, so the rows are still there but the file no
// longer opens as a database.
void WipeHeader(const fs::path& db) {
    std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
    f << std::string(100, '\0');
}

}  // namespace

class MissingPrefs : public testsupport::AppFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPrefs, RestoresFromWhatIsBesideItBeforeAnythingElse) {
    const MissingCase& c = GetParam();
    fs::path db = fs::path(DataDir()) / "prefs.db";
    // The backup is kept in all these cases; what differs is what `leave` puts beside it once
    // prefs.db is gone.
    WritePlayerStore(db, true);
    c.leave(db);
    {
        Log::Capture log;
        // The first read finds no prefs.db and must restore before answering. Creating an empty
        // store first would give 0 here.
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), c.wantCoins);
        EXPECT_TRUE(App().Get<PrefsStore>().Persistent());
        EXPECT_EQ(log.Count("is missing; restored", LogLevel::Warning), 1u);
        EXPECT_EQ(PlayerPrefs::GetInt("StoryLevelIndex"), 7);
        for (int i = 0; i < kLevels; ++i)
            ASSERT_EQ(PlayerPrefs::GetString("level" + std::to_string(i)), LevelValue(i));
    }
    // The first scene load's backup now holds the restored store, not an empty one.
    ASSERT_TRUE(LoadScene("TestScene"));
    App().Get<PrefsStore>().WaitForHelper();
    // at() throws if the key is missing, so a backup overwritten by an empty store fails the test.
    EXPECT_EQ(SalvagePrefs(db.string() + ".bak").rows.at("Coins").i, c.wantCoins);
    Log::Capture log;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), c.wantCoins);
    // The restored store was written to disk, so the second start has nothing to restore and no
    // warning to give.
    EXPECT_EQ(log.Count("", LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, MissingPrefs,
    ::testing::Values(
        // An older game moved the damaged store aside (its log with it) and was killed before the
        // new one existed: the copy is newer than the backup and wins.
        MissingCase{"MovedAsideByAnInterruptedRepair",
                    [](const fs::path& db) {
                        // The header is wiped before the rename, so the copy has to be salvaged
                        // and can't simply be renamed back.
                        WipeHeader(db);
                        fs::rename(db, db.string() + ".corrupt-20261230-101500");
                    },
                    kCoinsNow},
        // Only the backup is left.
        MissingCase{"OnlyTheBackup", [](const fs::path& db) { fs::remove(db); }, kCoinsAtBackup},
        // A copy from an old repair, changed before the backup was last refreshed, adds nothing.
        MissingCase{"OldCopyAndANewerBackup",
                    [](const fs::path& db) {
                        std::string copy = db.string() + ".corrupt-20250101-000000";
                        fs::rename(db, copy);
                        // Sets the copy's time 48 hours before the backup's. The copy holds 650
                        // coins and the backup 500, so the expected 500 shows that the newer file
                        // is chosen.
                        fs::last_write_time(
                            copy, fs::last_write_time(db.string() + ".bak") - std::chrono::hours(48));
                        sqlite3* h = nullptr;
                        ASSERT_EQ(sqlite3_open(copy.c_str(), &h), SQLITE_OK);
                        sqlite3_close(h);
                    },
                    kCoinsAtBackup}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(Prefs, ABackupReplacedByASmallerStoreSaysSo) {
    PlayerPrefs::SetInt("Coins", 5);
    PlayerPrefs::SetInt("StoryLevelPassed", 3);
    App().Get<PrefsStore>().SafePoint();
    App().Get<PrefsStore>().WaitForHelper();
    PlayerPrefs::DeleteAll();
    Log::Capture log;
    // The first backup held two rows, Coins and StoryLevelPassed. This one replaces it with an
    // empty store, which is permitted but must be reported with both counts.
    App().Get<PrefsStore>().SafePoint();
    App().Get<PrefsStore>().WaitForHelper();
    EXPECT_EQ(log.Count("held 2 row(s) and the store now holds 0", LogLevel::Warning), 1u);
    // Reading the old copy left nothing beside the new one.
    EXPECT_FALSE(fs::exists(DataDir() + "/prefs.db.bak-wal"));
    // The -wal and -shm files are companions SQLite may create when it opens a database. A
    // leftover log from the old backup must not sit next to the new one.
    EXPECT_FALSE(fs::exists(DataDir() + "/prefs.db.bak-shm"));
}

// ---- names that are not a store file ----------------------------------------------------

namespace {

struct OddPlace {
    const char* name;
    std::function<void(const fs::path& dir)> make;  // what sits at dir/prefs.db
    bool otherUser;                                 // the system's permissions must apply
    const char* warning;
    int wantCoins;  // what the run reads before writing
};

void PrintTo(const OddPlace& c, std::ostream* os) {
    *os << c.name;
}

// Every file and link below `dir`, with its bytes, to show nothing was touched.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keyed by relative path, so two snapshots compare equal whatever order the folder is listed
    // in.
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        std::string rel = fs::relative(e.path(), dir).string();
        // Links are tested first because is_regular_file follows them. A dangling link would
        // otherwise fall through and be recorded as a folder.
        if (e.is_symlink())
            out[rel] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            out[rel] = ReadFile(e.path());
        else
            out[rel] = "folder";
    }
    return out;
}

// The store is closed when the function returns, so the permissions can be changed on a finished
// file.
void MakeStore(const fs::path& dir, int coins) {
    PrefsStore store((dir / "prefs.db").string());
    store.SetInt("GameCoins", coins);
}

// Runs `check` in a child process, as an ordinary user when the test runs as root (root
// writes through any permission); returns what it reported ("" when all was well).
std::string InChild(bool otherUser, const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string failure;
        // The group is dropped before the user, because a process that has given up root may no
        // longer change its group.
        if (otherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            failure = "cannot drop root";
        if (failure.empty()) failure = check();
        if (!failure.empty() && write(fds[1], failure.data(), failure.size()) < 0) _exit(2);
        // _exit skips the exit handlers and static destructors the child inherited from the test
        // process, which belong to the parent.
        _exit(0);
    }
    // The parent must close its own writing end, or the read loop below would never see the end of
    // the pipe.
    close(fds[1]);
    std::string report;
    char buf[256];
    // Reads until the child closes the pipe and only then waits for it. Waiting first could hang
    // if a long report filled the pipe.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child crashed)";
    return report;
}

}  // namespace

// Uses no app fixture: the store is built directly on a temporary folder, so it can be created and
// destroyed inside the child process.
class OddPrefsPlace : public ::testing::TestWithParam<OddPlace> {};

TEST_P(OddPrefsPlace, LogsKeepsTheDataWhereItIsAndRunsFromMemory) {
    const OddPlace& c = GetParam();
    testsupport::TempDir dir;
    c.make(dir.Path());
    const auto before = Snapshot(dir.Path());
    // The check returns its failure as text, because an EXPECT failing in the child would be
    // recorded only in the child's copy of the test.
    std::string failure = InChild(c.otherUser, [&]() -> std::string {
        Log::Capture log;
        {
            // The store is destroyed at the end of this scope, before the warnings are counted, so
            // anything logged on closing counts too.
            PrefsStore store((dir.Path() / "prefs.db").string());
            if (int coins = store.GetInt("GameCoins"); coins != c.wantCoins)
                return "read " + std::to_string(coins) + " coins";
            if (store.Persistent()) return "the store says it is persistent";
            store.SetInt("GameCoins", 7);  // the run goes on with what it earns
            if (store.GetInt("GameCoins") != 7) return "a write did not hold within the run";
        }
        // Requires one warning in all and that it is the expected one, so a correct message
        // followed by further complaints still fails.
        if (log.Count("", LogLevel::Warning) != 1 || log.Count(c.warning, LogLevel::Warning) != 1)
            return "warnings: " + std::to_string(log.Count("", LogLevel::Warning)) +
                   (log.Lines().empty() ? "" : ", first: " + log.Lines()[0].text);
        return "";
    });
    EXPECT_EQ(failure, "");
    // Compares names and contents, so a new file beside the store, a moved store or a replaced
    // link would show up here.
    EXPECT_EQ(Snapshot(dir.Path()), before);
    fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::add);  // so it can be cleaned up
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, OddPrefsPlace,
    ::testing::Values(OddPlace{"Folder",
                               [](const fs::path& dir) {
                                   fs::create_directory(dir / "prefs.db");
                                   // The file inside shows that the folder's contents survive as
                                   // well as the folder.
                                   WriteFile(dir / "prefs.db" / "notes.txt", "the player's");
                               },
                               false, "is a folder", 0},
                      OddPlace{
                          "DanglingLink",
                          [](const fs::path& dir) { fs::create_symlink(dir / "gone.db", dir / "prefs.db"); },
                          false, "a link to nothing", 0},
                      OddPlace{"ReadOnlyFile",
                               [](const fs::path& dir) {
                                   MakeStore(dir, 6302);
                                   // The folder is opened to all users, so the child can enter it
                                   // and only the file's own permissions stand in its way.
                                   fs::permissions(dir, fs::perms::all);
                                   fs::permissions(dir / "prefs.db", fs::perms::owner_read |
                                                                         fs::perms::group_read |
                                                                         fs::perms::others_read);
                               },
                               true, "the file is read-only", 6302},
                      OddPlace{"ReadOnlyFolder",
                               [](const fs::path& dir) {
                                   MakeStore(dir, 6302);
                                   // The folder can be listed and entered but takes no new files,
                                   // which SQLite needs for its journal. The stored 6302 coins
                                   // must still be read.
                                   fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec |
                                                            fs::perms::group_read | fs::perms::group_exec |
                                                            fs::perms::others_read | fs::perms::others_exec);
                               },
                               true, "in memory", 6302}),
    [](const ::testing::TestParamInfo<OddPlace>& info) { return std::string(info.param.name); });
