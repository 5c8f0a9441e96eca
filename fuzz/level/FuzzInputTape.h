#pragma once
// The round trip the recorded-drive fuzzer drives, shared with the test that replays its corpus:
// any text the reader takes is written and read back as the same tape, and the written text is
// taken in full.
#include <string_view>

#include "game/level/InputTape.h"

namespace fuzzing {

inline bool InputTapeRoundTrips(std::string_view text) {
    using Crashline::InputTape;
    std::string error;
    const auto first = InputTape::Read(text, &error);
    if (!first) return !error.empty();  // a refusal always says why
    const auto second = InputTape::Read(first->Write(), &error);
    return second && *second == *first;
}

}  // namespace fuzzing
