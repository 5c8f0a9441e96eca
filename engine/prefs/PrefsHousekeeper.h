#pragma once
// The preference store's helper thread: the work that must never stall a frame.
//
// - Checkpoints of the write-ahead log. SQLite would run one inside the commit that takes the
//   log past its limit, syncing the database file on the game's thread (milliseconds: a dropped
//   frame). The store turns that off and asks here instead. A passive checkpoint waits until the
//   game has not written for kIdle (a checkpoint running beside a write can still hold that write
//   up), unless the log has grown past its cap. When the checkpoint has copied everything, this
//   thread starts the log over with a write of its own: the first write into a fresh log syncs
//   the log's header, and that sync belongs here, not in the game's next Set.
// - The backup copy <store>.bak, made with SQLite's backup API (which reads through the log)
//   into a temporary file that is renamed into place, so a kill during the copy keeps the
//   previous backup whole.
//
// Requests are coalesced; the destructor makes a backup still asked for, then stops the thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class PrefsHousekeeper {
  public:
    /// Works on the store file at `path` (which must exist) through a connection of its own.
    explicit PrefsHousekeeper(std::string path);
    ~PrefsHousekeeper();
    PrefsHousekeeper(const PrefsHousekeeper&) = delete;
    PrefsHousekeeper& operator=(const PrefsHousekeeper&) = delete;

    /// How long the game must not have written before an idle checkpoint runs.
    static constexpr std::chrono::milliseconds kIdle{50};

    /// The game wrote just now (called after every write; a clock read and a store).
    void NoteWrite();
    /// A passive checkpoint once the game is idle, or at once when `urgent`; returns at once.
    void RequestCheckpoint(bool urgent);
    /// A fresh backup copy now; returns at once.
    void RequestBackup();
    /// Blocks until every request made so far is done (tests and quit).
    void WaitIdle();

    /// Where the backup copy of the store at `storePath` lives.
    static std::string BackupPath(const std::string& storePath) { return storePath + ".bak"; }

  private:
    void Run();
    void Checkpoint(sqlite3* db);
    void Backup(sqlite3* db);
    static int64_t Now();

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::atomic<int64_t> lastWrite_{0};  // steady clock, nanoseconds
    bool checkpoint_ = false;
    bool urgent_ = false;
    bool backup_ = false;
    bool busy_ = false;
    bool stop_ = false;
    bool warned_ = false;
    std::thread thread_;
};

}  // namespace engine
