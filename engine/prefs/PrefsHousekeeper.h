#pragma once
// The preference store's helper thread: the work that must never stall a frame.
//
// - Checkpoints of the write-ahead log. SQLite would run one inside the commit that takes the
//   log past its limit, syncing the database file on the game's thread (milliseconds: a dropped
//   frame). The store turns that off and asks here instead; a passive checkpoint on this
//   thread's own connection never blocks the game's writes.
// - The backup copy <store>.bak, made with SQLite's backup API into a temporary file that is
//   renamed into place, so a kill during the copy keeps the previous backup whole.
//
// Requests are coalesced; the destructor finishes what was asked, then stops the thread.
#include <condition_variable>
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

    /// A passive checkpoint soon; returns at once.
    void RequestCheckpoint();
    /// A checkpoint, then a fresh backup copy; returns at once.
    void RequestBackup();
    /// Blocks until every request made so far is done (tests and quit).
    void WaitIdle();

    /// Where the backup copy of the store at `storePath` lives.
    static std::string BackupPath(const std::string& storePath) { return storePath + ".bak"; }

  private:
    void Run();
    void Backup(sqlite3* db);

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool checkpoint_ = false;
    bool backup_ = false;
    bool busy_ = false;
    bool stop_ = false;
    bool warned_ = false;
    std::thread thread_;
};

}  // namespace engine
