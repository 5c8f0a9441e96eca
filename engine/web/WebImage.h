#pragma once
// A decoded picture (PNG or JPEG) as 8-bit RGBA rows, top row first. Kept free of the
// renderer so the web layer can hand pictures to whoever uploads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WebImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    bool Empty() const { return width == 0 || height == 0; }

    /// Decodes PNG or JPEG bytes; false (with `error` set) for anything else or damage.
    static bool Decode(const void* data, size_t size, WebImage& out, std::string& error);
};

}  // namespace engine
