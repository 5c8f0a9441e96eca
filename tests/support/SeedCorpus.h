#pragma once
// The fuzz targets' seed corpora, replayed by the tests: every file of a corpus folder handed to
// a check, with the file's path in any failure message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

/// The corpus folder `dir`, relative to the source tree ("fuzz/level/corpus").
inline std::filesystem::path CorpusDir(const std::string& dir) {
    return std::filesystem::path(CRASHLINE_SOURCE_DIR) / dir;
}

/// Calls check(bytes) for every file in the corpus folder `dir` (relative to the source tree);
/// returns how many files there were (0 when the folder is missing).
template <class F>
int ForEachSeed(const std::string& dir, F&& check) {
    const std::filesystem::path path = CorpusDir(dir);
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return 0;
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (!entry.is_regular_file()) continue;  // another target's seeds in a folder of their own
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        check(bytes);
        ++seeds;
    }
    return seeds;
}

/// Calls check(name, bytes) for every hostile JSON seed the build wrote (fuzz/hostile_json.py:
/// "deep_*" nest far past any reader's limit, "huge_*" are larger than a service answer may be,
/// "wide_*" are within the limits); returns how many there were.
template <class F>
int ForEachHostileJson(F&& check) {
    int seeds = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(CRASHLINE_HOSTILE_JSON_DIR, ec)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        check(entry.path().filename().string(), bytes);
        ++seeds;
    }
    return seeds;
}

/// True for the hostile seeds every reader of service answers must refuse before building anything.
inline bool RefusedByEveryServiceReader(const std::string& name) {
    return name.rfind("deep_", 0) == 0 || name.rfind("huge_", 0) == 0;
}

}  // namespace testsupport
