// libFuzzer target: the bytes of a player's prefs.db, opened (and repaired) as a start does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/prefs/FuzzPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("crashline-fuzz-prefs-" + std::to_string(getpid()));
    if (!fuzzing::OpenStoreOnce(std::string_view(reinterpret_cast<const char*>(data), size), dir))
        __builtin_trap();
    return 0;
}
