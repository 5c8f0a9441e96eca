/*
 * Rebuilds a preference store from the rows a moved-aside copy and the backup still yield, then
 * swaps the result into place. Repairing a damaged store and restoring a missing one differ in how
 * they choose the copy, then share the same steps: Gather merges the rows, BuildStore writes them
 * to a new file beside the store, and Commit renames that file over it. In a repair the copy and
 * its log must exist before Commit runs, because Commit deletes the store's log and replaces its
 * file. One RepairResult travels through the steps, collecting row counts and the error that ended
 * the attempt.
 */
#include "engine/prefs/PrefsRepair.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <tuple>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// UTC, so a change of time zone or daylight saving does not disturb the order of the names. The
// result is eight digits, a dash and six digits, 15 characters, which is the shape
// MovedAsideCopies looks for.
std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool IsRegular(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Looks at the name itself, not at what a link points to: a dangling symbolic link counts as
// existing, so its name is not taken as free.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::optional<std::string> ReadBytes(const std::string& path) {
    if (!IsRegular(path)) return std::nullopt;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The later of the file's time and its log's, since recent commits may sit in the log alone. A
// file whose time cannot be read counts as the oldest possible.
fs::file_time_type LastChange(const std::string& path) {
    std::error_code ec;
    fs::file_time_type t = fs::last_write_time(path, ec);
    if (ec) t = fs::file_time_type::min();
    fs::file_time_type wal = fs::last_write_time(path + "-wal", ec);
    return ec ? t : std::max(t, wal);
}

// `to` becomes the same bytes as `from` in one step: a hard link where the file system has
// them, else a copy written beside it and renamed, so `to` never exists half-written.
bool KeepCopy(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (!ec) return true;
    const std::string part = to + ".part";
    fs::remove(part, ec);
    fs::copy_file(from, part, ec);
    if (!ec) {
        // A restore compares the copy's last change with the backup's, so it keeps the original's.
        std::error_code timeEc;
        fs::last_write_time(part, fs::last_write_time(from, timeEc), timeEc);
        fs::rename(part, to, ec);
    }
    if (ec) {
        std::error_code cleanup;
        fs::remove(part, cleanup);
    }
    return !ec;
}

// The stamp and n form the sort key. A name without a number counts as 1, which is why NewCopyName
// starts numbering at 2.
struct MovedCopy {
    std::string path;
    std::string stamp;
    int n = 1;
};

// Every prefs.db.corrupt-<yyyymmdd-hhmmss>[-n] beside the store, oldest first.
std::vector<MovedCopy> MovedAsideCopies(const std::string& path) {
    std::vector<MovedCopy> out;
    const fs::path p(path);
    const std::string prefix = p.filename().string() + ".corrupt-";
    std::error_code ec;
    fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string rest = name.substr(prefix.size());
        auto digits = [&](size_t from, size_t count) {
            if (rest.size() < from + count) return false;
            return std::all_of(rest.begin() + static_cast<long>(from),
                               rest.begin() + static_cast<long>(from + count),
                               [](char c) { return c >= '0' && c <= '9'; });
        };
        if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) continue;
        MovedCopy copy{(dir / name).string(), rest.substr(0, 15), 1};
        if (rest.size() > 15) {
            if (rest[15] != '-' || rest.size() > 24 || !digits(16, rest.size() - 16)) continue;
            copy.n = std::stoi(rest.substr(16));
        }
        if (!IsRegular(copy.path)) continue;
        out.push_back(std::move(copy));
    }
    // Stamps have a fixed width, so text order is time order. The number is compared as an int,
    // which puts -10 after -2 where text order would not.
    std::sort(out.begin(), out.end(), [](const MovedCopy& a, const MovedCopy& b) {
        return std::tie(a.stamp, a.n) < std::tie(b.stamp, b.n);
    });
    return out;
}

// The log's name must be free too, because RestoreMissingStore can park a log under a new name
// with no main file beside it. If base and base-2 are taken, the result is base-3.
std::string NewCopyName(const std::string& path) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string name = base;
    for (int n = 2; Exists(name) || Exists(name + "-wal"); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// The storage class, not the type tag in column 2, picks how the value is bound. The text field
// carries the bytes of both text and blobs.
void BindRow(sqlite3_stmt* s, const std::string& key, const PrefRow& row) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, row.type);
    switch (row.storage) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(s, 3, row.i);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(s, 3, row.d);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(s, 3, row.text.data(), static_cast<int>(row.text.size()), SQLITE_TRANSIENT);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(s, 3, row.text.data(), static_cast<int>(row.text.size()), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(s, 3);
    }
}

// Builds <path>.new holding `rows`, committed and closed. False leaves nothing behind.
bool BuildStore(const std::string& path, const std::map<std::string, PrefRow>& rows, std::string* error) {
    const std::string tmp = path + ".new";
    std::error_code ec;
    // Leftovers of an attempt that was cut short must go first: the schema's CREATE TABLE fails on
    // a file that already has the table, and SQLite could roll an old journal back into the new
    // file.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(tmp + suffix, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kPrefsSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        size_t written = 0;
        rc = WritePrefRows(db, rows, &written);
        // WritePrefRows can commit although single rows failed, so the count is what reveals a
        // shortfall. A store lacking some of the rows must not reach Commit.
        if (rc == SQLITE_OK && written != rows.size()) rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        for (const char* suffix : {"", "-journal"}) fs::remove(tmp + suffix, ec);
        return false;
    }
    return true;
}

// What the copy still gives is newer than the backup, so it wins; the backup only fills in
// when the copy could not be read to its end (a row missing from a full read was deleted, and
// must stay deleted).
std::map<std::string, PrefRow> Gather(const std::string& path, const std::string& copy, RepairResult& r) {
    const std::string backupPath = path + ".bak";
    SalvageResult backup;
    r.hadBackup = IsRegular(backupPath);
    if (r.hadBackup) backup = SalvagePrefs(backupPath);
    SalvageResult found;
    if (!copy.empty()) {
        std::vector<std::string> seeds;
        seeds.reserve(backup.rows.size());
        for (const auto& entry : backup.rows) seeds.push_back(entry.first);
        found = SalvagePrefs(copy, seeds);
    }
    r.fromCopy = found.rows.size();
    // emplace leaves keys that are already there alone. If the copy yields a and b before failing
    // and the backup holds b and c, b keeps the copy's value, c is added, and the counts are 2
    // from the copy and 1 from the backup.
    if (!found.complete)
        for (const auto& [key, row] : backup.rows)
            if (found.rows.emplace(key, row).second) ++r.fromBackup;
    return std::move(found.rows);
}

// The commit point: `path`.new takes the store's name. The store's own log and shared memory
// must be gone by then, or SQLite would replay the damaged file's log into the repaired one.
bool Commit(const std::string& path, RepairResult& r) {
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::remove(path + suffix, ec);
        if (ec) {
            r.error = "cannot remove " + path + suffix + ": " + ec.message();
            return false;
        }
    }
    fs::rename(path + ".new", path, ec);
    if (ec) {
        r.error = "cannot rename the repaired store into place: " + ec.message();
        return false;
    }
    r.done = true;
    return true;
}

}  // namespace

// A row that SQLite refuses is skipped: the others are still committed, and the count tells how
// many went in. A failed BEGIN or COMMIT ends in a rollback and a count of 0. The count pointer
// must not be null.
int WritePrefRows(sqlite3* db, const std::map<std::string, PrefRow>& rows, size_t* written) {
    *written = 0;
    if (rows.empty()) return SQLITE_OK;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [key, row] : rows) {
        if (rc != SQLITE_OK) break;
        BindRow(s, key, row);
        if (sqlite3_step(s) == SQLITE_DONE) ++*written;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        *written = 0;
    }
    return rc;
}

RepairResult RepairDamagedStore(const std::string& path) {
    RepairResult r;
    // The damaged bytes are kept before anything else: a copy of exactly this file from an
    // attempt that was cut short, or a new one.
    const std::optional<std::string> damaged = ReadBytes(path);
    if (!damaged) {
        r.error = "cannot read it";
        return r;
    }
    auto copies = MovedAsideCopies(path);
    // Newest first. The equivalence test recognises a hard link without reading it, while a copy
    // made by copying needs the byte comparison. Without this reuse, repeated interrupted repairs
    // would pile up copies of the same file.
    for (auto it = copies.rbegin(); it != copies.rend() && r.copy.empty(); ++it) {
        std::error_code ec;
        if (fs::equivalent(it->path, path, ec) || ReadBytes(it->path) == damaged) r.copy = it->path;
    }
    if (r.copy.empty()) {
        r.copy = NewCopyName(path);
        if (!KeepCopy(path, r.copy)) {
            r.error = "cannot keep a copy of it beside it";
            r.copy.clear();
            return r;
        }
    }
    // A log already beside the copy is not overwritten. A store without a log is no error, since
    // an earlier attempt may have got as far as removing it in Commit.
    if (IsRegular(path + "-wal") && !Exists(r.copy + "-wal") && !KeepCopy(path + "-wal", r.copy + "-wal")) {
        r.error = "cannot keep a copy of its write-ahead log";
        return r;
    }
    auto rows = Gather(path, r.copy, r);
    if (!BuildStore(path, rows, &r.error)) return r;
    Commit(path, r);
    return r;
}

bool HasRestoreSources(const std::string& path) {
    return !Exists(path) && (IsRegular(path + ".bak") || !MovedAsideCopies(path).empty());
}

// Does not check that the path is free, so call it after HasRestoreSources has returned true: the
// rename in Commit would replace a store that is there.
RepairResult RestoreMissingStore(const std::string& path) {
    RepairResult r;
    auto copies = MovedAsideCopies(path);
    const std::string backupPath = path + ".bak";
    if (!copies.empty()) {
        const std::string& newest = copies.back().path;
        // An older game moved the store aside before its log; a log left here belongs to that copy.
        if (IsRegular(path + "-wal")) {
            std::error_code ec;
            // When the newest copy already has a log, the orphan goes under a new name so that
            // neither log is lost. Otherwise it joins the copy before the times are compared
            // below, so its own time counts towards that copy's last change.
            const std::string walHome =
                Exists(newest + "-wal") ? NewCopyName(path) + "-wal" : newest + "-wal";
            fs::rename(path + "-wal", walHome, ec);
            if (ec) {
                r.error = "cannot move the store's orphaned write-ahead log aside";
                return r;
            }
        }
        // On equal times the backup wins: the copy's name stays empty and Gather reads the backup
        // alone.
        if (!IsRegular(backupPath) || LastChange(newest) > LastChange(backupPath)) r.copy = newest;
    }
    auto rows = Gather(path, r.copy, r);
    if (!BuildStore(path, rows, &r.error)) return r;
    Commit(path, r);
    return r;
}

std::map<std::string, PrefRow> ReadStoreElsewhere(const std::string& path) {
    std::map<std::string, PrefRow> rows;
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "crashline-prefs-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return rows;
    // mkdtemp has replaced the X's in place, so the pattern now holds the name of the new
    // directory.
    const std::string copy = (fs::path(pattern) / "prefs.db").string();
    if (IsRegular(path)) {
        fs::copy_file(path, copy, ec);
        // The log has its own error code, so failing to copy it does not stop the salvage of the
        // main file.
        std::error_code walEc;
        if (!ec && IsRegular(path + "-wal")) fs::copy_file(path + "-wal", copy + "-wal", walEc);
        if (!ec) rows = SalvagePrefs(copy).rows;
    }
    fs::remove_all(pattern, ec);
    return rows;
}

}  // namespace engine
