// libFuzzer target: downloaded pictures (PNG and JPEG).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/web/FuzzWebImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::DecodePictureOnce(std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    return 0;
}
