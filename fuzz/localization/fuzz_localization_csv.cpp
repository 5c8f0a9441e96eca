// libFuzzer target: the localization table (CSV) reader, with a read -> write -> read oracle.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/localization/FuzzLocalizationCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::RoundTripLocalizationCsvOnce(std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    return 0;
}
