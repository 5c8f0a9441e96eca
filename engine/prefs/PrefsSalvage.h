#pragma once
// Reading what is still readable out of a damaged preference file.
//
// The file is never touched: every attempt runs on a scratch copy next to it. SQLite's own
// readers refuse a damaged file as a whole, so the rows are gathered around the damage:
//   - a full scan in key order, and one in reverse order, each stopping at the first damaged page;
//   - scans that seek to known keys (the backup's), so leaves between two damaged ones are read too;
//   - the same again on copies whose header, or whole first page, is replaced by that of a fresh
//     store of the same page size (our table always has its root on page 2), for files whose
//     start was wiped.
// Only rows that look like ours are kept: a text key and a known type tag.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

/// The one table every store holds.
extern const char* const kPrefsSchema;

/// One stored preference as found in a file, with the value in the storage class it had.
struct PrefRow {
    int type = 0;     // PrefType
    int storage = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    int64_t i = 0;
    double d = 0;
    std::string text;  // text or blob bytes
};

struct SalvageResult {
    std::map<std::string, PrefRow> rows;
    /// True when a scan of the table ran to its end, so the rows are all there were.
    bool complete = false;
};

/// The rows readable from the store file at `path` (and its write-ahead log beside it).
/// `seedKeys` are keys to seek to beyond damaged pages.
SalvageResult SalvagePrefs(const std::string& path, const std::vector<std::string>& seedKeys = {});

}  // namespace engine
