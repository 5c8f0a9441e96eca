#pragma once
// The picture decoder the web-image fuzzer drives, shared with the test that replays its corpus.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/WebImage.h"

namespace fuzzing {

/// Decodes `bytes` under a small cap. False when the result breaks the decoder's promise: a
/// decoded picture within the cap with exactly width x height x 4 bytes, or nothing at all.
inline bool DecodePictureOnce(std::string_view bytes) {
    constexpr int64_t kCap = 1 << 20;
    engine::WebImage out;
    std::string error;
    if (!engine::WebImage::Decode(bytes.data(), bytes.size(), out, error, kCap))
        return out.Empty() && out.pixels.empty() && !error.empty();
    return out.width > 0 && out.height > 0 && int64_t{out.width} * out.height <= kCap &&
           out.pixels.size() == static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4;
}

}  // namespace fuzzing
