// libFuzzer target: WeChat's token and user-info answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/channels/FuzzChannels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::ParseWechatAnswersOnce(std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    return 0;
}
