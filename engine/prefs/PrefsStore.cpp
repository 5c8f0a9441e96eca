#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PrefsHousekeeper.h"
#include "engine/prefs/PrefsRepair.h"
#include "engine/prefs/PrefsSalvage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kModule = "prefs";

// The value column of kPrefsSchema has no declared type, so SQLite keeps each value's storage
// class exactly as bound (INTEGER, REAL, TEXT); `type` says which Get may read it.
const char* const kSchema = kPrefsSchema;

// The helper checkpoints once the log holds this many pages (SQLite's own default is 1000).
constexpr int kCheckpointPages = 1000;
// Past this the helper checkpoints even while the game keeps writing, so the log stays bounded.
constexpr int kUrgentPages = 8000;

bool IsDamageCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

uintmax_t FileSize(const std::string& path) {
    std::error_code ec;
    uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

struct PrefsStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {get, set, has, del, delAll}) sqlite3_finalize(s);
    }
};

namespace {

// Resets a statement and clears its bindings however the scope is left.
class StatementScope {
  public:
    explicit StatementScope(sqlite3_stmt* s) : s_(s) {}
    ~StatementScope() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

  private:
    sqlite3_stmt* s_;
};

}  // namespace

PrefsStore::PrefsStore(App&) : fromApp_(true) {}

PrefsStore::PrefsStore(std::string path) : path_(std::move(path)) {}

PrefsStore::~PrefsStore() {
    Close();
}

void PrefsStore::Close() {
    cache_.clear();
    helper_.reset();  // finishes what it was asked first
    delete stmts_;
    stmts_ = nullptr;
    if (db_) sqlite3_close_v2(db_);  // the last connection checkpoints and removes the WAL
    db_ = nullptr;
}

bool PrefsStore::Ready() {
    if (!opened_) Open();
    return stmts_ != nullptr;
}

bool PrefsStore::Persistent() {
    Ready();
    return persistent_;
}

void PrefsStore::Open() {
    opened_ = true;
    if (fromApp_) path_ = Application::PersistentDataPath() + "/prefs.db";
    if (path_.empty()) {
        OpenMemory();
        return;
    }

    // Only a regular file (or a link to one) is ours to open, repair or create. Anything else
    // under the name is left exactly as it is: it may be where the player's data went.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path_, ec))) {
        if (!fs::exists(fs::status(path_, ec))) {
            Log::Warning(kModule,
                         "the preference store {} is a link to nothing; leaving it as it is and keeping "
                         "preferences in memory for this run",
                         path_);
            OpenMemory();
            return;
        }
        // Repairs and backups happen beside the file itself, never over the link.
        fs::path target = fs::canonical(path_, ec);
        if (!ec && fs::is_regular_file(target, ec)) path_ = target.string();
    }
    fs::file_status status = fs::status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        Log::Warning(kModule,
                     "the preference store {} is {}, not a file; leaving it as it is and keeping "
                     "preferences in memory for this run",
                     path_, fs::is_directory(status) ? "a folder" : "something else");
        OpenMemory();
        return;
    }

    if (!fs::exists(status) && HasRestoreSources(path_)) {
        RepairResult restore = RestoreMissingStore(path_);
        if (!restore.done) {
            auto rows = ReadStoreElsewhere(PrefsHousekeeper::BackupPath(path_));
            Log::Warning(kModule,
                         "the preference store {} is missing and cannot be restored from its backup "
                         "copies ({}); keeping preferences in memory for this run, starting from the {} "
                         "value(s) of the backup copy",
                         path_, restore.error, rows.size());
            OpenMemory(rows);
            return;
        }
        if (restore.copy.empty())
            Log::Warning(kModule,
                         "the preference store {} is missing; restored {} row(s) from the backup copy", path_,
                         restore.fromBackup);
        else
            Log::Warning(
                kModule,
                "the preference store {} is missing; restored {} row(s) from the moved-aside copy {} "
                "and {} from the backup copy",
                path_, restore.fromCopy, restore.copy, restore.fromBackup);
    }

    std::string reason;
    OpenResult r = OpenFile(&reason);
    if (r == OpenResult::Damaged) {
        RepairResult repair = RepairDamagedStore(path_);
        if (!repair.done) {
            auto rows = ReadStoreElsewhere(path_);
            Log::Warning(kModule,
                         "the preference store {} is damaged ({}) and cannot be repaired ({}); keeping "
                         "preferences in memory for this run, starting from the {} value(s) still readable",
                         path_, reason, repair.error, rows.size());
            OpenMemory(rows);
            return;
        }
        if (repair.fromCopy + repair.fromBackup == 0)
            Log::Warning(kModule,
                         "the preference store {} is damaged ({}); kept it as {} and starting on defaults "
                         "(no readable rows in it{})",
                         path_, reason, repair.copy,
                         repair.hadBackup ? " or its backup copy" : ", no backup copy");
        else
            Log::Warning(kModule,
                         "the preference store {} is damaged ({}); kept it as {} and carried over {} row(s) "
                         "read from it and {} from the backup copy",
                         path_, reason, repair.copy, repair.fromCopy, repair.fromBackup);
        r = OpenFile(&reason);
        if (r == OpenResult::Damaged) r = OpenResult::Unwritable;  // a file we just built should never be
    }
    if (r == OpenResult::Unwritable) {
        auto rows = ReadStoreElsewhere(path_);
        Log::Warning(kModule,
                     "cannot write the preference store at {} ({}); keeping preferences in memory for this "
                     "run, starting from the {} value(s) stored there",
                     path_, reason, rows.size());
        OpenMemory(rows);
        return;
    }
    persistent_ = true;
    checkpointAt_ = kCheckpointPages;
    helper_ = std::make_unique<PrefsHousekeeper>(path_);
}

int PrefsStore::BusyWait(void*, int tries) {
    // The only other writer is the helper starting the log over, which holds the lock for about
    // one sync: look again every 50 us at first instead of SQLite's 1, 2, 5 ms steps, and give
    // up after about two seconds as a plain busy timeout would.
    if (tries < 200) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        return 1;
    }
    if (tries < 400) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return 1;
    }
    return 0;
}

int PrefsStore::WalHook(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<PrefsStore*>(self);
    // One request per kCheckpointPages new pages: while the game keeps writing, the log cannot
    // start over, and asking after every commit would only make the helper sync over and over.
    if (pages < store->checkpointAt_ - kCheckpointPages)
        store->checkpointAt_ = kCheckpointPages;  // it started over
    if (pages >= store->checkpointAt_ && store->helper_) {
        store->helper_->RequestCheckpoint(pages >= kUrgentPages);
        store->checkpointAt_ = pages + kCheckpointPages;
    }
    return SQLITE_OK;
}

void PrefsStore::SafePoint() {
    if (!helper_ || !changedSinceBackup_) return;
    changedSinceBackup_ = false;
    helper_->RequestBackup();
}

void PrefsStore::WaitForHelper() {
    if (helper_) helper_->WaitIdle();
}

bool PrefsStore::CreateFresh() {
    // Built under another name and renamed into place, so a kill during creation never
    // leaves a half-made prefs.db behind that the next start would have to call damaged.
    std::string tmp = path_ + ".new";
    std::error_code ec;
    fs::remove(tmp, ec);
    fs::remove(tmp + "-journal", ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        fs::remove(tmp, ec);
        return false;
    }
    // A stale WAL next to a new file must not be replayed into it.
    fs::remove(path_ + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    fs::rename(tmp, path_, ec);
    return !ec;
}

PrefsStore::OpenResult PrefsStore::OpenFile(std::string* reason) {
    std::error_code ec;
    bool exists = fs::exists(path_, ec);
    if (!exists) {
        if (!CreateFresh()) {
            *reason = "cannot create the file";
            return OpenResult::Unwritable;
        }
    } else if (FileSize(path_) == 0 && FileSize(path_ + "-wal") == 0) {
        // Our files always hold the schema, so an empty one was cut short from outside.
        *reason = "the file is empty";
        return OpenResult::Damaged;
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    auto fail = [&](int code, OpenResult kind) {
        *reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        Close();
        return kind;
    };
    if (rc != SQLITE_OK) return fail(rc, IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unwritable);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &PrefsStore::BusyWait, nullptr);
    // Closing a connection would otherwise checkpoint the log into a file that failed its checks.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A file the system will not let us write opens read-only without a word; its writes would all fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        *reason = "the file is read-only";
        Close();
        return OpenResult::Unwritable;
    }

    // Nothing is written before the file has passed its checks, so a damaged file is moved
    // aside exactly as it was found. The quick check is also where a file that is not a
    // database at all shows itself.
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &s, nullptr);
    std::string check;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            check = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_OK) return fail(rc, IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unwritable);
    if (check != "ok") {
        *reason = "quick check: " + check;
        Close();
        return OpenResult::Damaged;
    }

    // The schema must be exactly ours: one table `prefs` with key, type, value.
    int tables = 0;
    std::string columns;
    rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", -1, &s, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) tables = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &s, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        columns += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        columns += ' ';
    }
    sqlite3_finalize(s);
    if (tables != 1 || columns != "key type value ") {
        *reason = "unexpected schema";
        Close();
        return OpenResult::Damaged;
    }
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
    std::string mode;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_OK) return fail(rc, IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unwritable);
    if (mode != "wal") {
        *reason = "the folder does not allow a write-ahead log";
        Close();
        return OpenResult::Unwritable;
    }
    // NORMAL is enough with WAL: a commit is in the operating system's hands when it returns,
    // which is what survives a killed process. FULL would add an fsync per write for power cuts.
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Replaces SQLite's automatic checkpoint inside the commit with a request to the helper.
    sqlite3_wal_hook(db_, &PrefsStore::WalHook, this);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!Prepare()) return fail(SQLITE_ERROR, OpenResult::Damaged);
    return OpenResult::Ok;
}

void PrefsStore::OpenMemory(const std::map<std::string, PrefRow>& rows) {
    persistent_ = false;
    Close();
    size_t written = 0;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK || !Prepare() ||
        WritePrefRows(db_, rows, &written) != SQLITE_OK) {
        Log::Error(kModule, "cannot create an in-memory preference store; preferences read as defaults");
        Close();
    }
}

bool PrefsStore::Prepare() {
    auto* st = new Statements();
    auto prep = [&](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    bool ok = prep("SELECT type, value FROM prefs WHERE key = ?1", &st->get) &&
              prep(
                  "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                  &st->set) &&
              prep("SELECT 1 FROM prefs WHERE key = ?1", &st->has) &&
              prep("DELETE FROM prefs WHERE key = ?1", &st->del) && prep("DELETE FROM prefs", &st->delAll);
    if (!ok) {
        delete st;
        return false;
    }
    stmts_ = st;
    return true;
}

void PrefsStore::WarnOnce(bool& flag, std::string_view what, std::string_view key) {
    if (flag) return;
    flag = true;
    Log::Warning(kModule, "{} \"{}\" failed: {}", what, key, db_ ? sqlite3_errmsg(db_) : "no store");
}

namespace {
void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}
}  // namespace

// ---- reads ------------------------------------------------------------------------------

const PrefsStore::Row* PrefsStore::Fetch(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    if (!Ready()) return nullptr;
    sqlite3_stmt* s = stmts_->get;
    StatementScope scope(s);
    BindKey(s, key);
    int rc = sqlite3_step(s);
    Row row;
    if (rc == SQLITE_ROW) {
        row.present = true;
        row.type = sqlite3_column_int(s, 0);
        row.columnType = sqlite3_column_type(s, 1);
        if (row.columnType == SQLITE_INTEGER) row.i = sqlite3_column_int64(s, 1);
        if (row.columnType == SQLITE_FLOAT) row.d = sqlite3_column_double(s, 1);
        if (row.columnType == SQLITE_TEXT)
            row.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                         static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    } else if (rc != SQLITE_DONE) {
        WarnOnce(warnedRead_, "reading", key);
        return nullptr;  // not kept: the next read tries the file again
    }
    return &cache_.emplace(std::string(key), std::move(row)).first->second;
}

void PrefsStore::Remember(std::string_view key, bool written, Row row) {
    // A failed write leaves the file as it was, whatever that is: read it again next time.
    if (!written) {
        if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
        return;
    }
    if (auto it = cache_.find(key); it != cache_.end())
        it->second = std::move(row);
    else
        cache_.emplace(std::string(key), std::move(row));
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    return Mathf::ClampToInt(GetInt64(key, defaultValue));
}

int64_t PrefsStore::GetInt64(std::string_view key, int64_t defaultValue) {
    const Row* r = Fetch(key);
    if (!r || !r->present || r->type != static_cast<int>(PrefType::Int)) return defaultValue;
    if (r->columnType != SQLITE_INTEGER) {
        WarnOnce(warnedValue_, "reading the damaged value of", key);
        return defaultValue;
    }
    return r->i;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    const Row* r = Fetch(key);
    if (!r || !r->present || r->type != static_cast<int>(PrefType::Float)) return defaultValue;
    // Only finite floats: a NaN (which SQLite keeps as NULL) or a double past the float range
    // would spread through every sum and comparison that uses it.
    if (r->columnType == SQLITE_FLOAT) {
        const float f = static_cast<float>(r->d);
        if (std::isfinite(f)) return f;
    }
    WarnOnce(warnedValue_, "reading the damaged value of", key);
    return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Row* r = Fetch(key);
    if (!r || !r->present || r->type != static_cast<int>(PrefType::String)) return std::string(defaultValue);
    if (r->columnType != SQLITE_TEXT) {
        WarnOnce(warnedValue_, "reading the damaged value of", key);
        return std::string(defaultValue);
    }
    return r->s;
}

bool PrefsStore::HasKey(std::string_view key) {
    const Row* r = Fetch(key);
    return r && r->present;
}

// ---- writes -----------------------------------------------------------------------------

bool PrefsStore::Write(sqlite3_stmt* s, std::string_view key, const char* what) {
    // Each statement runs in autocommit mode: its own transaction, committed on return.
    changedSinceBackup_ = true;
    int rc = sqlite3_step(s);
    if (helper_) helper_->NoteWrite();
    if (rc != SQLITE_DONE) {
        WarnOnce(warnedWrite_, what, key);
        return false;
    }
    return true;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    SetInt64(key, value);
}

void PrefsStore::SetInt64(std::string_view key, int64_t value) {
    if (!Ready()) return;
    sqlite3_stmt* s = stmts_->set;
    StatementScope scope(s);
    BindKey(s, key);
    sqlite3_bind_int(s, 2, static_cast<int>(PrefType::Int));
    sqlite3_bind_int64(s, 3, value);
    Row row;
    row.present = true;
    row.type = static_cast<int>(PrefType::Int);
    row.columnType = SQLITE_INTEGER;
    row.i = value;
    Remember(key, Write(s, key, "storing"), std::move(row));
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!Ready()) return;
    if (!std::isfinite(value)) {
        if (!std::exchange(warnedNonFinite_, true))
            Log::Warning(kModule, "storing \"{}\" refused: {} is not finite; the stored value stays", key,
                         value);
        return;
    }
    sqlite3_stmt* s = stmts_->set;
    StatementScope scope(s);
    BindKey(s, key);
    sqlite3_bind_int(s, 2, static_cast<int>(PrefType::Float));
    sqlite3_bind_double(s, 3, static_cast<double>(value));
    Row row;
    row.present = true;
    row.type = static_cast<int>(PrefType::Float);
    row.columnType = std::isnan(value) ? SQLITE_NULL : SQLITE_FLOAT;
    row.d = static_cast<double>(value);
    Remember(key, Write(s, key, "storing"), std::move(row));
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!Ready()) return;
    sqlite3_stmt* s = stmts_->set;
    StatementScope scope(s);
    BindKey(s, key);
    sqlite3_bind_int(s, 2, static_cast<int>(PrefType::String));
    sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    Row row;
    row.present = true;
    row.type = static_cast<int>(PrefType::String);
    row.columnType = SQLITE_TEXT;
    row.s.assign(value);
    Remember(key, Write(s, key, "storing"), std::move(row));
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (!Ready()) return;
    sqlite3_stmt* s = stmts_->del;
    StatementScope scope(s);
    BindKey(s, key);
    Remember(key, Write(s, key, "deleting"), Row{});
}

void PrefsStore::DeleteAll() {
    if (!Ready()) return;
    sqlite3_stmt* s = stmts_->delAll;
    StatementScope scope(s);
    Write(s, "*", "deleting");
    cache_.clear();
}

void PrefsStore::Save() {
    Ready();
}

}  // namespace engine
