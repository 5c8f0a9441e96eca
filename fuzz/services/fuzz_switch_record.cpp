// libFuzzer target: switch record texts, parsed through a live InterfaceManager.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "fuzz/services/FuzzServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One App for the whole run, with its own throw-away data folder for the stored record.
    static std::unique_ptr<engine::App> app = [] {
        char dir[] = "/tmp/fuzz_switch_record.XXXXXX";
        engine::AppConfig config;
        config.headless = true;
        config.fixedFrameDelta = 1.0f / 60.0f;
        if (const char* made = mkdtemp(dir)) config.dataDir = made;
        return std::make_unique<engine::App>(config);
    }();
    if (!fuzzing::ParseSwitchRecordOnce(std::string_view(reinterpret_cast<const char*>(data), size)))
        __builtin_trap();
    return 0;
}
