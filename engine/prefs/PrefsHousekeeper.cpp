#include "engine/prefs/PrefsHousekeeper.h"

#include <sqlite3.h>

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
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PrefsHousekeeper::RequestCheckpoint() {
    {
        std::lock_guard lock(mutex_);
        checkpoint_ = true;
    }
    wake_.notify_one();
}

void PrefsHousekeeper::RequestBackup() {
    {
        std::lock_guard lock(mutex_);
        checkpoint_ = true;
        backup_ = true;
    }
    wake_.notify_one();
}

void PrefsHousekeeper::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !busy_ && !checkpoint_ && !backup_; });
}

void PrefsHousekeeper::Run() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Log::Warning("prefs",
                     "cannot open a second connection to {} ({}); the write-ahead log is not "
                     "checkpointed and no backup is made this run",
                     path_, db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        db = nullptr;
    } else {
        sqlite3_busy_timeout(db, 2000);
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || checkpoint_ || backup_; });
        // Work asked for before the stop is still done: the quit's backup comes this way.
        if (!checkpoint_ && !backup_) break;
        bool checkpoint = checkpoint_, backup = backup_;
        checkpoint_ = backup_ = false;
        busy_ = true;
        lock.unlock();
        if (db && checkpoint)
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (db && backup) Backup(db);
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    lock.unlock();
    sqlite3_close_v2(db);
}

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
    sqlite3_close_v2(out);
    if (rc == SQLITE_OK) {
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
