#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/AppFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Prefs = testsupport::AppFixture;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0 &&
            e.path().filename().string().find("-wal") == std::string::npos)
            out.push_back(e.path());
    return out;
}

void Exec(const fs::path& db, const char* sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
}

// A store with enough rows to span many pages, written and closed outside any App.
void WriteBigStore(const fs::path& db) {
    PrefsStore store(db.string());
    for (int i = 0; i < 400; ++i)
        store.SetString("level" + std::to_string(i), std::string(120, char('a' + i % 26)));
}

}  // namespace

TEST_F(Prefs, TypedValuesReadBackAndOtherTypesReadAsDefault) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> set;
        int wantInt;             // with default -1
        float wantFloat;         // with default -1.5
        std::string wantString;  // with default "none"
    };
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
             PlayerPrefs::SetInt(k, 5);
             PlayerPrefs::SetFloat(k, 0.5f);
         },
         -1, 0.5f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string key = std::string("key ") + c.name;
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        c.set(key);
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), c.wantInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(key, -1.5f), c.wantFloat);
        EXPECT_EQ(PlayerPrefs::GetString(key, "none"), c.wantString);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
}

TEST_F(Prefs, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "2");
    PlayerPrefs::DeleteKey("a");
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
    PrefsStore(db.string()).Save();  // creates the file
    // Rows whose type tag disagrees with what is stored (a hand-edited or half-restored file).
    Exec(db,
         "INSERT INTO prefs VALUES('Coins', 0, 'lots'), ('BestTime', 1, x'00ff'), "
         "('Name', 2, 12), ('Unknown', 7, 1), ('Good', 0, 5)");
    Log::Capture log;
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("BestTime", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Name", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("Unknown", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("Good"), 5);
    EXPECT_EQ(log.Count("damaged value", LogLevel::Warning), 1u);
    PlayerPrefs::SetInt("Coins", 10);  // a write repairs the row
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
}

// ---- damaged stores ---------------------------------------------------------------------

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& db)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedPrefs : public testsupport::AppFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPrefs, IsMovedAsideAndTheGameStartsOnDefaults) {
    fs::path db = fs::path(DataDir()) / "prefs.db";
    GetParam().damage(db);
    std::string damagedBytes = ReadFile(db);

    {
        Log::Capture log;
        EXPECT_EQ(PlayerPrefs::GetString("level1", "default"), "default");
        EXPECT_FALSE(PlayerPrefs::HasKey("level1"));
        EXPECT_EQ(log.Count("damaged", LogLevel::Warning), 1u);
        EXPECT_TRUE(App().Get<PrefsStore>().Persistent());
    }
    auto copies = CorruptCopies(DataDir());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFile(copies[0]) == damagedBytes);  // the player's bytes are kept as found

    PlayerPrefs::SetInt("Coins", 120);
    Log::Capture log;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 120);
    EXPECT_EQ(log.Count("damaged"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, DamagedPrefs,
    ::testing::Values(
        DamageCase{"Truncated",
                   [](const fs::path& db) {
                       WriteBigStore(db);
                       fs::resize_file(db, fs::file_size(db) / 2);
                   }},
        DamageCase{"TruncatedInsideHeader",
                   [](const fs::path& db) {
                       WriteBigStore(db);
                       fs::resize_file(db, 60);
                   }},
        DamageCase{"GarbageBytes",
                   [](const fs::path& db) {
                       std::string junk;
                       for (int i = 0; i < 5000; ++i) junk += char((i * 131 + 7) % 251);
                       WriteFile(db, junk);
                   }},
        DamageCase{"EmptyFile", [](const fs::path& db) { WriteFile(db, ""); }},
        DamageCase{"FailsQuickCheck",
                   [](const fs::path& db) {
                       WriteBigStore(db);
                       // Scribble over the middle of the tree; the header stays valid.
                       std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
                       f.seekp(4096 * 3 + 8);
                       f << std::string(3000, '\x5a');
                   }},
        DamageCase{"ForeignSchema",
                   [](const fs::path& db) { Exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
        DamageCase{"PrefsTableWithOtherColumns",
                   [](const fs::path& db) { Exec(db, "CREATE TABLE prefs(k TEXT PRIMARY KEY, v BLOB)"); }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// ---- unwritable data folder -------------------------------------------------------------

class UnwritablePrefs : public testsupport::AppFixture {
  protected:
    void Configure(AppConfig& config) override {
        // A data folder below a regular file can never be created, even for root.
        WriteFile(fs::path(config.dataDir) / "blocker", "x");
        config.dataDir += "/blocker/data";
    }
};

TEST_F(UnwritablePrefs, FallsBackToMemoryForThisRun) {
    Log::Capture log;
    PlayerPrefs::SetInt("MusicOpen", 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicOpen", 1), 0);
    EXPECT_FALSE(App().Get<PrefsStore>().Persistent());
    EXPECT_EQ(log.Count("in memory", LogLevel::Warning), 1u);
}
