#include "engine/prefs/PrefsSalvage.h"

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

const char* const kPrefsSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

namespace {

constexpr size_t kHeaderSize = 100;
constexpr const char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void RemoveWithLog(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
}

enum class Scan { Done, Stopped, Failed };

// Reads the rows a statement yields until it ends, fails on damage, or (when asked) meets a
// key it already holds, which means the rest was read by an earlier scan.
Scan ReadRows(sqlite3_stmt* s, std::map<std::string, PrefRow>& rows, bool stopAtKnown) {
    for (;;) {
        int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return Scan::Done;
        if (rc != SQLITE_ROW) return Scan::Failed;
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER) continue;
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(k, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        if (rows.count(key)) {
            if (stopAtKnown) return Scan::Stopped;
            continue;
        }
        sqlite3_int64 type = sqlite3_column_int64(s, 1);
        if (type < 0 || type > 2) continue;
        PrefRow row;
        row.type = static_cast<int>(type);
        row.storage = sqlite3_column_type(s, 2);
        switch (row.storage) {
            case SQLITE_INTEGER:
                row.i = sqlite3_column_int64(s, 2);
                break;
            case SQLITE_FLOAT:
                row.d = sqlite3_column_double(s, 2);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* p = row.storage == SQLITE_TEXT
                                    ? static_cast<const void*>(sqlite3_column_text(s, 2))
                                    : sqlite3_column_blob(s, 2);
                int n = sqlite3_column_bytes(s, 2);
                if (p && n > 0) row.text.assign(static_cast<const char*>(p), static_cast<size_t>(n));
                break;
            }
            default:
                break;
        }
        rows.emplace(std::move(key), std::move(row));
    }
}

// Every row one database file gives up. True when a full scan ran to the end.
bool ReadDatabase(const std::string& file, const std::vector<std::string>& seeds,
                  std::map<std::string, PrefRow>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    bool complete = false;
    auto run = [&](const char* sql, const std::string* seed, bool stopAtKnown) {
        sqlite3_stmt* s = nullptr;
        Scan result = Scan::Failed;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
            if (seed) sqlite3_bind_text(s, 1, seed->data(), static_cast<int>(seed->size()), SQLITE_TRANSIENT);
            result = ReadRows(s, rows, stopAtKnown);
        }
        sqlite3_finalize(s);
        return result;
    };
    if (run("SELECT key, type, value FROM prefs ORDER BY key", nullptr, false) == Scan::Done) {
        complete = true;
    } else {
        run("SELECT key, type, value FROM prefs ORDER BY key DESC", nullptr, true);
        for (const std::string& seed : seeds)
            if (!rows.count(seed))
                run("SELECT key, type, value FROM prefs WHERE key >= ?1 ORDER BY key", &seed, true);
    }
    sqlite3_close_v2(db);
    return complete;
}

// The first page of a fresh, empty store with this page size.
std::string FreshFirstPage(const std::string& scratch, int pageSize) {
    std::string file = scratch + ".fresh";
    RemoveWithLog(file);
    sqlite3* db = nullptr;
    std::string sql =
        "PRAGMA page_size=" + std::to_string(pageSize) + "; PRAGMA journal_mode=WAL; " + kPrefsSchema;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                  SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    std::string bytes = ok ? ReadAll(file) : std::string();
    RemoveWithLog(file);
    if (bytes.size() < static_cast<size_t>(pageSize)) return {};
    bytes.resize(static_cast<size_t>(pageSize));
    // A zero size makes SQLite take the page count from the file's length instead.
    for (size_t i = 28; i < 32; ++i) bytes[i] = 0;
    return bytes;
}

int HeaderPageSize(const std::string& bytes) {
    if (bytes.size() < kHeaderSize ||
        bytes.compare(0, sizeof kMagic, std::string(kMagic, sizeof kMagic)) != 0)
        return 0;
    int size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    if (size == 1) size = 65536;
    return (size >= 512 && size <= 65536 && (size & (size - 1)) == 0) ? size : 0;
}

}  // namespace

SalvageResult SalvagePrefs(const std::string& path, const std::vector<std::string>& seedKeys) {
    SalvageResult result;
    const std::string original = ReadAll(path);
    std::error_code ec;
    const bool hasWal = fs::exists(path + "-wal", ec);
    const std::string wal = hasWal ? ReadAll(path + "-wal") : std::string();
    const std::string scratch = path + ".salvage";

    // One attempt on a copy of the file with its log; rows already found are kept as found.
    // A page cut short is left out: SQLite would read its missing end as zeros, and a row
    // there would come back with its value silently cut instead of failing.
    auto attempt = [&](std::string bytes, int pageSize) {
        RemoveWithLog(scratch);
        bool complete = false;
        if (pageSize > 0)
            bytes.resize(bytes.size() / static_cast<size_t>(pageSize) * static_cast<size_t>(pageSize));
        if (WriteAll(scratch, bytes) && (!hasWal || WriteAll(scratch + "-wal", wal))) {
            std::map<std::string, PrefRow> rows;
            complete = ReadDatabase(scratch, seedKeys, rows);
            result.rows.merge(rows);
        }
        RemoveWithLog(scratch);
        return complete;
    };

    if (attempt(original, HeaderPageSize(original))) {
        result.complete = true;
        return result;
    }
    if (original.size() < kHeaderSize) return result;

    // A wiped start: lend the file a fresh header, then a fresh first page, trying the page size
    // the header names (when it still does) or else each size SQLite allows, ours first.
    std::vector<int> sizes;
    if (int named = HeaderPageSize(original))
        sizes = {named};
    else
        sizes = {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512};
    for (int pageSize : sizes) {
        if (original.size() < static_cast<size_t>(pageSize) * 2) continue;
        std::string fresh = FreshFirstPage(scratch, pageSize);
        if (fresh.empty()) continue;
        size_t before = result.rows.size();
        std::string withHeader = original;
        withHeader.replace(0, kHeaderSize, fresh, 0, kHeaderSize);
        bool complete = attempt(withHeader, pageSize);
        if (!complete) {
            std::string withFirstPage = original;
            withFirstPage.replace(0, fresh.size(), fresh);
            complete = attempt(withFirstPage, pageSize);
        }
        if (complete) result.complete = true;
        if (result.rows.size() > before) break;
    }
    return result;
}

}  // namespace engine
