#pragma once
// The preference store of one App: int, float and string values by key, kept in an SQLite
// database (WAL mode) at Application::PersistentDataPath() + "/prefs.db", opened on first use.
//
// - Every Set, DeleteKey and DeleteAll is its own committed transaction before it returns.
//   With WAL and synchronous=NORMAL a commit has reached the operating system when the call
//   returns, so it survives the process being killed at any moment (not a power cut).
//   Save() therefore has nothing left to do.
// - Reads come from a copy of the rows read or written so far, so a value read every frame
//   (a graphics switch) costs a lookup, not a query. The store keeps its file to itself while
//   it is open: a write through another connection is not seen until the store is reopened.
// - Values are typed. Reading a key with another type than it was stored with gives the
//   default, while HasKey stays true (a float "Coins" never reads as an int).
// - Nothing slow happens inside a write: SQLite's own checkpoints (which sync the file) are
//   off; a helper thread checkpoints the write-ahead log once it grows, and at safe points
//   (scene loads, quit) refreshes a backup copy prefs.db.bak (see PrefsHousekeeper.h).
// - A damaged file (not a database, truncated, empty, failing the quick check, foreign
//   schema) is kept as prefs.db.corrupt-<yyyymmdd-hhmmss>, exactly as found. The repaired
//   store gets every row still readable in it, and the backup copy fills in the rows that are
//   not (see PrefsSalvage.h); it takes the store's name by one rename once it is complete, so
//   a kill during the repair never leaves less than there was (see PrefsRepair.h). A start
//   that finds no store but a moved-aside copy or a backup restores from them first. One
//   warning says how many rows came from where.
// - A read-only file or data folder gives an in-memory store for this run holding the values
//   stored there; a folder, a link to nothing or any other non-file under the name gives an
//   empty one. Either way one warning, and nothing on disk is touched.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/App.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsHousekeeper;
struct PrefRow;

/// Stored type tag of a preference value (kept in the database; never renumber).
enum class PrefType : int { Int = 0, Float = 1, String = 2 };

class PrefsStore : public Service {
  public:
    /// The App's store, at <data folder>/prefs.db.
    explicit PrefsStore(App& app);
    /// A store on an explicit database file, opened on first use; "" keeps it in memory. For tools,
    /// benchmarks and helper processes that have no App.
    explicit PrefsStore(std::string path);
    ~PrefsStore() override;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// A stored integer beyond the int range reads as the nearest int (never wrapped).
    int GetInt(std::string_view key, int defaultValue = 0);
    /// Integers are stored with 64 bits; these read and write all of them.
    int64_t GetInt64(std::string_view key, int64_t defaultValue = 0);
    void SetInt64(std::string_view key, int64_t value);
    /// A stored value that is not finite as a float reads as the default (one warning).
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    void SetInt(std::string_view key, int value);
    /// A value that is not finite is refused with one warning; the stored value stays.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Every write is already committed; kept for callers that save after each write.
    void Save();

    /// A safe point (scene loads, quit): the helper thread checkpoints the log and, when anything
    /// changed since the last one, refreshes the backup copy. Returns at once.
    void SafePoint();
    /// Waits until the helper thread has done everything asked of it so far.
    void WaitForHelper();

    void SceneUnloading(Scene*) override { SafePoint(); }
    void Quit() override { SafePoint(); }

    /// False when the store lives in memory (explicitly, or after an unwritable data folder).
    bool Persistent();
    /// The database file ("" before the first use of an App store, or for a memory store).
    const std::string& Path() const { return path_; }

  private:
    struct Statements;
    // A row as the file has it; present = false for a key the file does not have.
    struct Row {
        bool present = false;
        int type = 0;
        int columnType = 0;  // the SQLite type of the value column
        int64_t i = 0;
        double d = 0;
        std::string s;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    /// The cached row, read from the file the first time; nullptr when the file cannot be read.
    const Row* Fetch(std::string_view key);
    void Remember(std::string_view key, bool written, Row row);
    bool Ready();
    void Open();
    enum class OpenResult { Ok, Damaged, Unwritable };
    OpenResult OpenFile(std::string* reason);
    bool CreateFresh();
    static int BusyWait(void*, int tries);
    static int WalHook(void* self, sqlite3* db, const char* name, int pages);
    void OpenMemory(const std::map<std::string, PrefRow>& rows = {});
    bool Prepare();
    void Close();
    bool Write(sqlite3_stmt* stmt, std::string_view key, const char* what);
    void WarnOnce(bool& flag, std::string_view what, std::string_view key);

    std::string path_;
    bool fromApp_ = false;
    bool opened_ = false;
    bool persistent_ = false;
    bool warnedWrite_ = false;
    bool warnedRead_ = false;
    bool warnedValue_ = false;
    bool warnedNonFinite_ = false;
    sqlite3* db_ = nullptr;
    Statements* stmts_ = nullptr;
    std::unique_ptr<PrefsHousekeeper> helper_;
    bool changedSinceBackup_ = true;
    int checkpointAt_ = 0;  // log pages at which the helper is asked for the next checkpoint
    std::unordered_map<std::string, Row, KeyHash, std::equal_to<>> cache_;
};

}  // namespace engine
