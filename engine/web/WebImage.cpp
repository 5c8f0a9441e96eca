#include "engine/web/WebImage.h"

#include <climits>
#include <cstring>
#include <string>

// Only the two formats the services serve; static so it cannot clash with the renderer's copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

bool WebImage::Decode(const void* data, size_t size, WebImage& out, std::string& error, int64_t maxPixels) {
    out = {};
    if (size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error = "picture: no data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) {
        error = std::string("picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode");
        return false;
    }
    if (w <= 0 || h <= 0 || int64_t{w} * int64_t{h} > maxPixels) {
        error = "picture: " + std::to_string(w) + " x " + std::to_string(h) + " is larger than allowed";
        return false;
    }
    stbi_uc* px = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!px) {
        error = std::string("picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode");
        return false;
    }
    out.width = w;
    out.height = h;
    // stb gives the top row first; textures keep the bottom row first.
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    out.pixels.resize(rowBytes * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(out.pixels.data() + rowBytes * static_cast<size_t>(h - 1 - y),
                    px + rowBytes * static_cast<size_t>(y), rowBytes);
    stbi_image_free(px);
    return true;
}

}  // namespace engine
