#include "engine/web/WebImage.h"

#include <climits>
#include <cstring>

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

bool WebImage::Decode(const void* data, size_t size, WebImage& out, std::string& error) {
    out = {};
    if (size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error = "picture: no data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* px = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &channels, 4);
    if (!px) {
        error = std::string("picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode");
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return true;
}

}  // namespace engine
