#pragma once
// A decoded picture (PNG or JPEG) as 8-bit RGBA rows, bottom row first: the order
// engine::Texture keeps, so the pixels go into Texture::FromRGBA as they are. Kept free of
// the renderer so the web layer can hand pictures to whoever uploads them.
//
// Pictures come from outside: a header may claim any size. Decode reads the size first and
// refuses anything above kMaxPixels (width x height) before a byte is allocated for it. The
// decoders are the system's libpng and libjpeg-turbo; a progressive JPEG of more than 100
// scans is refused too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WebImage {
    /// Largest decoded picture, in pixels: 4096 x 4096 (64 MiB of RGBA).
    static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, bottom row first

    bool Empty() const { return width == 0 || height == 0; }

    /// Decodes PNG or JPEG bytes; false (with `error` set) for anything else, damage, or a
    /// picture larger than `maxPixels`.
    static bool Decode(const void* data, size_t size, WebImage& out, std::string& error,
                       int64_t maxPixels = kMaxPixels);
};

}  // namespace engine
