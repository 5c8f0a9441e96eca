#pragma once
// Rebuilding a damaged or missing preference store so that a kill at any moment loses nothing.
//
// - The damaged file is kept first, exactly as found, as <store>.corrupt-<yyyymmdd-hhmmss> (a
//   hard link, or a copy written under another name and renamed), with its write-ahead log
//   beside it. A later attempt on the same bytes finds that copy and uses it again.
// - The repaired store is built as <store>.new from what the copy and the backup still give,
//   committed and closed. Then the damaged file's log goes (the copy keeps it) and the rename
//   of <store>.new onto <store> is the commit point: killed before it, the next start finds the
//   damaged file again and repeats the repair; after it, the repaired store is in place.
// - A start with no store but a moved-aside copy or a backup restores from them the same way,
//   before anything reads the store: an older game killed between moving its store aside and
//   creating the new one left exactly that. A copy is used only when it changed after the
//   backup was last refreshed (otherwise the backup already holds everything it had).
#include <cstddef>
#include <map>
#include <string>

#include "engine/prefs/PrefsSalvage.h"

struct sqlite3;

namespace engine {

struct RepairResult {
    bool done = false;       // a complete store now sits at the path
    std::string copy;        // the moved-aside copy read ("" when none)
    bool hadBackup = false;  // a backup copy was there to read
    size_t fromCopy = 0;     // rows carried over from the copy
    size_t fromBackup = 0;   // rows filled in from the backup
    std::string error;       // why not done
};

/// Replaces the damaged store at `path` by a repaired one; the damaged bytes stay in a copy.
RepairResult RepairDamagedStore(const std::string& path);
/// True when nothing is at `path` but a moved-aside copy or a backup copy is beside it.
bool HasRestoreSources(const std::string& path);
/// Builds the missing store at `path` from its newest usable moved-aside copy and its backup.
RepairResult RestoreMissingStore(const std::string& path);
/// The rows readable from the store at `path` without writing beside it (read-only folders):
/// the salvage runs on a copy in the system's temporary folder.
std::map<std::string, PrefRow> ReadStoreElsewhere(const std::string& path);
/// Inserts `rows` into the prefs table of `db` in one transaction; an SQLite result code.
int WritePrefRows(sqlite3* db, const std::map<std::string, PrefRow>& rows, size_t* written);

}  // namespace engine
