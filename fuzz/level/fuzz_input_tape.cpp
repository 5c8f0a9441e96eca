// libFuzzer target: the recorded-drive text (read, written, read again).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/level/FuzzInputTape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::InputTapeRoundTrips(std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    return 0;
}
