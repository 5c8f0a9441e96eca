// libFuzzer target: event log file texts.
#include <unistd.h>
#include <cstddef>
#include <cstdint>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "fuzz/analytics/FuzzEventLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<engine::App> app = [] {
        engine::AppConfig config;
        config.headless = true;
        config.fixedFrameDelta = 1.0f / 60.0f;
        return std::make_unique<engine::App>(config);
    }();
    static const std::string scratch = [] {
        // The process id in the folder name keeps fuzzer processes that run side by side from
        // overwriting each other's log. Within one process every input rewrites the same file.
        auto dir =
            std::filesystem::temp_directory_path() / ("crashline-fuzz-log-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "tmAnalysis.txt").string();
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // libFuzzer saves an input when the process dies, so a failed check traps; returning a value
    // would not report it.
    if (!fuzzing::ParseEventLogOnce(text)) __builtin_trap();
    if (!fuzzing::WriterAgreesOnce(text, scratch)) __builtin_trap();
    return 0;
}
