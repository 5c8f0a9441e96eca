// libFuzzer target: event log file texts.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/App.h"
#include "fuzz/analytics/FuzzEventLog.h"

// Keeps one headless App alive across inputs, passes each input on as raw bytes, NULs included,
// and traps when a round trip changed something so that libFuzzer saves the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<engine::App> app = [] {
        engine::AppConfig config;
        config.headless = true;
        config.fixedFrameDelta = 1.0f / 60.0f;
        return std::make_unique<engine::App>(config);
    }();
    if (!fuzzing::ParseEventLogOnce(std::string_view(reinterpret_cast<const char*>(data), size))) __builtin_trap();
    return 0;
}
