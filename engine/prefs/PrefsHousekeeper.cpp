#include "engine/prefs/PrefsHousekeeper.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

PrefsHousekeeper::PrefsHousekeeper(std::string path) : path_(std::move(path)) {
    thread_ = std::thread([this] { Run(); });
}

PrefsHousekeeper::~PrefsHousekeeper() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot test its wait condition, miss the change and
        // then sleep through the notify.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

int64_t PrefsHousekeeper::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PrefsHousekeeper::NoteWrite() {
    // Relaxed order is enough: no other data is published through this timestamp.
    lastWrite_.store(Now(), std::memory_order_relaxed);
}

void PrefsHousekeeper::RequestCheckpoint(bool urgent) {
    {
        std::lock_guard lock(mutex_);
        checkpoint_ = true;
        // Urgency sticks until the request is taken; a later non-urgent request cannot downgrade
        // it.
        urgent_ = urgent_ || urgent;
    }
    wake_.notify_one();
}

void PrefsHousekeeper::RequestBackup() {
    {
        std::lock_guard lock(mutex_);
        backup_ = true;
    }
    wake_.notify_one();
}

void PrefsHousekeeper::WaitIdle() {
    std::unique_lock lock(mutex_);
    // `busy_` is needed because the flags are cleared before the work starts, not after it.
    idle_.wait(lock, [&] { return !busy_ && !checkpoint_ && !backup_; });
}

void PrefsHousekeeper::Run() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Log::Warning("prefs",
                     "cannot open a second connection to {} ({}); the write-ahead log is not "
                     "checkpointed and no backup is made this run",
                     path_, db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still hand back a handle, which must be closed. The loop then runs
        // with a null `db` and just clears requests, so `WaitIdle` still returns.
        sqlite3_close_v2(db);
        db = nullptr;
    } else {
        sqlite3_busy_timeout(db, 2000);
        // A connection finds the write-ahead log only once it has read the database; before
        // that a checkpoint on it silently does nothing.
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || checkpoint_ || backup_; });
        // Closing the store checkpoints anyway; a backup asked for (the quit's) is still made.
        if (stop_) checkpoint_ = false;
        if (!checkpoint_ && !backup_) break;
        // A pending backup also skips the quiet period, and the checkpoint runs first in the same
        // pass.
        if (checkpoint_ && !urgent_ && !backup_) {
            auto quiet = std::chrono::nanoseconds(Now() - lastWrite_.load(std::memory_order_relaxed));
            if (quiet < kIdle) {
                // If the last write was 20 ms ago, this sleeps up to 30 ms. Any notify ends it
                // early, and the loop rechecks everything, including newer writes.
                wake_.wait_for(lock, kIdle - quiet);
                continue;
            }
        }
        bool checkpoint = checkpoint_, backup = backup_;
        // Cleared before unlocking, so a request arriving during the work sets its flag again and
        // gets another pass.
        checkpoint_ = urgent_ = backup_ = false;
        busy_ = true;
        lock.unlock();
        if (db && checkpoint) Checkpoint(db);
        if (db && backup) Backup(db);
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    lock.unlock();
    sqlite3_close_v2(db);
}

void PrefsHousekeeper::Checkpoint(sqlite3* db) {
    const int64_t before = lastWrite_.load(std::memory_order_relaxed);
    int logPages = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied) != SQLITE_OK)
        return;
    if (logPages == 0 || copied != logPages || lastWrite_.load(std::memory_order_relaxed) != before) return;
    // Everything is in the database file: the next write starts the log over. Make it ours, with
    // a value no preference reads (the header's user version), so the game's next write just
    // appends. It changes nothing a reader sees.
    sqlite3_stmt* s = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    // Wraps to 0 at the maximum to avoid signed overflow; otherwise 7 becomes 8.
    std::string sql = "PRAGMA user_version=" + std::to_string(version == INT32_MAX ? 0 : version + 1);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

namespace {
// Rows in the prefs table of an open database; -1 when it cannot be counted.
int64_t CountRows(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    int64_t n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

int64_t CountRows(const std::string& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return -1;
    sqlite3* db = nullptr;
    int64_t n = -1;
    // Read-write, though it only reads: a read-only connection to a file in WAL mode (a backup
    // copy is one) leaves its -wal and -shm behind when it closes.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) n = CountRows(db);
    sqlite3_close_v2(db);
    return n;
}
}  // namespace

void PrefsHousekeeper::Backup(sqlite3* db) {
    const std::string target = BackupPath(path_);
    const std::string tmp = target + ".new";
    std::error_code ec;
    fs::remove(tmp, ec);
    fs::remove(tmp + "-journal", ec);
    sqlite3* out = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(out, "main", db, "main");
        if (b) {
            sqlite3_backup_step(b, -1);
            rc = sqlite3_backup_finish(b);
        } else {
            rc = sqlite3_errcode(out);
        }
    }
    std::string why = out ? sqlite3_errmsg(out) : sqlite3_errstr(rc);
    const int64_t rows = rc == SQLITE_OK ? CountRows(out) : -1;
    sqlite3_close_v2(out);
    if (rc == SQLITE_OK) {
        // Fewer rows than the backup held is the game's own deletions, or a store that lost
        // something the backup still has: either way the player's last copy of them goes now.
        const int64_t before = CountRows(target);
        if (before > rows)
            Log::Warning("prefs",
                         "the backup copy {} held {} row(s) and the store now holds {}; replacing it with "
                         "the store's",
                         target, before, rows);
        fs::rename(tmp, target, ec);
        if (!ec) return;
        why = ec.message();
    }
    fs::remove(tmp, ec);
    if (!warned_) {
        warned_ = true;
        Log::Warning("prefs", "cannot refresh the backup copy {} ({}); the previous one is kept", target,
                     why);
    }
}

}  // namespace engine
