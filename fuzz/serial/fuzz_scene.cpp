// libFuzzer target: scene and template texts, and their round trip.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/App.h"
#include "fuzz/serial/FuzzScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One App for the whole run: templates named by the inputs stay cached between them.
    static std::unique_ptr<engine::App> app = [] {
        engine::AppConfig config;
        config.headless = true;
        config.fixedFrameDelta = 1.0f / 60.0f;
        return std::make_unique<engine::App>(config);
    }();
    if (!fuzzing::ReadSceneOnce(std::string_view(reinterpret_cast<const char*>(data), size)))
        __builtin_trap();
    return 0;
}
