// libFuzzer target: the native alert's "tag,button" reply reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/sdk/FuzzAlertReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::ReadAlertReplyOnce(std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    return 0;
}
