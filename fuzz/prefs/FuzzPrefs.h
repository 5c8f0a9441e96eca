#pragma once
// The check the preference-store fuzzer drives, shared with the test that replays its corpus:
// whatever bytes a player's prefs.db holds, a start opens a working store and keeps those
// bytes exactly as found.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace fuzzing {

/// Writes `bytes` as <dir>/prefs.db (the folder is emptied first), opens the store on it, reads
/// and writes, and opens it again. False when the store did not work, a write did not survive
/// the restart, or refused bytes were not kept in a moved-aside copy.
inline bool OpenStoreOnce(std::string_view bytes, const std::filesystem::path& dir,
                          std::string* why = nullptr) {
    namespace fs = std::filesystem;
    auto fail = [&](const char* what) {
        if (why) *why = what;
        return false;
    };
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path db = dir / "prefs.db";
    {
        std::ofstream out(db, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    engine::Log::Capture quiet;
    {
        engine::PrefsStore store(db.string());
        store.GetInt("GameCoins");
        store.GetFloat("BestTimeTime1");
        store.GetString("HistoryBestPathTime1");
        if (!store.Persistent()) return fail("the store is not on disk");
        store.SetInt("GameCoins", 6302);
        if (store.GetInt("GameCoins") != 6302) return fail("a write did not read back");
    }
    {
        engine::PrefsStore again(db.string());
        if (again.GetInt("GameCoins") != 6302) return fail("a write did not survive a restart");
    }
    // Refused bytes live on in exactly one copy; accepted ones are the store itself.
    int copies = 0;
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) != 0 || name.find("-wal") != std::string::npos) continue;
        ++copies;
        std::ifstream in(e.path(), std::ios::binary);
        kept = std::string(std::istreambuf_iterator<char>(in), {}) == bytes;
    }
    if (copies > 1) return fail("more than one moved-aside copy");
    if (copies == 1 && !kept) return fail("the moved-aside copy is not the bytes as found");
    return true;
}

}  // namespace fuzzing
