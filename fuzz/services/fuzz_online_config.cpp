// libFuzzer target: online parameter texts.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/App.h"
#include "fuzz/services/FuzzServices.h"

// Feeds each input to the parser under one headless App built on first use; no result is checked,
// so only a crash, hang or sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<engine::App> app = [] {
        engine::AppConfig config;
        config.headless = true;
        config.fixedFrameDelta = 1.0f / 60.0f;
        return std::make_unique<engine::App>(config);
    }();
    fuzzing::ParseOnlineConfigOnce(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
