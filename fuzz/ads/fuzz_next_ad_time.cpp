// libFuzzer target: the stored next screen-advert time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/App.h"
#include "fuzz/ads/FuzzAds.h"

// Builds one headless App on the first input and reuses it for the rest; an input whose stored
// value and parse disagree aborts the process, which libFuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<engine::App> app = [] {
        engine::AppConfig config;
        config.headless = true;
        config.fixedFrameDelta = 1.0f / 60.0f;
        return std::make_unique<engine::App>(config);
    }();
    if (!fuzzing::ReadNextADTimeOnce(std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    return 0;
}
