// libFuzzer target: cipher texts (URL-escaped Base64 of Rijndael-256 CBC) to decrypt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/App.h"
#include "fuzz/compliance/FuzzCompliance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<engine::App> app = [] {
        engine::AppConfig config;
        config.headless = true;
        return std::make_unique<engine::App>(config);
    }();
    if (!fuzzing::DecryptOnce(std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
    return 0;
}
