// libFuzzer target: identity numbers as a player may type them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/compliance/FuzzCompliance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::CheckIdOnce(std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
    return 0;
}
