#include "engine/web/WebImage.h"

#include <algorithm>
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

namespace {
// stb_image 2.27 trusts a JPEG's Huffman table sizes: a table of more than 256 codes writes
// past the decoder's arrays (a heap overwrite from a downloaded file). Such a file is damaged
// anyway, so it is refused before stb reads it. The walk follows stb's own: segments by their
// length, each DHT segment table by table, entropy-coded data byte by byte up to the next
// marker. False only for a table that is too large.
bool HuffmanTablesFit(const unsigned char* p, size_t n) {
    // stb takes any run of 0xFF before the start marker as fill bytes.
    size_t i = 0;
    while (i < n && p[i] == 0xFF) ++i;
    if (i == 0 || i >= n || p[i] != 0xD8) return true;  // not a JPEG
    ++i;
    auto at = [&](size_t k) -> size_t { return k < n ? p[k] : 0; };
    while (i + 1 < n) {
        if (p[i] != 0xFF) {
            ++i;  // entropy-coded data
            continue;
        }
        const unsigned char m = p[i + 1];
        if (m == 0xFF) {
            ++i;  // fill byte
            continue;
        }
        if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
            i += 2;  // stuffed byte, TEM, restart markers, SOI: no length
            continue;
        }
        if (m == 0xD9) return true;  // end of image
        const size_t length = (at(i + 2) << 8) | at(i + 3);
        if (m == 0xC4) {
            long left = static_cast<long>(length) - 2;
            size_t t = i + 4;
            while (left > 0) {
                size_t codes = 0;
                for (size_t k = 1; k <= 16; ++k) codes += at(t + k);
                if (codes > 256) return false;
                t += 17 + codes;
                left -= static_cast<long>(17 + codes);
            }
            if (left != 0) return true;  // stb refuses the segment itself
        }
        i += 2 + std::max<size_t>(length, 2);
    }
    return true;
}
}  // namespace

bool WebImage::Decode(const void* data, size_t size, WebImage& out, std::string& error, int64_t maxPixels) {
    out = {};
    if (size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error = "picture: no data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    if (!HuffmanTablesFit(bytes, size)) {
        error = "picture: damaged JPEG (a Huffman table of more than 256 codes)";
        return false;
    }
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
